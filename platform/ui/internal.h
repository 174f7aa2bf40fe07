// State shared by the model's source files; not part of the public interface.
#pragma once

#include <cmath>
#include <deque>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "platform/ui/backend.h"
#include "platform/ui/model.h"
#include "platform/ui/ui.h"
#include "platform/util/util.h"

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
    int waitCursors = 0;  // WaitCursor objects alive
    Backend* backend = nullptr;
    BackendFactory factory = nullptr;
    std::string lastError;
    std::string resourceDir;

    int apiDepth = 0;  // calls of the program's interface in progress (see ApiCall)
    ErrorHook errorHook;
};

State& S();
Panel* P(int panel);
Backend& B();
void Notify(Change::Kind kind, int panel, int control = 0, int menuBar = 0);
std::int64_t NowUs();

// ---- The program's calls -----------------------------------------------------------
// Each public call of the layer starts with an ApiCall holding its name and arguments:
// it checks the thread, and a negative result handed back through it goes to the error
// hook, unless the call is one the layer makes of itself inside another (depth > 1).
// Program code run from inside the layer (callbacks, deferred calls) counts from 0.
void ReportRefusal(const char* call, int result, const std::string& arguments);
void AppendArgument(std::string* out, long long v);
void AppendArgument(std::string* out, double v);
void AppendArgument(std::string* out, char v);
void AppendArgument(std::string* out, const std::string& v);
void AppendArgument(std::string* out, const char* v);
void AppendPointer(std::string* out, const void* p, bool function);

template <class T>
void AppendAny(std::string* out, const T& v) {
    if constexpr (std::is_same_v<T, std::string> || std::is_same_v<T, const char*> ||
                  std::is_same_v<T, char*> || std::is_same_v<T, char> ||
                  std::is_same_v<T, double>) {
        AppendArgument(out, v);
    } else if constexpr (std::is_floating_point_v<T>) {
        AppendArgument(out, static_cast<double>(v));
    } else if constexpr (std::is_integral_v<T> || std::is_enum_v<T>) {
        AppendArgument(out, static_cast<long long>(v));
    } else if constexpr (std::is_pointer_v<T> && std::is_function_v<std::remove_pointer_t<T>>) {
        AppendPointer(out, reinterpret_cast<const void*>(v), true);
    } else {
        static_assert(std::is_pointer_v<T>, "argument kind not reported");
        AppendPointer(out, static_cast<const void*>(v), false);
    }
}

template <class... A>
class ApiCall {
    // Numbers and pointers are kept by value (the call may change its parameters),
    // texts by reference (copying them on every call would cost).
    template <class T>
    using Kept = std::conditional_t<std::is_scalar_v<T>, T, const T&>;

  public:
    explicit ApiCall(const char* name, const A&... args) : name_(name), args_(args...) {
        util::CheckInterfaceThread(name);
        ++S().apiDepth;
    }
    ~ApiCall() { --S().apiDepth; }
    ApiCall(const ApiCall&) = delete;
    ApiCall& operator=(const ApiCall&) = delete;

    // Hands the call's result back, reporting it when it is a refusal.
    int operator()(int result) const {
        if (result < 0 && S().apiDepth == 1)
            Report(result);
        return result;
    }

  private:
    void Report(int result) const {
        std::string text;
        std::apply(
            [&text](const auto&... a) {
                bool first = true;
                ((first ? void(first = false) : void(text += ", "), AppendAny(&text, a)), ...);
            },
            args_);
        ReportRefusal(name_, result, text);
    }
    const char* name_;
    std::tuple<Kept<A>...> args_;
};

// Program code runs inside the layer (a callback, a deferred call, a custom input).
class ProgramCode {
  public:
    ProgramCode() : saved_(S().apiDepth) { S().apiDepth = 0; }
    ~ProgramCode() { S().apiDepth = saved_; }
    ProgramCode(const ProgramCode&) = delete;
    ProgramCode& operator=(const ProgramCode&) = delete;

  private:
    int saved_;
};
// An application callback runs: counted for CallbackDepth, and program code.
class InCallback : public ProgramCode {
  public:
    InCallback() { ++S().callbackDepth; }
    ~InCallback() { --S().callbackDepth; }
};

// Runs a control (or panel, control 0) callback; the result, 0 when there is none.
int CallControl(int panel, int control, int event, std::intptr_t data1 = 0,
                std::intptr_t data2 = 0);
int CallPanel(int panel, int event, std::intptr_t data1 = 0, std::intptr_t data2 = 0);
void CallMenu(int menuBar, int item, int panel);

// Runs the callbacks one input event asks for (input.cpp); only the dispatcher calls it.
void Dispatch(InputEvent& e);
// Menu items (menus.cpp): whether an item can be chosen, the item a key is the shortcut
// of (0 = none).
bool MenuItemChoosable(int menuBar, int item);
int FindShortcut(int menuBar, int key);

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

// The 0/1 attributes of a panel kept as flags (dimmed, movable, the title bar and its
// buttons); nullptr for any other attribute.
bool* PanelFlag(Panel& p, int attribute);

// Rings, menu rings and picture rings: the controls with a list of items.
bool IsList(const Control& c);
// The control of a call, or the refusal: no such panel, else no such control.
int Lookup(int panel, int control, Control** out);

// Geometry, visibility and dimming read the same on panels and controls.
template <class T>
bool GetCommonAttr(const T& o, int attribute, AttrValue* v) {
    switch (attribute) {
        case attr::kTop:
            *v = o.top;
            return true;
        case attr::kLeft:
            *v = o.left;
            return true;
        case attr::kWidth:
            *v = o.width;
            return true;
        case attr::kHeight:
            *v = o.height;
            return true;
        case attr::kVisible:
            *v = o.visible ? 1 : 0;
            return true;
        case attr::kDimmed:
            *v = o.dimmed ? 1 : 0;
            return true;
        default:
            return false;
    }
}

// An attribute read as the caller's number or text type.
template <class T>
int ToInt(const AttrValue& v, T* out) {
    if (auto i = std::get_if<int>(&v)) {
        *out = static_cast<T>(*i);
        return 0;
    }
    if (auto d = std::get_if<double>(&v)) {
        *out = static_cast<T>(std::is_integral_v<T> ? std::llround(*d) : *d);
        return 0;
    }
    return err::kWrongType;
}

inline int ToString(const AttrValue& v, std::string* out) {
    if (auto s = std::get_if<std::string>(&v)) {
        *out = *s;
        return 0;
    }
    return err::kWrongType;
}

// A control's or list item's value as the caller's type: numbers as int (rounded),
// double or char (rounded, as its byte), text as text; anything else is the wrong type.
template <class T>
int FromValue(const Value& v, T* out) {
    if constexpr (std::is_same_v<T, std::string>) {
        if (v.type != ValueType::kString)
            return err::kWrongType;
        *out = v.text;
    } else {
        if (!v.IsNumeric())
            return err::kWrongType;
        if constexpr (std::is_same_v<T, double>)
            *out = v.number;
        else if constexpr (std::is_same_v<T, char>)
            *out = static_cast<char>(static_cast<unsigned char>(std::llround(v.number)));
        else
            *out = static_cast<T>(std::llround(v.number));
    }
    return 0;
}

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
