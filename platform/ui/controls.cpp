// Controls: made, discarded, their callback; their values, set and read from code.
#include <algorithm>
#include <cmath>

#include "platform/ui/internal.h"

namespace ui {

namespace detail {
// Stores a new control under the panel's nextControlId, which is then incremented, and returns
// that id or err::kInvalidPanel. With no data the control gets its kind's default value type and a
// size of 100x25, or 300x200 only for kGraph. Sizes of 0 or less become 1. The control enters the
// panel map before its graph model is built and its timer started, and kControlCreated is sent
// last.
int CreateControl(int panel, ControlKind kind, const ControlData* data) {
    Panel* p = P(panel);
    if (!p)
        return err::kInvalidPanel;
    auto c = std::make_unique<Control>();
    if (data)
        static_cast<ControlData&>(*c) = *data;
    c->panel = panel;
    c->kind = kind;
    c->id = p->nextControlId++;
    if (!data) {
        c->value.type = DefaultValueType(kind);
        c->width = kind == ControlKind::kGraph ? 300 : 100;
        c->height = kind == ControlKind::kGraph ? 200 : 25;
    }
    if (c->width <= 0)
        c->width = 1;
    if (c->height <= 0)
        c->height = 1;
    int id = c->id;
    // The raw pointer stays valid after the move, because moving a unique_ptr moves ownership and
    // not the object.
    Control* raw = c.get();
    p->controls[id] = std::move(c);
    if (IsGraphKind(kind))
        raw->graph = NewGraphModel(*raw);
    if (kind == ControlKind::kTimer && raw->enabled)
        StartTimer(*raw);
    Notify(Change::Kind::kControlCreated, panel, id);
    return id;
}

bool IsList(const Control& c) {
    return c.kind == ControlKind::kRing || c.kind == ControlKind::kMenuRing ||
           c.kind == ControlKind::kPictureRing;
}

// On failure *out is null and the error tells the cases apart: err::kInvalidControl when the panel
// exists, err::kInvalidPanel when it does not.
int Lookup(int panel, int control, Control** out) {
    *out = FindControl(panel, control);
    if (!*out)
        return FindPanel(panel) ? err::kInvalidControl : err::kInvalidPanel;
    return 0;
}
}  // namespace detail

using namespace detail;

// Builds ControlData from kind defaults. A text message is an indicator whose value is its label
// and which sizes itself. LED, picture and meter are indicators too. Numeric gets the range
// ±1e300, while knob, slide and meter get 0..10, all with precision 2. Only a positive id from
// CreateControl leads to AutoSize and the graph resize.
int NewCtrl(int panel, ControlKind kind, const std::string& label, int top, int left) {
    ApiCall call("NewCtrl", panel, kind, label, top, left);
    Panel* p = P(panel);
    if (!p)
        return call(err::kInvalidPanel);
    ControlData d;
    d.kind = kind;
    d.label = label;
    d.labelPos = DefaultLabelPos(kind);
    d.top = top;
    d.left = left;
    d.value.type = DefaultValueType(kind);
    d.width = IsGraphKind(kind) ? 300 : 100;
    d.height = IsGraphKind(kind) ? 200 : 25;
    if (kind == ControlKind::kTextMessage) {
        d.value.text = label;
        d.autoSize = true;
    }
    if (kind == ControlKind::kTextMessage || kind == ControlKind::kLed ||
        kind == ControlKind::kPicture || kind == ControlKind::kMeter)
        d.mode = CtrlMode::kIndicator;
    if (kind == ControlKind::kNumeric || kind == ControlKind::kKnob ||
        kind == ControlKind::kSlide || kind == ControlKind::kMeter) {
        d.hasRange = true;
        d.minValue = kind == ControlKind::kNumeric ? -1e300 : 0.0;
        d.maxValue = kind == ControlKind::kNumeric ? 1e300 : 10.0;
        d.precision = 2;
    }
    int id = CreateControl(panel, kind, &d);
    if (id > 0) {
        Control* c = FindControl(panel, id);
        AutoSize(*c);
        if (c->graph)
            GraphControlResized(*c);
    }
    return call(id);
}

int DiscardCtrl(int panel, int control) {
    ApiCall call("DiscardCtrl", panel, control);
    auto& s = S();
    Control* c = FindControl(panel, control);
    if (!c)
        return call(FindPanel(panel) ? err::kInvalidControl : err::kInvalidPanel);
    auto key = std::make_pair(panel, control);
    // The discarding set stops re-entry: a DiscardCtrl for the same control made from inside its
    // kDiscard callback returns 0 at once.
    if (s.discarding.count(key))
        return call(0);
    s.discarding.insert(key);
    (void)CallControl(panel, control, event::kDiscard);
    s.discarding.erase(key);
    Panel* p = P(panel);
    // The panel and the control are looked up again because the callback may have removed them. In
    // that case the call returns 0 without notifying.
    if (!p || !p->controls.count(control))
        return call(0);
    // kControlDiscarded goes out while the control still exists, then the panel focus and a
    // pending press on it are cleared before it is erased.
    Notify(Change::Kind::kControlDiscarded, panel, control);
    if (p->focus == control)
        p->focus = 0;
    if (s.press.panel == panel && s.press.control == control)
        s.press = {};
    p->controls.erase(control);
    return call(0);
}

int InstallCtrlCallback(int panel, int control, CtrlCallback callback, void* callbackData) {
    ApiCall call("InstallCtrlCallback", panel, control, callback, callbackData);
    Control* c = FindControl(panel, control);
    if (!c)
        return call(FindPanel(panel) ? err::kInvalidControl : err::kInvalidPanel);
    // The callback and its data are replaced together.
    c->callback = callback;
    c->callbackData = callbackData;
    return call(0);
}
// Sets a control's value from code. No callback.
static int SetValue(int panel, int control, const Value& v) {
    Control* c;
    if (int r = Lookup(panel, control, &c))
        return r;
    // For rings the value must equal an item's value. Numbers compare by value whatever their
    // numeric type, so int 3 matches an item holding 3.0, and strings compare by text. The first
    // match sets the index and copies the item's value with its type. With no match
    // err::kNotInList is returned and nothing changes.
    if (IsList(*c)) {
        for (std::size_t i = 0; i < c->items.size(); ++i) {
            const Value& iv = c->items[i].value;
            bool same = v.IsNumeric() ? iv.IsNumeric() && iv.number == v.number
                                      : iv.type == ValueType::kString && iv.text == v.text;
            if (same) {
                c->index = static_cast<int>(i);
                c->value = iv;
                MarkControlChanged(panel, control);
                return 0;
            }
        }
        return err::kNotInList;
    }
    // For other controls the control's current value type decides. Numeric types accept any
    // numeric input and pass it through CoerceNumber, strings accept only strings, and a control
    // with no value type refuses every set.
    switch (c->value.type) {
        case ValueType::kInt:
        case ValueType::kDouble:
        case ValueType::kChar:
            if (!v.IsNumeric())
                return err::kWrongType;
            c->value.number = CoerceNumber(*c, v.number);
            break;
        case ValueType::kString:
            if (v.type != ValueType::kString)
                return err::kWrongType;
            c->value.text = v.text;
            if (c->kind == ControlKind::kTextMessage) {
                c->label = v.text;
                AutoSize(*c);
            }
            break;
        case ValueType::kNone:
            return err::kWrongType;
    }
    MarkControlChanged(panel, control);
    return 0;
}

int SetCtrlVal(int panel, int control, int value) {
    ApiCall call("SetCtrlVal", panel, control, value);
    return call(SetValue(panel, control, Value::Int(value)));
}
int SetCtrlVal(int panel, int control, double value) {
    ApiCall call("SetCtrlVal", panel, control, value);
    return call(SetValue(panel, control, Value::Double(value)));
}
int SetCtrlVal(int panel, int control, char value) {
    ApiCall call("SetCtrlVal", panel, control, value);
    return call(SetValue(panel, control, Value::Char(value)));
}
int SetCtrlVal(int panel, int control, const std::string& value) {
    ApiCall call("SetCtrlVal", panel, control, value);
    return call(SetValue(panel, control, Value::String(value)));
}
int SetCtrlVal(int panel, int control, const char* value) {
    ApiCall call("SetCtrlVal", panel, control, value);
    return call(SetValue(panel, control, Value::String(value ? value : "")));
}
static int GetValue(int panel, int control, const Value** out) {
    Control* c;
    if (int r = Lookup(panel, control, &c))
        return r;
    // A ring with no selected item, shown by an index below 0, has no value to read, so
    // err::kIndex is returned.
    if (IsList(*c) && c->index < 0)
        return err::kIndex;
    *out = &c->value;
    return 0;
}

template <class T>
static int GetValueAs(int panel, int control, T* value) {
    const Value* v;
    int r = GetValue(panel, control, &v);
    // FromValue converts the stored value to T. A lookup or index error returns before *value is
    // written.
    return r ? r : FromValue(*v, value);
}

int GetCtrlVal(int panel, int control, int* value) {
    ApiCall call("GetCtrlVal", panel, control, value);
    return call(GetValueAs(panel, control, value));
}
int GetCtrlVal(int panel, int control, double* value) {
    ApiCall call("GetCtrlVal", panel, control, value);
    return call(GetValueAs(panel, control, value));
}
int GetCtrlVal(int panel, int control, char* value) {
    ApiCall call("GetCtrlVal", panel, control, value);
    return call(GetValueAs(panel, control, value));
}
int GetCtrlVal(int panel, int control, std::string* value) {
    ApiCall call("GetCtrlVal", panel, control, value);
    return call(GetValueAs(panel, control, value));
}

int DefaultCtrl(int panel, int control) {
    ApiCall call("DefaultCtrl", panel, control);
    Control* c;
    if (int r = Lookup(panel, control, &c))
        return call(r);
    // A control without a default value is left unchanged and the call succeeds. Otherwise the
    // default goes through SetValue, so for a ring it must match an item, and no callback runs.
    if (c->defaultValue.type == ValueType::kNone)
        return call(0);
    return call(SetValue(panel, control, c->defaultValue));
}
}  // namespace ui
