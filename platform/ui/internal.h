// State shared by the model's source files; not part of the public interface.
#pragma once

#include <deque>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/ui/backend.h"
#include "platform/ui/model.h"
#include "platform/ui/ui.h"

namespace ui::detail {

struct State {
    std::map<int, std::unique_ptr<Panel>> panels;
    std::vector<int> panelOrder;
    int nextPanel = 1;
    std::map<int, std::unique_ptr<MenuBar>> bars;
    int nextBar = 1;

    std::map<std::string, CtrlCallback> callbacks;
    std::map<std::string, MenuCallback> menuCallbacks;

    std::deque<InputEvent> queue;
    std::vector<int> popups;
    int modalEpoch = 0;  // changes whenever a modal window comes or goes

    bool quit = false;
    int quitCode = 0;
    int callbackDepth = 0;
    int userEventDepth = 0;

    // The last commit on a control, for GetUserEvent.
    bool commitSeen = false;
    int commitPanel = 0, commitControl = 0;

    struct Press {
        int panel = 0, control = 0, epoch = -1;
        bool graph = false;
    } press;

    std::set<std::pair<int, int>> discarding;  // controls whose discard event runs
    std::set<int> discardingPanels;

    int cursorStyle = cursor::kNormal;
    Backend* backend = nullptr;
    BackendFactory factory = nullptr;
    std::string lastError;
    std::string resourceDir;
};

State& S();
Panel* P(int panel);
Backend& B();
void Notify(Change::Kind kind, int panel, int control = 0, int menuBar = 0);
std::int64_t NowUs();

// Runs a control (or panel, control 0) callback; the result, 0 when there is none.
int CallControl(int panel, int control, int event, std::intptr_t data1 = 0,
                std::intptr_t data2 = 0);
int CallPanel(int panel, int event, std::intptr_t data1 = 0, std::intptr_t data2 = 0);
void CallMenu(int menuBar, int item, int panel);

// True when `panel` is the innermost pop-up or lies inside it.
bool InputAllowed(int panel);
bool IsInside(int panel, int ancestor);
void StartTimer(Control& c);
// Picks the value type a kind has when nothing else says.
// Applies size/text rules after a text message's text changed.
void AutoSize(Control& c);
bool IsGraphKind(ControlKind kind);
bool TakesFocus(const Control& c);
// Text with CR LF and CR turned into LF.
std::string NormaliseLines(const std::string& text);
// Number of UTF-8 characters.
int Utf8Length(const std::string& text);
std::string Utf8Prefix(const std::string& text, int characters);
// Coerces a number into the control's range and type.
double CoerceNumber(const Control& c, double v);

// The callback and callback-data attributes of panels, controls and menu items: each
// pointer type is read and written through its one attribute only.
template <class T>
int SetPointerAttribute(T* slot, int attribute, int wanted, T value) {
    if (attribute != wanted)
        return err::kInvalidAttribute;
    *slot = value;
    return 0;
}
template <class T>
int GetPointerAttribute(const T& slot, int attribute, int wanted, T* value) {
    if (attribute != wanted)
        return err::kInvalidAttribute;
    *value = slot;
    return 0;
}

}  // namespace ui::detail
