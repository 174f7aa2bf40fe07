// The attributes of controls, read and set from code (no callback runs); graphs take
// theirs first.
#include <algorithm>
#include <cmath>

#include "platform/ui/internal.h"

namespace ui {

using namespace detail;

// Sets one attribute from a variant value and runs no callback. A graph model gets the first
// chance through GraphSetAttribute. When it claims the attribute, its result is returned
// unchanged, and the control is marked changed only if that result is 0. Otherwise numeric
// attributes take an int or a double and text attributes take a string; any other alternative
// gives err::kWrongType. Every case that succeeds breaks out to the single MarkControlChanged at
// the end.
static int SetCtrlAttr(int panel, int control, int attribute, const AttrValue& v) {
    Control* c;
    if (int r = Lookup(panel, control, &c))
        return r;
    int graphResult = 0;
    if (c->graph && GraphSetAttribute(*c, attribute, v, &graphResult)) {
        if (graphResult == 0)
            MarkControlChanged(panel, control);
        return graphResult;
    }
    const int* i = std::get_if<int>(&v);
    const double* d = std::get_if<double>(&v);
    const std::string* str = std::get_if<std::string>(&v);
    bool numeric = i || d;
    // The int form rounds a double to nearest with lround, halves away from zero: 2.5 gives 3 and
    // -2.5 gives -3. The double form keeps the value unrounded and widens an int. A string leaves
    // both at zero, but every case that reads them checks for a number first.
    int iv = i ? *i : d ? static_cast<int>(std::lround(*d)) : 0;
    double dv = i ? *i : d ? *d : 0.0;
    // Returns 0 for a number and err::kWrongType otherwise, so `if (int r = needNumber()) return
    // r;` tests and passes the error on in one step.
    auto needNumber = [&] { return numeric ? 0 : err::kWrongType; };
    switch (attribute) {
        case attr::kTop:
            if (!numeric)
                return err::kWrongType;
            c->top = iv;
            break;
        case attr::kLeft:
            if (!numeric)
                return err::kWrongType;
            c->left = iv;
            break;
        case attr::kWidth:
        case attr::kHeight:
            if (!numeric)
                return err::kWrongType;
            (attribute == attr::kWidth ? c->width : c->height) = std::max(1, iv);
            c->autoSize = false;
            if (c->graph)
                GraphControlResized(*c);
            break;
        case attr::kVisible:
            if (!numeric)
                return err::kWrongType;
            c->visible = iv != 0;
            break;
        case attr::kDimmed:
            if (!numeric)
                return err::kWrongType;
            c->dimmed = iv != 0;
            // A dimmed control cannot keep the panel focus, so the focus is cleared to 0 if it
            // held it. Undimming does not give the focus back.
            if (c->dimmed) {
                if (Panel* p = P(panel); p && p->focus == control)
                    p->focus = 0;
            }
            break;
        case attr::kLabelText:
            if (!str)
                return err::kWrongType;
            c->label = *str;
            // A text message shows its label as its value, so the label and value.text are set
            // together and the size is recomputed. SetValue in controls.cpp does the same in the
            // other direction.
            if (c->kind == ControlKind::kTextMessage) {
                c->value.text = *str;
                AutoSize(*c);
            }
            break;
        case attr::kCtrlMode:
            if (int r = needNumber())
                return r;
            // Only 0, 1 and 2 are cast to CtrlMode. Any other number is refused with
            // err::kWrongType and nothing is stored.
            if (iv < 0 || iv > 2)
                return err::kWrongType;
            c->mode = static_cast<CtrlMode>(iv);
            break;
        case attr::kMinValue:
        case attr::kMaxValue:
            if (int r = needNumber())
                return r;
            (attribute == attr::kMinValue ? c->minValue : c->maxValue) = dv;
            // Setting either bound turns the range on. A numeric current value is then passed
            // through CoerceNumber against the new bounds at once, not on the next set.
            c->hasRange = true;
            if (c->value.IsNumeric())
                c->value.number = CoerceNumber(*c, c->value.number);
            break;
        case attr::kIncrement:
            if (int r = needNumber())
                return r;
            c->increment = dv;
            break;
        case attr::kPrecision:
            if (int r = needNumber())
                return r;
            // Out-of-range precision is clamped rather than refused: 20 is stored as 15 and -1 as
            // 0.
            c->precision = std::clamp(iv, 0, 15);
            break;
        case attr::kOnColor:
            if (int r = needNumber())
                return r;
            c->onColor = iv;
            break;
        case attr::kOffColor:
            if (int r = needNumber())
                return r;
            c->offColor = iv;
            break;
        case attr::kTextBgColor:
            if (int r = needNumber())
                return r;
            c->textBgColor = iv;
            break;
        case attr::kMaxEntryLength:
            if (int r = needNumber())
                return r;
            // A negative maximum entry length is stored as 0.
            c->maxLength = std::max(0, iv);
            break;
        case attr::kShortcutKey:
            if (int r = needNumber())
                return r;
            c->shortcut = iv;
            break;
        case attr::kOnText:
            if (!str)
                return err::kWrongType;
            c->onText = *str;
            break;
        case attr::kOffText:
            if (!str)
                return err::kWrongType;
            c->offText = *str;
            break;
        case attr::kImageFile:
            if (!str)
                return err::kWrongType;
            c->imageFile = *str;
            break;
        case attr::kRingArrows:
            if (int r = needNumber())
                return r;
            c->ringArrows = iv != 0;
            break;
        case attr::kInterval:
            // Only timers have an interval. The kind is checked before the type, so a string sent
            // to a non-timer reports err::kInvalidAttribute and not err::kWrongType.
            if (c->kind != ControlKind::kTimer)
                return err::kInvalidAttribute;
            if (int r = needNumber())
                return r;
            // Written as !(dv > 0.0) so that NaN is refused along with zero and negative values.
            // For an enabled timer the new interval takes effect through StartTimer right away.
            if (!(dv > 0.0))
                return err::kWrongType;
            c->interval = dv;
            if (c->enabled)
                StartTimer(*c);
            break;
        case attr::kEnabled:
            if (c->kind != ControlKind::kTimer)
                return err::kInvalidAttribute;
            if (int r = needNumber())
                return r;
            // Enabling a timer that is already enabled does nothing, so it is not restarted.
            // Disabling only clears the flag, and RunDueTimers in dispatch.cpp skips a timer whose
            // flag is cleared.
            if (iv && !c->enabled) {
                c->enabled = true;
                StartTimer(*c);
            } else if (!iv) {
                c->enabled = false;
            }
            break;
        case attr::kCtrlIndex: {
            if (int r = needNumber())
                return r;
            // Returns SetCtrlIndex's result directly, so the MarkControlChanged below is skipped.
            return SetCtrlIndex(panel, control, iv);
        }
        default:
            // Unknown attributes are stored raw in extra, keeping their variant type, only on
            // graph-kind controls and only for ids 1000..1299, 5000..5999 or the two named graph
            // attributes. Anything else, and any of these on a non-graph control, gives
            // err::kInvalidAttribute.
            if (attribute >= 1000 && attribute < 1300 && IsGraphKind(c->kind)) {
                c->extra[attribute] = v;
                break;
            }
            if ((attribute == attr::kGraph620 || attribute == attr::kGraph660 ||
                 (attribute >= 5000 && attribute < 6000)) &&
                IsGraphKind(c->kind)) {
                c->extra[attribute] = v;
                break;
            }
            return err::kInvalidAttribute;
    }
    MarkControlChanged(panel, control);
    return 0;
}

// Reads one attribute into a variant. The graph model is asked first, then GetCommonAttr, then the
// switch below. The public getters convert the variant to the caller's type afterwards.
static int GetCtrlAttr(int panel, int control, int attribute, AttrValue* v) {
    Control* c;
    if (int r = Lookup(panel, control, &c))
        return r;
    if (c->graph && GraphGetAttribute(*c, attribute, v))
        return 0;
    if (GetCommonAttr(*c, attribute, v))
        return 0;
    switch (attribute) {
        case attr::kConstantName: {
            // Joins the panel name and the control name with an underscore, so "MAIN" and "RUN"
            // give "MAIN_RUN". The result is empty if either name is empty.
            Panel* p = P(panel);
            *v = p->name.empty() || c->name.empty() ? std::string() : p->name + "_" + c->name;
            break;
        }
        case attr::kCtrlStyle:
            *v = static_cast<int>(c->kind);
            break;
        case attr::kLabelText:
            *v = c->label;
            break;
        // The style and the data type are returned as the underlying numbers of their enums.
        case attr::kDataType:
            *v = static_cast<int>(c->value.type);
            break;
        case attr::kCtrlMode:
            *v = static_cast<int>(c->mode);
            break;
        case attr::kMinValue:
            *v = c->minValue;
            break;
        case attr::kMaxValue:
            *v = c->maxValue;
            break;
        case attr::kIncrement:
            *v = c->increment;
            break;
        case attr::kPrecision:
            *v = c->precision;
            break;
        case attr::kOnColor:
            *v = c->onColor;
            break;
        case attr::kOffColor:
            *v = c->offColor;
            break;
        case attr::kTextBgColor:
            *v = c->textBgColor;
            break;
        case attr::kMaxEntryLength:
            *v = c->maxLength;
            break;
        case attr::kShortcutKey:
            *v = c->shortcut;
            break;
        case attr::kOnText:
            *v = c->onText;
            break;
        case attr::kOffText:
            *v = c->offText;
            break;
        case attr::kImageFile:
            *v = c->imageFile;
            break;
        case attr::kRingArrows:
            *v = c->ringArrows ? 1 : 0;
            break;
        case attr::kInterval:
            if (c->kind != ControlKind::kTimer)
                return err::kInvalidAttribute;
            *v = c->interval;
            break;
        case attr::kEnabled:
            if (c->kind != ControlKind::kTimer)
                return err::kInvalidAttribute;
            *v = c->enabled ? 1 : 0;
            break;
        case attr::kCtrlIndex:
            *v = c->index;
            break;
        case attr::kNumItems:
            *v = static_cast<int>(c->items.size());
            break;
        default: {
            // Whatever SetCtrlAttr put in extra comes back in the type it was set with. Graph
            // attributes that were never set read as 0, and the plot area width and height fall
            // back to the control's own width and height.
            auto it = c->extra.find(attribute);
            if (it != c->extra.end()) {
                *v = it->second;
                break;
            }
            if (IsGraphKind(c->kind) &&
                ((attribute >= 1000 && attribute < 1300) || attribute == attr::kGraph620 ||
                 attribute == attr::kGraph660)) {
                *v = 0;
                break;
            }
            if (IsGraphKind(c->kind) &&
                (attribute == attr::kPlotAreaWidth || attribute == attr::kPlotAreaHeight)) {
                *v = attribute == attr::kPlotAreaWidth ? c->width : c->height;
                break;
            }
            return err::kInvalidAttribute;
        }
    }
    return 0;
}

// Each public setter opens an ApiCall and returns its result through call(...). The const char*
// overload below treats a null pointer as an empty string.
int SetCtrlAttribute(int panel, int control, int attribute, int value) {
    ApiCall call("SetCtrlAttribute", panel, control, attribute, value);
    return call(SetCtrlAttr(panel, control, attribute, value));
}
int SetCtrlAttribute(int panel, int control, int attribute, double value) {
    ApiCall call("SetCtrlAttribute", panel, control, attribute, value);
    return call(SetCtrlAttr(panel, control, attribute, value));
}
int SetCtrlAttribute(int panel, int control, int attribute, const std::string& value) {
    ApiCall call("SetCtrlAttribute", panel, control, attribute, value);
    return call(SetCtrlAttr(panel, control, attribute, value));
}
int SetCtrlAttribute(int panel, int control, int attribute, const char* value) {
    ApiCall call("SetCtrlAttribute", panel, control, attribute, value);
    return call(SetCtrlAttr(panel, control, attribute, std::string(value ? value : "")));
}
// The callback and the callback data are plain pointer fields outside the variant.
// SetPointerAttribute receives the field together with the one attribute id it accepts, and a
// Lookup error is returned without touching the field.
int SetCtrlAttribute(int panel, int control, int attribute, CtrlCallback value) {
    ApiCall call("SetCtrlAttribute", panel, control, attribute, value);
    Control* c;
    int r = Lookup(panel, control, &c);
    return call(r ? r
                  : SetPointerAttribute(&c->callback, attribute, attr::kCallbackFunction, value));
}
int SetCtrlAttribute(int panel, int control, int attribute, void* value) {
    ApiCall call("SetCtrlAttribute", panel, control, attribute, value);
    Control* c;
    int r = Lookup(panel, control, &c);
    return call(r ? r
                  : SetPointerAttribute(&c->callbackData, attribute, attr::kCallbackData, value));
}
// The getters build the variant first and convert it only on success, so a lookup or attribute
// error leaves *value unwritten.
int GetCtrlAttribute(int panel, int control, int attribute, int* value) {
    ApiCall call("GetCtrlAttribute", panel, control, attribute, value);
    AttrValue v;
    int r = GetCtrlAttr(panel, control, attribute, &v);
    return call(r ? r : ToInt(v, value));
}
int GetCtrlAttribute(int panel, int control, int attribute, double* value) {
    ApiCall call("GetCtrlAttribute", panel, control, attribute, value);
    AttrValue v;
    int r = GetCtrlAttr(panel, control, attribute, &v);
    return call(r ? r : ToInt(v, value));
}
int GetCtrlAttribute(int panel, int control, int attribute, std::string* value) {
    ApiCall call("GetCtrlAttribute", panel, control, attribute, value);
    AttrValue v;
    int r = GetCtrlAttr(panel, control, attribute, &v);
    return call(r ? r : ToString(v, value));
}
// The pointer getters skip GetCtrlAttr and read the callback fields directly after Lookup.
int GetCtrlAttribute(int panel, int control, int attribute, CtrlCallback* value) {
    ApiCall call("GetCtrlAttribute", panel, control, attribute, value);
    Control* c;
    int r = Lookup(panel, control, &c);
    return call(r ? r
                  : GetPointerAttribute(c->callback, attribute, attr::kCallbackFunction, value));
}
int GetCtrlAttribute(int panel, int control, int attribute, void** value) {
    ApiCall call("GetCtrlAttribute", panel, control, attribute, value);
    Control* c;
    int r = Lookup(panel, control, &c);
    return call(r ? r
                  : GetPointerAttribute(c->callbackData, attribute, attr::kCallbackData, value));
}
}  // namespace ui
