// The attributes of panels, read and set from code (no callback runs).
#include <cmath>

#include "platform/ui/internal.h"

namespace ui {

using namespace detail;

// Reads and sets panel attributes by id for the public GetPanelAttribute and SetPanelAttribute
// overloads. Each overload opens an ApiCall with its name and arguments and returns its result
// through it. Plain values are wrapped in an AttrValue and passed to SetPanelAttr or GetPanelAttr,
// which look up the panel and check the value's type per attribute. They then either store the
// value in the Panel or delegate to SetPanelPos, SetPanelSize, DisplayPanel or HidePanel, so that
// position, size and visibility follow the same rules as those calls. PanelFlag maps each boolean
// attribute to its field so that set and get share one table, while the callback function and its
// data bypass AttrValue and go through the pointer-attribute helpers.
bool* detail::PanelFlag(Panel& p, int attribute) {
    switch (attribute) {
        case attr::kDimmed:
            return &p.dimmed;
        case attr::kMovable:
            return &p.movable;
        case attr::kSizable:
            return &p.sizable;
        case attr::kTitleBarVisible:
            return &p.titleBarVisible;
        case attr::kCanMinimize:
            return &p.canMinimize;
        case attr::kCanMaximize:
            return &p.canMaximize;
        case attr::kCloseBox:
            return &p.closeBox;
        default:
            return nullptr;
    }
}

// Returns 0 or an error code, and the panel must exist before the value's type is looked at.
static int SetPanelAttr(int panel, int attribute, const AttrValue& v) {
    Panel* p = P(panel);
    if (!p)
        return err::kInvalidPanel;
    const int* i = std::get_if<int>(&v);
    const double* d = std::get_if<double>(&v);
    const std::string* str = std::get_if<std::string>(&v);
    // Gives one integer view of a numeric value: an int is taken as it is, and a double is rounded
    // to the nearest, with halves away from zero, so 2.5 gives 3 and -2.5 gives -3. A string gives
    // 0, but every numeric case rejects it before using iv.
    int iv = i ? *i : d ? static_cast<int>(std::lround(*d)) : 0;
    bool numeric = i || d;
    switch (attribute) {
        case attr::kTop:
        case attr::kLeft:
            if (!numeric)
                return err::kWrongType;
            // Setting one coordinate keeps the other: if the other side is centred it is passed
            // again as kAutoCenter so it stays centred, and otherwise its current value is passed.
            // These cases return the delegated call's code and skip the Notify at the end, because
            // SetPanelPos sends its own.
            return attribute == attr::kTop
                       ? SetPanelPos(panel, iv, p->autoCenterLeft ? kAutoCenter : p->left)
                       : SetPanelPos(panel, p->autoCenterTop ? kAutoCenter : p->top, iv);
        case attr::kWidth:
            if (!numeric)
                return err::kWrongType;
            // SetPanelSize takes the height first, so the current height goes first and the new
            // width second.
            return SetPanelSize(panel, p->height, iv);
        case attr::kHeight:
            if (!numeric)
                return err::kWrongType;
            return SetPanelSize(panel, iv, p->width);
        case attr::kVisible:
            if (!numeric)
                return err::kWrongType;
            // Any nonzero number shows the panel, and 0 hides it, including the pop-up-stack
            // handling that HidePanel does.
            return iv ? DisplayPanel(panel) : HidePanel(panel);
        case attr::kDimmed:
        case attr::kMovable:
        case attr::kSizable:
        case attr::kTitleBarVisible:
        case attr::kCanMinimize:
        case attr::kCanMaximize:
        case attr::kCloseBox:
            if (!numeric)
                return err::kWrongType;
            *PanelFlag(*p, attribute) = iv != 0;
            break;
        case attr::kTitle:
            if (!str)
                return err::kWrongType;
            p->title = *str;
            break;
        case attr::kActiveControl: {
            if (!numeric)
                return err::kWrongType;
            // 0 clears the focus; any other id must be a control of this same panel.
            if (iv != 0 && !FindControl(panel, iv))
                return err::kInvalidControl;
            p->focus = iv;
            break;
        }
        case attr::kPanel618:
            // kPanel618 keeps whatever type it is given, in the extra map.
            p->extra[attribute] = v;
            break;
        default:
            return err::kInvalidAttribute;
    }
    // Only the cases that break reach here; invalid values and the delegated cases return earlier.
    Notify(Change::Kind::kPanelChanged, panel);
    return 0;
}
static int GetPanelAttr(int panel, int attribute, AttrValue* v) {
    Panel* p = P(panel);
    if (!p)
        return err::kInvalidPanel;
    // Attributes shared with other objects are answered by GetCommonAttr first, so the switch
    // below only sees the rest.
    if (GetCommonAttr(*p, attribute, v))
        return 0;
    switch (attribute) {
        case attr::kMovable:
        case attr::kSizable:
        case attr::kTitleBarVisible:
        case attr::kCanMinimize:
        case attr::kCanMaximize:
        case attr::kCloseBox:
            *v = *PanelFlag(*p, attribute) ? 1 : 0;
            break;
        case attr::kTitle:
            *v = p->title;
            break;
        case attr::kPanelMenuBar:
            *v = p->menuBar;
            break;
        case attr::kActiveControl:
            *v = p->focus;
            break;
        case attr::kResourceId:
            *v = p->resourceId;
            break;
        case attr::kParentPanel:
            *v = p->parent;
            break;
        case attr::kConstantName:
            *v = p->name;
            break;
        case attr::kPanel618: {
            auto it = p->extra.find(attribute);
            *v = it == p->extra.end() ? AttrValue(0) : it->second;
            break;
        }
        default:
            return err::kInvalidAttribute;
    }
    return 0;
}

int SetPanelAttribute(int panel, int attribute, int value) {
    ApiCall call("SetPanelAttribute", panel, attribute, value);
    return call(SetPanelAttr(panel, attribute, value));
}
int SetPanelAttribute(int panel, int attribute, double value) {
    ApiCall call("SetPanelAttribute", panel, attribute, value);
    return call(SetPanelAttr(panel, attribute, value));
}
int SetPanelAttribute(int panel, int attribute, const std::string& value) {
    ApiCall call("SetPanelAttribute", panel, attribute, value);
    return call(SetPanelAttr(panel, attribute, value));
}
int SetPanelAttribute(int panel, int attribute, const char* value) {
    ApiCall call("SetPanelAttribute", panel, attribute, value);
    // A null C string is stored as an empty string instead of being dereferenced.
    return call(SetPanelAttr(panel, attribute, std::string(value ? value : "")));
}
int SetPanelAttribute(int panel, int attribute, CtrlCallback value) {
    ApiCall call("SetPanelAttribute", panel, attribute, value);
    Panel* p = P(panel);
    // Callback pointers are not AttrValue alternatives; SetPointerAttribute receives the field to
    // write and attr::kCallbackFunction, the one id this overload passes.
    return call(p ? SetPointerAttribute(&p->callback, attribute, attr::kCallbackFunction, value)
                  : err::kInvalidPanel);
}
int SetPanelAttribute(int panel, int attribute, void* value) {
    ApiCall call("SetPanelAttribute", panel, attribute, value);
    Panel* p = P(panel);
    return call(p ? SetPointerAttribute(&p->callbackData, attribute, attr::kCallbackData, value)
                  : err::kInvalidPanel);
}
int GetPanelAttribute(int panel, int attribute, int* value) {
    ApiCall call("GetPanelAttribute", panel, attribute, value);
    AttrValue v;
    int r = GetPanelAttr(panel, attribute, &v);
    // A lookup error is returned as it is; otherwise the stored value is converted for the caller,
    // and the conversion's code is returned.
    return call(r ? r : ToInt(v, value));
}
int GetPanelAttribute(int panel, int attribute, double* value) {
    ApiCall call("GetPanelAttribute", panel, attribute, value);
    AttrValue v;
    int r = GetPanelAttr(panel, attribute, &v);
    return call(r ? r : ToInt(v, value));
}
int GetPanelAttribute(int panel, int attribute, std::string* value) {
    ApiCall call("GetPanelAttribute", panel, attribute, value);
    AttrValue v;
    int r = GetPanelAttr(panel, attribute, &v);
    return call(r ? r : ToString(v, value));
}
int GetPanelAttribute(int panel, int attribute, CtrlCallback* value) {
    ApiCall call("GetPanelAttribute", panel, attribute, value);
    Panel* p = P(panel);
    return call(p ? GetPointerAttribute(p->callback, attribute, attr::kCallbackFunction, value)
                  : err::kInvalidPanel);
}
int GetPanelAttribute(int panel, int attribute, void** value) {
    ApiCall call("GetPanelAttribute", panel, attribute, value);
    Panel* p = P(panel);
    return call(p ? GetPointerAttribute(p->callbackData, attribute, attr::kCallbackData, value)
                  : err::kInvalidPanel);
}
}  // namespace ui
