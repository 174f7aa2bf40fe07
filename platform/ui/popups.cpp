// The blocking pop-ups, run through the backend with no callback meanwhile, and the
// mouse the program polls.
#include <algorithm>
#include <cctype>
#include <filesystem>

#include "platform/ui/internal.h"

namespace ui {

using namespace detail;

// ---- Blocking pop-ups ---------------------------------------------------------------

namespace {
// Runs the blocking pop-ups and pop-up menus through the backend B(), and reports the mouse state
// that the program polls. Each blocking call keeps a Modal guard alive around the backend call;
// the guard increments modalEpoch on entry and again on exit, so the epoch changes both when the
// pop-up opens and when it closes. Around that, each call turns its arguments into a spec for the
// backend and checks the backend's answer before returning it.
struct Modal {
    Modal() { ++S().modalEpoch; }
    ~Modal() { ++S().modalEpoch; }
};
}  // namespace

int MessagePopup(const std::string& title, const std::string& text) {
    ApiCall call("MessagePopup");
    // The guard lasts until the function returns.
    Modal modal;
    B().MessagePopup(title, text);
    return 0;
}

int GenericMessagePopup(const std::string& title, const std::string& text,
                        const std::string& button1, const std::string& button2,
                        const std::string& button3, int enterButton, int escapeButton,
                        int focusButton) {
    ApiCall call("GenericMessagePopup");
    GenericPopupSpec spec;
    spec.title = title;
    spec.text = text;
    // Buttons are taken in order up to the first empty one: "Ja", "Nein", "" gives two, and any
    // text after an empty one is ignored.
    for (const std::string* b : {&button1, &button2, &button3}) {
        if (b->empty())
            break;
        spec.buttons.push_back(*b);
    }
    // With no button text at all, a single OK button is shown.
    if (spec.buttons.empty())
        spec.buttons.push_back("OK");
    int n = static_cast<int>(spec.buttons.size());
    // A button number outside 1..n becomes kNoButton, so 3 with two buttons has no effect.
    auto valid = [n](int b) { return b >= 1 && b <= n ? b : kNoButton; };
    spec.enterButton = valid(enterButton);
    spec.escapeButton = valid(escapeButton);
    spec.focusButton = valid(focusButton) ? valid(focusButton) : 1;
    Modal modal;
    int r = B().GenericMessagePopup(spec);
    // An answer that is not a button number is reported as kFailed.
    return r >= 1 && r <= n ? r : err::kFailed;
}

// "*.dmo" -> ".dmo"; empty when the spec names no single extension.
static std::string Extension(const std::string& spec) {
    // Takes the text from the last dot on: "*.dmr" gives ".dmr", while "*.*" gives nothing because
    // a wildcard follows the dot.
    auto dot = spec.rfind('.');
    if (dot == std::string::npos || spec.find_first_of("*?", dot) != std::string::npos)
        return {};
    return spec.substr(dot);
}

int FileSelectPopup(const std::string& defaultDirectory, const std::string& defaultSpec,
                    const std::string& typeList, const std::string& title, FileButton button,
                    int restrictExtension, int restrictDirectory, int allowCancel,
                    int allowMakeDirectory, std::string* path) {
    ApiCall call("FileSelectPopup");
    FileSelectSpec spec;
    spec.defaultDirectory = defaultDirectory;
    spec.defaultFileSpec = defaultSpec;
    spec.typeList = typeList;
    spec.title = title;
    spec.button = button;
    spec.restrictToExtension = restrictExtension != 0;
    spec.restrictDirectory = restrictDirectory != 0;
    spec.allowCancel = allowCancel != 0;
    spec.allowMakeDirectory = allowMakeDirectory != 0;
    FileSelectAnswer a;
    {
        // The guard is scoped to the backend call alone.
        Modal modal;
        a = B().FileSelectPopup(spec);
    }
    // A zero or negative answer clears the path; 0 is returned as it is, and a negative code
    // passes through.
    if (a.result <= 0) {
        if (path)
            path->clear();
        return a.result < 0 ? a.result : 0;
    }
    std::string ext = Extension(defaultSpec);
    if (spec.restrictToExtension && !ext.empty()) {
        // The file name starts after the last slash or backslash; with neither, npos + 1 wraps to
        // 0 and the whole path is taken.
        std::string name = a.path.substr(a.path.find_last_of("/\\") + 1);
        // The suffix check ignores case, so "KURVE.DMR" already ends in ".dmr".
        bool has = name.size() >= ext.size() &&
                   std::equal(ext.rbegin(), ext.rend(), name.rbegin(), [](char x, char y) {
                       return std::tolower(static_cast<unsigned char>(x)) ==
                              std::tolower(static_cast<unsigned char>(y));
                   });
        if (!has) {
            a.path += ext;
            std::error_code ec;
            // The appended name may be another file, so the result is recomputed: 1 when it
            // exists, else 2, and an error from exists counts as not existing.
            a.result = std::filesystem::exists(a.path, ec) ? 1 : 2;
        }
    }
    if (path)
        *path = a.path;
    return a.result;
}

int RunPopupMenu(int menuBar, int menu, int panel, int top, int left) {
    ApiCall call("RunPopupMenu", menuBar, menu, panel, top, left);
    const MenuBar* b = FindMenuBar(menuBar);
    if (!b)
        return call(err::kInvalidMenu);
    auto it = b->entries.find(menu);
    // Only menus and submenus can be run as pop-ups.
    if (it == b->entries.end() ||
        (it->second.kind != MenuEntryKind::kMenu && it->second.kind != MenuEntryKind::kSubmenu))
        return call(err::kInvalidMenu);
    int r;
    {
        Modal modal;
        r = B().RunPopupMenu(menuBar, menu, panel, top, left);
    }
    // A cancelled choice, or one that MenuItemChoosable rejects, returns 0; this function runs no
    // item callback either way.
    if (r <= 0 || !MenuItemChoosable(menuBar, r))
        return call(0);
    return call(r);
}

// ---- Mouse --------------------------------------------------------------------------

int GetRelativeMouseState(int panel, int control, int* x, int* y, int* leftDown, int* rightDown,
                          int* modifiers) {
    ApiCall call("GetRelativeMouseState", panel, control, x, y, leftDown, rightDown, modifiers);
    if (!P(panel))
        return call(err::kInvalidPanel);
    // Control 0 means coordinates relative to the panel itself.
    if (control != 0 && !FindControl(panel, control))
        return call(err::kInvalidControl);
    MouseState m = B().GetMouseState(panel, control);
    if (x)
        *x = m.x;
    if (y)
        *y = m.y;
    if (leftDown)
        *leftDown = m.leftDown ? 1 : 0;
    if (rightDown)
        *rightDown = m.rightDown ? 1 : 0;
    // Only shift and ctrl are reported among the modifiers.
    if (modifiers)
        *modifiers = (m.shift ? key::kShift : 0) | (m.ctrl ? key::kCtrl : 0);
    return call(0);
}

}  // namespace ui
