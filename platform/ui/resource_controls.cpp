// The controls of a resource: a control line with its kind, value type and
// properties, the item lines of rings, and the checks at a control's end.
#include <algorithm>
#include <map>

#include "platform/ui/resource_syntax.h"

namespace ui::res::detail {
namespace {

// Converts one token into a Value of the control's value type, and prefixes any message with what
// ("default" or "item value"). Whole numbers must lie in -2147483647..2147483647. A character
// literal also serves as an int: 'A' gives 65, and a byte above 0x7F stays positive because it is
// read as unsigned char. A char accepts either a literal or a number 0..255, so 65 and 'A' give
// the same value. Only a quoted token gives a string, and kNone falls through to the final
// failure.
bool ValueOf(const Token& t, ValueType type, int line, const std::string& what, Value* out,
             Err* e) {
    long long v;
    double d;
    switch (type) {
        case ValueType::kInt:
            if (t.kind == Token::kChar) {
                *out = Value::Int(static_cast<unsigned char>(t.text[0]));
                return true;
            }
            if (t.kind != Token::kWord || !ToInt(t.text, &v) || v < -2147483647 || v > 2147483647)
                return Fail(e, line, what + " needs a whole number");
            *out = Value::Int(static_cast<int>(v));
            return true;
        case ValueType::kDouble:
            if (t.kind != Token::kWord || !ToDouble(t.text, &d))
                return Fail(e, line, what + " needs a number");
            *out = Value::Double(d);
            return true;
        case ValueType::kChar:
            if (t.kind == Token::kChar) {
                *out = Value::Char(t.text[0]);
                return true;
            }
            if (t.kind == Token::kWord && ToInt(t.text, &v) && v >= 0 && v <= 255) {
                *out = Value::Char(static_cast<char>(v));
                return true;
            }
            return Fail(e, line, what + " needs a character like 'a'");
        case ValueType::kString:
            if (t.kind != Token::kString)
                return Fail(e, line, what + " needs quoted text");
            *out = Value::String(t.text);
            return true;
        case ValueType::kNone:
            break;
    }
    return Fail(e, line, what + ": this control has no value");
}

// Maps the kind word of a control line to its ControlKind. The table is built once, on first use,
// and ParseControl refuses any word not found in it.
const std::map<std::string, ControlKind>& Kinds() {
    static const std::map<std::string, ControlKind> kinds = {
        {"command", ControlKind::kCommandButton},
        {"picturebutton", ControlKind::kPictureButton},
        {"picturetoggle", ControlKind::kPictureToggle},
        {"toggle", ControlKind::kToggleButton},
        {"switch", ControlKind::kBinarySwitch},
        {"checkbox", ControlKind::kCheckBox},
        {"led", ControlKind::kLed},
        {"numeric", ControlKind::kNumeric},
        {"string", ControlKind::kString},
        {"textmsg", ControlKind::kTextMessage},
        {"textbox", ControlKind::kTextBox},
        {"ring", ControlKind::kRing},
        {"menuring", ControlKind::kMenuRing},
        {"picturering", ControlKind::kPictureRing},
        {"picture", ControlKind::kPicture},
        {"meter", ControlKind::kMeter},
        {"knob", ControlKind::kKnob},
        {"slide", ControlKind::kSlide},
        {"timer", ControlKind::kTimer},
        {"graph", ControlKind::kGraph},
        {"stripchart", ControlKind::kStripChart},
    };
    return kinds;
}

// Rings hold a list of items. Any value type fits them, FinishControl matches their default
// against the items, and only they accept item lines.
bool IsListKind(ControlKind k) {
    return k == ControlKind::kRing || k == ControlKind::kMenuRing || k == ControlKind::kPictureRing;
}

// Range kinds get hasRange and default min, max and precision in ParseControl, and they are the
// only kinds that accept min and max.
bool IsRangeKind(ControlKind k) {
    return k == ControlKind::kNumeric || k == ControlKind::kMeter || k == ControlKind::kKnob ||
           k == ControlKind::kSlide;
}

// Sets the value type from type=... ParseControl calls it before every other property, so the
// default and the item values are read in the final type.
bool ApplyType(const Prop& p, const std::string& kindName, ControlData* d, Err* e) {
    const std::string& v = p.value.text;
    if (d->value.type == ValueType::kNone)
        return Fail(e, p.line, "this control kind has no value");
    if (v == "int")
        d->value.type = ValueType::kInt;
    else if (v == "double")
        d->value.type = ValueType::kDouble;
    else if (v == "char")
        d->value.type = ValueType::kChar;
    else if (v == "string")
        d->value.type = ValueType::kString;
    else
        return Fail(e, p.line, "type is int, double, char or string");
    // Text kinds must hold strings and every other valued kind must not, so type=string on a
    // numeric or type=double on a textbox fails. Rings may take any of the four types.
    bool textual = d->kind == ControlKind::kString || d->kind == ControlKind::kTextMessage ||
                   d->kind == ControlKind::kTextBox;
    if (textual != (d->value.type == ValueType::kString) && !IsListKind(d->kind))
        return Fail(e, p.line, "type " + v + " does not fit a " + kindName);
    return true;
}

// Applies one property other than type and default. Properties are applied in line order, so a key
// given twice keeps its last value. Any key not matched here, and not of the numbered aN form, is
// refused.
bool ApplyControlProp(const Prop& p, ControlData* d, Err* e) {
    const std::string& k = p.key;
    if (k == "label") {
        TRY(StringOf(p, &d->label, e));
        // A text message shows its label as its value, so the label is copied into the value text
        // as well.
        if (d->kind == ControlKind::kTextMessage)
            d->value.text = d->label;
    } else if (k == "labelpos") {
        static const std::map<std::string, LabelPos> positions = {
            {"top", LabelPos::kTop},
            {"left", LabelPos::kLeft},
            {"right", LabelPos::kRight},
            {"bottom", LabelPos::kBottom},
        };
        // Only a bare word is looked up; a quoted "top" falls through to the failure below.
        auto it = p.value.kind == Token::kWord ? positions.find(p.value.text) : positions.end();
        if (it == positions.end())
            return Fail(e, p.line,
                        "labelpos is top, left, right or bottom, not \"" + p.value.text + "\"");
        d->labelPos = it->second;
    } else if (k == "min" || k == "max") {
        // min above max is checked in ParseControl after all properties, not here. So min=20
        // max=30 on a knob is accepted even though min briefly exceeds the knob's default max of
        // 10.
        if (!IsRangeKind(d->kind))
            return Fail(e, p.line, k + " applies to numerics, knobs, meters and slides");
        TRY(DoubleOf(p, k == "min" ? &d->minValue : &d->maxValue, e));
    } else if (k == "step") {
        TRY(DoubleOf(p, &d->increment, e));
    } else if (k == "precision") {
        TRY(IntOf(p, &d->precision, e));
        if (d->precision < 0 || d->precision > 15)
            return Fail(e, p.line, "precision is 0..15");
    } else if (k == "mode") {
        const std::string& v = p.value.text;
        if (v == "hot")
            d->mode = CtrlMode::kHot;
        else if (v == "normal")
            d->mode = CtrlMode::kNormal;
        else if (v == "indicator")
            d->mode = CtrlMode::kIndicator;
        else
            return Fail(e, p.line, "mode is hot, normal or indicator");
    } else if (k == "top") {
        TRY(IntOf(p, &d->top, e));
    } else if (k == "left") {
        TRY(IntOf(p, &d->left, e));
    } else if (k == "width") {
        TRY(IntOf(p, &d->width, e));
    } else if (k == "height") {
        TRY(IntOf(p, &d->height, e));
    } else if (k == "callback") {
        TRY(NameOf(p, &d->callbackName, e));
    } else if (k == "oncolor") {
        TRY(ColorOf(p, &d->onColor, e));
    } else if (k == "offcolor") {
        TRY(ColorOf(p, &d->offColor, e));
    } else if (k == "textbg") {
        TRY(ColorOf(p, &d->textBgColor, e));
    } else if (k == "maxlen") {
        TRY(IntOf(p, &d->maxLength, e));
        if (d->maxLength < 0)
            return Fail(e, p.line, "maxlen is 0 or more");
    } else if (k == "shortcut") {
        TRY(KeyOf(p, &d->shortcut, e));
    } else if (k == "ontext") {
        TRY(StringOf(p, &d->onText, e));
    } else if (k == "offtext") {
        TRY(StringOf(p, &d->offText, e));
    } else if (k == "image") {
        TRY(StringOf(p, &d->imageFile, e));
    } else if (k == "arrows") {
        TRY(BoolOf(p, &d->ringArrows, e));
    } else if (k == "interval") {
        if (d->kind != ControlKind::kTimer)
            return Fail(e, p.line, "interval applies to timers");
        TRY(DoubleOf(p, &d->interval, e));
        // The negated comparison refuses zero, negatives and a NaN alike.
        if (!(d->interval > 0))
            return Fail(e, p.line, "interval must be above 0");
    } else if (k == "enabled") {
        if (d->kind != ControlKind::kTimer)
            return Fail(e, p.line, "enabled applies to timers");
        TRY(BoolOf(p, &d->enabled, e));
    } else if (k == "dimmed") {
        TRY(BoolOf(p, &d->dimmed, e));
    } else if (k == "visible") {
        TRY(BoolOf(p, &d->visible, e));
    } else if (IsNumberedAttr(p)) {
        TRY(NumberedAttr(p, &d->extra, e));
    } else {
        return Fail(e, p.line, "unknown control property \"" + k + "\"");
    }
    return true;
}

}  // namespace

// Parses "control <NAME> <kind> props...": t[0] is the keyword, t[1] the name, t[2] the kind, and
// properties start at index 3. It fills the kind-dependent defaults first, then the type, then the
// other properties. The default is read last, so it is checked against the final type and range.
// Ring items arrive later through ParseItem and are settled by FinishControl.
bool ParseControl(const Line& l, ControlDef* def, Err* e) {
    const auto& t = l.tokens;
    if (t.size() < 3 || t[1].kind != Token::kWord || !IsIdentifier(t[1].text) ||
        t[2].kind != Token::kWord)
        return Fail(e, l.line, "expected: control <NAME> <kind> [property=value ...]");
    auto kind = Kinds().find(t[2].text);
    if (kind == Kinds().end())
        return Fail(e, t[2].line, "unknown control kind \"" + t[2].text + "\"");
    def->line = l.line;
    ControlData& d = def->data;
    d.name = t[1].text;
    d.kind = kind->second;
    d.value.type = DefaultValueType(d.kind);
    d.labelPos = DefaultLabelPos(d.kind);
    d.mode = CtrlMode::kHot;
    // Graphs and strip charts start at 300x200; every other kind starts at 100x25.
    bool graph = d.kind == ControlKind::kGraph || d.kind == ControlKind::kStripChart;
    d.width = graph ? 300 : 100;
    d.height = graph ? 200 : 25;
    if (IsRangeKind(d.kind)) {
        d.hasRange = true;
        // A numeric starts almost unbounded at -1e300..1e300; knobs, meters and slides start at
        // 0..10.
        d.minValue = d.kind == ControlKind::kNumeric ? -1e300 : 0.0;
        d.maxValue = d.kind == ControlKind::kNumeric ? 1e300 : 10.0;
        d.precision = 2;
    }
    // These kinds only display a value, so they start as indicators; all others start hot.
    if (d.kind == ControlKind::kLed || d.kind == ControlKind::kTextMessage ||
        d.kind == ControlKind::kPicture || d.kind == ControlKind::kMeter)
        d.mode = CtrlMode::kIndicator;
    std::vector<Prop> props;
    TRY(Props(l, 3, &props, e));
    // The type first: the default and the items are read in it.
    for (const Prop& p : props)
        if (p.key == "type")
            TRY(ApplyType(p, t[2].text, &d, e));
    // The default is held back until all properties are applied, because min, max and the type may
    // follow it on the line.
    const Prop* def0 = nullptr;
    for (const Prop& p : props) {
        if (p.key == "type")
            continue;
        if (p.key == "default") {
            def0 = &p;
            continue;
        }
        TRY(ApplyControlProp(p, &d, e));
    }
    // Checked only once all properties are in, because min and max may come in either order. The
    // clamp below relies on min <= max.
    if (d.hasRange && d.minValue > d.maxValue)
        return Fail(e, l.line, "min is above max");
    if (d.value.type == ValueType::kNone && def0)
        return Fail(e, def0->line, "this control kind has no value");
    if (def0) {
        Value v;
        TRY(ValueOf(def0->value, d.value.type, def0->line, "default", &v, e));
        // A ring's default is only recorded here. The items that must contain it come on later
        // lines, and FinishControl checks it.
        if (IsListKind(d.kind)) {
            d.defaultValue = v;
        } else {
            if (d.hasRange && (v.number < d.minValue || v.number > d.maxValue))
                return Fail(e, def0->line, "default lies outside min..max");
            d.value = v;
            d.defaultValue = v;
        }
    } else if (!IsListKind(d.kind) && d.value.type != ValueType::kNone) {
        // Without a default the value starts at 0 pulled into the range. A numeric starts at 0, a
        // knob with min=5 max=10 at 5, and one with min=-10 max=-2 at -2.
        if (d.hasRange)
            d.value.number = std::clamp(0.0, d.minValue, d.maxValue);
        d.defaultValue = d.value;
    }
    return true;
}

// Adds one item line, item "<label>" <value>, to the current control c, which is null when no
// control precedes it. The value is read in the ring's type, so type= must stand on the control
// line. Items keep line order, and duplicates are kept.
bool ParseItem(const Line& l, ControlDef* c, Err* e) {
    const auto& t = l.tokens;
    if (!c)
        return Fail(e, l.line, "item outside a control");
    if (!IsListKind(c->data.kind))
        return Fail(e, l.line, "items belong to rings");
    if (t.size() != 3 || t[1].kind != Token::kString)
        return Fail(e, l.line, "expected: item \"<label>\" <value>");
    Value v;
    TRY(ValueOf(t[2], c->data.value.type, l.line, "item value", &v, e));
    c->data.items.push_back({t[1].text, v});
    return true;
}

// Finishes a ring: the current item is the default's, else the first.
bool FinishControl(ControlDef* c, Err* e) {
    if (!c || !IsListKind(c->data.kind))
        return true;
    ControlData& d = c->data;
    // A ring without items gets index -1, and its value is left untouched.
    d.index = d.items.empty() ? -1 : 0;
    // With a default, the first item whose value equals it becomes current: items 1, 2, 3 with
    // default=2 give index 1. Without a default, the first item is current.
    if (d.defaultValue.type != ValueType::kNone) {
        auto it = std::find_if(d.items.begin(), d.items.end(),
                               [&](const ListItem& i) { return i.value == d.defaultValue; });
        if (it == d.items.end())
            return Fail(e, c->line, "default is not among the items");
        d.index = static_cast<int>(it - d.items.begin());
    }
    // Both the value and the default are taken from the chosen item, so from here on they are that
    // item's value.
    if (d.index >= 0) {
        d.value = d.items[d.index].value;
        d.defaultValue = d.value;
    }
    return true;
}
}  // namespace ui::res::detail
