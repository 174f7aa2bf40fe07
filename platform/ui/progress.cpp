/*
 * Keeps a registry of progress pop-ups keyed by panel handle, each a fixed-size panel holding a
 * text message for the label and a numeric indicator for the percentage. CreateProgressDialog
 * builds the panel, records its entry and shows it; UpdateProgressDialog and DiscardProgressDialog
 * find the entry through E, which also drops entries whose panel no longer exists. Those three
 * calls report through ApiCall and end with ProcessDrawEvents, so every change is painted before
 * they return.
 */
#include "platform/ui/progress.h"

#include <algorithm>
#include <map>

#include "platform/ui/internal.h"
#include "platform/ui/model.h"
#include "platform/ui/ui.h"

namespace ui {

using detail::ApiCall;

namespace {

// Pixel size of every progress panel; NewPanel takes the height before the width.
constexpr int kWidth = 320, kHeight = 90;

struct Entry {
    ProgressDialog dialog;
    int labelCtrl = 0;
    int percentCtrl = 0;
};

// Built on first use and kept for the whole process; entries leave it only through erase.
std::map<int, Entry>& Dialogs() {
    static std::map<int, Entry> d;
    return d;
}

// The returned pointer points into the map and stays valid until that entry is erased.
Entry* E(int panel) {
    auto& d = Dialogs();
    // Drop dialogs whose panel went away with a reset.
    auto it = d.find(panel);
    if (it == d.end()) {
        return nullptr;
    }
    // The map is never told of a reset, so a stale entry is removed here, on its first lookup.
    if (FindPanel(panel) == nullptr) {
        d.erase(it);
        return nullptr;
    }
    return &it->second;
}

}  // namespace

int CreateProgressDialog(const std::string& title, const std::string& label, int modal,
                         int markerStyle, const std::string& cancelText) {
    ApiCall call("CreateProgressDialog", title, label, modal, markerStyle, cancelText);
    (void)cancelText;
    int panel = NewPanel(0, title, kAutoCenter, kAutoCenter, kHeight, kWidth);
    if (panel < 0) {
        return call(panel);
    }
    // Plain controls too, so a drawing side that knows no progress dialog still shows
    // the label and the percentage.
    int text = NewCtrl(panel, ControlKind::kTextMessage, "", 10, 10);
    int number = NewCtrl(panel, ControlKind::kNumeric, "%", 40, 10);
    // If either control fails, the panel goes and the first failing code is returned, the label's
    // before the number's.
    if (text < 0 || number < 0) {
        (void)DiscardPanel(panel);
        return call(text < 0 ? text : number);
    }
    (void)SetCtrlVal(panel, text, label);
    // The bar spans the dialog below the label.
    (void)SetCtrlAttribute(panel, number, attr::kWidth, kWidth - 20);
    (void)SetCtrlAttribute(panel, number, attr::kCtrlMode, static_cast<int>(CtrlMode::kIndicator));
    (void)SetCtrlVal(panel, number, 0);
    (void)SetPanelAttribute(panel, attr::kSizable, 0);

    // Recorded before the panel is shown, so FindProgressDialog already finds it while the panel
    // goes up; it is erased again if showing fails.
    Entry e;
    e.dialog.panel = panel;
    e.dialog.title = title;
    e.dialog.label = label;
    e.dialog.markerStyle = markerStyle;
    e.dialog.modal = modal != 0;
    e.labelCtrl = text;
    e.percentCtrl = number;
    Dialogs()[panel] = e;

    // A modal dialog goes onto the pop-up stack; otherwise the panel is only displayed.
    int r = modal != 0 ? InstallPopup(panel) : DisplayPanel(panel);
    if (r < 0) {
        Dialogs().erase(panel);
        (void)DiscardPanel(panel);
        return call(r);
    }
    ProcessDrawEvents();
    return call(panel);
}

int UpdateProgressDialog(int dialog, int percent) {
    ApiCall call("UpdateProgressDialog", dialog, percent);
    Entry* e = E(dialog);
    if (e == nullptr) {
        return call(err::kInvalidPanel);
    }
    // For example 140 becomes 100 and -5 becomes 0.
    percent = std::clamp(percent, 0, 100);
    // An unchanged percentage writes nothing to the control, but the draw below still runs.
    if (percent != e->dialog.percent) {
        e->dialog.percent = percent;
        (void)SetCtrlVal(dialog, e->percentCtrl, percent);
    }
    ProcessDrawEvents();
    return call(0);
}

int DiscardProgressDialog(int dialog) {
    ApiCall call("DiscardProgressDialog", dialog);
    Entry* e = E(dialog);
    if (e == nullptr) {
        return call(err::kInvalidPanel);
    }
    // Erased first, so the registry holds no entry for the panel whatever DiscardPanel returns;
    // its result is passed on.
    Dialogs().erase(dialog);
    // DiscardPanel takes the panel off the pop-up stack too.
    int r = DiscardPanel(dialog);
    ProcessDrawEvents();
    return call(r);
}

const ProgressDialog* FindProgressDialog(int panel) {
    Entry* e = E(panel);
    return e != nullptr ? &e->dialog : nullptr;
}

}  // namespace ui
