// Parser of the resource text format (see README.md). Every step returns false on the
// first fault and leaves its line and text in an Err.
#include "platform/ui/resource.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <utility>

#include "platform/util/numbers.h"

namespace ui::res {
namespace {

struct Token {
    enum Kind { kWord, kString, kChar, kEq } kind = kWord;
    std::string text;
    int line = 0;
};

struct Line {
    int line = 0;
    std::vector<Token> tokens;
};

struct Err {
    int source = 0;  // index into File::sources
    int line = 0;
    std::string message;
};

bool Fail(Err* e, int line, const std::string& message) {
    e->line = line;
    e->message = message;
    return false;
}

#define TRY(expr)         \
    do {                  \
        if (!(expr))      \
            return false; \
    } while (0)

bool ValidUtf8(const std::string& s) {
    for (std::size_t i = 0; i < s.size();) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        int more;
        if (c < 0x80)
            more = 0;
        else if (c >= 0xC2 && c <= 0xDF)
            more = 1;
        else if (c >= 0xE0 && c <= 0xEF)
            more = 2;
        else if (c >= 0xF0 && c <= 0xF4)
            more = 3;
        else
            return false;
        for (int k = 1; k <= more; ++k)
            if (i + k >= s.size() || (static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80)
                return false;
        i += more + 1;
    }
    return true;
}

bool WordChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '+' || c == '-' ||
           c == '.' || static_cast<unsigned char>(c) >= 0x80;
}

// Reads one quoted text or character starting at text[*i] (the quote).
bool Quoted(const std::string& text, std::size_t* i, int line, Token* out, Err* e) {
    std::size_t n = text.size();
    char quote = text[*i];
    std::string s;
    ++*i;
    for (;;) {
        if (*i >= n || text[*i] == '\n')
            return Fail(e, line, "unterminated quoted text");
        char d = text[(*i)++];
        if (d == quote)
            break;
        if (d != '\\') {
            s += d;
            continue;
        }
        if (*i >= n)
            return Fail(e, line, "unterminated quoted text");
        char x = text[(*i)++];
        switch (x) {
            case 'n':
                s += '\n';
                break;
            case 't':
                s += '\t';
                break;
            case '\\':
                s += '\\';
                break;
            case '"':
                s += '"';
                break;
            case '\'':
                s += '\'';
                break;
            default:
                return Fail(e, line, std::string("unknown escape \\") + x);
        }
    }
    if (quote == '\'' && s.size() != 1)
        return Fail(e, line, "a character literal holds one byte");
    if (!ValidUtf8(s))
        return Fail(e, line, "text is not UTF-8 (save the resource file as UTF-8)");
    *out = {quote == '"' ? Token::kString : Token::kChar, s, line};
    return true;
}

// Splits the text into logical lines (a trailing backslash continues a line).
bool Tokenise(const std::string& text, std::vector<Line>* lines, Err* e) {
    Line cur;
    int line = 1;
    std::size_t i = 0, n = text.size();
    auto flush = [&] {
        if (!cur.tokens.empty())
            lines->push_back(std::move(cur));
        cur = Line{};
    };
    auto add = [&](Token t) {
        if (cur.tokens.empty())
            cur.line = t.line;
        cur.tokens.push_back(std::move(t));
    };
    while (i < n) {
        char c = text[i];
        if (c == '\n') {
            flush();
            ++line;
            ++i;
        } else if (c == ' ' || c == '\t' || c == '\r') {
            ++i;
        } else if (c == '#') {
            while (i < n && text[i] != '\n')
                ++i;
        } else if (c == '\\' && (i + 1 >= n || text[i + 1] == '\n' ||
                                 (text[i + 1] == '\r' && i + 2 < n && text[i + 2] == '\n'))) {
            // Continuation: go on after the line end without ending the line.
            while (i < n && text[i] != '\n')
                ++i;
            ++i;
            ++line;
        } else if (c == '=') {
            add({Token::kEq, "=", line});
            ++i;
        } else if (c == '"' || c == '\'') {
            Token t;
            TRY(Quoted(text, &i, line, &t, e));
            add(std::move(t));
        } else if (WordChar(c)) {
            std::size_t j = i;
            while (j < n && WordChar(text[j]))
                ++j;
            add({Token::kWord, text.substr(i, j - i), line});
            i = j;
        } else {
            return Fail(e, line, std::string("unexpected character '") + c + "'");
        }
    }
    flush();
    return true;
}

bool IsIdentifier(const std::string& s) {
    if (s.empty() || !(std::isalpha(static_cast<unsigned char>(s[0])) || s[0] == '_'))
        return false;
    return std::all_of(s.begin(), s.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
    });
}

bool ToInt(const std::string& s, long long* out) {
    if (s.empty())
        return false;
    errno = 0;
    char* end = nullptr;
    long long v = std::strtoll(s.c_str(), &end, 0);
    if (errno || *end)
        return false;
    *out = v;
    return true;
}

// In the C locale whatever the process's: the Qt window has set the desktop's locale
// by the time a panel is loaded, and "0.5" must not stop at the point.
bool ToDouble(const std::string& s, double* out) {
    return util::ParseNumber(s, out);
}

struct Prop {
    std::string key;
    Token value;  // kWord "1" for bare flags
    int line = 0;
};

// "key=value" and bare flags after the first `from` tokens.
bool Props(const Line& l, std::size_t from, std::vector<Prop>* props, Err* e) {
    const auto& t = l.tokens;
    for (std::size_t i = from; i < t.size(); ++i) {
        if (t[i].kind != Token::kWord || !IsIdentifier(t[i].text))
            return Fail(e, t[i].line, "expected a property name, found \"" + t[i].text + "\"");
        Prop p;
        p.key = t[i].text;
        p.line = t[i].line;
        if (i + 1 < t.size() && t[i + 1].kind == Token::kEq) {
            if (i + 2 >= t.size() || t[i + 2].kind == Token::kEq)
                return Fail(e, t[i].line, "property " + p.key + " has no value");
            p.value = t[i + 2];
            i += 2;
        } else {
            p.value = {Token::kWord, "1", t[i].line};
        }
        props->push_back(p);
    }
    return true;
}

bool IntOf(const Prop& p, int* out, Err* e) {
    long long v;
    if (p.value.kind != Token::kWord || !ToInt(p.value.text, &v) || v < -2147483647 ||
        v > 2147483647)
        return Fail(e, p.line, "property " + p.key + " needs a whole number");
    *out = static_cast<int>(v);
    return true;
}

bool DoubleOf(const Prop& p, double* out, Err* e) {
    if (p.value.kind != Token::kWord || !ToDouble(p.value.text, out))
        return Fail(e, p.line, "property " + p.key + " needs a number");
    return true;
}

bool BoolOf(const Prop& p, bool* out, Err* e) {
    int v = 0;
    TRY(IntOf(p, &v, e));
    if (v != 0 && v != 1)
        return Fail(e, p.line, "property " + p.key + " is 0 or 1");
    *out = v != 0;
    return true;
}

bool StringOf(const Prop& p, std::string* out, Err* e) {
    if (p.value.kind != Token::kString)
        return Fail(e, p.line, "property " + p.key + " needs quoted text");
    *out = p.value.text;
    return true;
}

bool NameOf(const Prop& p, std::string* out, Err* e) {
    if (p.value.kind != Token::kWord || !IsIdentifier(p.value.text))
        return Fail(e, p.line, "property " + p.key + " needs a name");
    *out = p.value.text;
    return true;
}

bool ColorOf(const Prop& p, int* out, Err* e) {
    TRY(IntOf(p, out, e));
    if (*out < 0 || *out > 0x1000000)
        return Fail(e, p.line, "property " + p.key + " needs a colour 0xRRGGBB");
    return true;
}

bool KeyOf(const Prop& p, int* out, Err* e) {
    if (p.value.kind != Token::kWord)
        return Fail(e, p.line, "property " + p.key + " needs a key");
    *out = ParseKey(p.value.text);
    if (!*out)
        return Fail(e, p.line, "unknown key \"" + p.value.text + "\"");
    return true;
}

bool IsNumberedAttr(const Prop& p) {
    return p.key.size() >= 2 && p.key[0] == 'a' &&
           std::all_of(p.key.begin() + 1, p.key.end(),
                       [](char c) { return std::isdigit(static_cast<unsigned char>(c)); });
}

// Numbered attributes: a618=1, a1090=1.
bool NumberedAttr(const Prop& p, std::map<int, AttrValue>* extra, Err* e) {
    int id = std::atoi(p.key.c_str() + 1);
    long long i;
    double d;
    if (p.value.kind == Token::kString)
        (*extra)[id] = p.value.text;
    else if (p.value.kind == Token::kWord && ToInt(p.value.text, &i) && i >= -2147483647 &&
             i <= 2147483647)
        (*extra)[id] = static_cast<int>(i);
    else if (p.value.kind == Token::kWord && ToDouble(p.value.text, &d))
        (*extra)[id] = d;
    else
        return Fail(e, p.line, "attribute " + p.key + " needs a number or quoted text");
    return true;
}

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

bool IsListKind(ControlKind k) {
    return k == ControlKind::kRing || k == ControlKind::kMenuRing || k == ControlKind::kPictureRing;
}

bool IsRangeKind(ControlKind k) {
    return k == ControlKind::kNumeric || k == ControlKind::kMeter || k == ControlKind::kKnob ||
           k == ControlKind::kSlide;
}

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
    bool textual = d->kind == ControlKind::kString || d->kind == ControlKind::kTextMessage ||
                   d->kind == ControlKind::kTextBox;
    if (textual != (d->value.type == ValueType::kString) && !IsListKind(d->kind))
        return Fail(e, p.line, "type " + v + " does not fit a " + kindName);
    return true;
}

bool ApplyControlProp(const Prop& p, ControlData* d, Err* e) {
    const std::string& k = p.key;
    if (k == "label") {
        TRY(StringOf(p, &d->label, e));
        if (d->kind == ControlKind::kTextMessage)
            d->value.text = d->label;
    } else if (k == "labelpos") {
        static const std::map<std::string, LabelPos> positions = {
            {"top", LabelPos::kTop},
            {"left", LabelPos::kLeft},
            {"right", LabelPos::kRight},
            {"bottom", LabelPos::kBottom},
        };
        auto it = p.value.kind == Token::kWord ? positions.find(p.value.text) : positions.end();
        if (it == positions.end())
            return Fail(e, p.line,
                        "labelpos is top, left, right or bottom, not \"" + p.value.text + "\"");
        d->labelPos = it->second;
    } else if (k == "min" || k == "max") {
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
    bool graph = d.kind == ControlKind::kGraph || d.kind == ControlKind::kStripChart;
    d.width = graph ? 300 : 100;
    d.height = graph ? 200 : 25;
    if (IsRangeKind(d.kind)) {
        d.hasRange = true;
        d.minValue = d.kind == ControlKind::kNumeric ? -1e300 : 0.0;
        d.maxValue = d.kind == ControlKind::kNumeric ? 1e300 : 10.0;
        d.precision = 2;
    }
    if (d.kind == ControlKind::kLed || d.kind == ControlKind::kTextMessage ||
        d.kind == ControlKind::kPicture || d.kind == ControlKind::kMeter)
        d.mode = CtrlMode::kIndicator;
    std::vector<Prop> props;
    TRY(Props(l, 3, &props, e));
    // The type first: the default and the items are read in it.
    for (const Prop& p : props)
        if (p.key == "type")
            TRY(ApplyType(p, t[2].text, &d, e));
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
    if (d.hasRange && d.minValue > d.maxValue)
        return Fail(e, l.line, "min is above max");
    if (d.value.type == ValueType::kNone && def0)
        return Fail(e, def0->line, "this control kind has no value");
    if (def0) {
        Value v;
        TRY(ValueOf(def0->value, d.value.type, def0->line, "default", &v, e));
        if (IsListKind(d.kind)) {
            d.defaultValue = v;
        } else {
            if (d.hasRange && (v.number < d.minValue || v.number > d.maxValue))
                return Fail(e, def0->line, "default lies outside min..max");
            d.value = v;
            d.defaultValue = v;
        }
    } else if (!IsListKind(d.kind) && d.value.type != ValueType::kNone) {
        if (d.hasRange)
            d.value.number = std::clamp(0.0, d.minValue, d.maxValue);
        d.defaultValue = d.value;
    }
    return true;
}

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
    d.index = d.items.empty() ? -1 : 0;
    if (d.defaultValue.type != ValueType::kNone) {
        auto it = std::find_if(d.items.begin(), d.items.end(),
                               [&](const ListItem& i) { return i.value == d.defaultValue; });
        if (it == d.items.end())
            return Fail(e, c->line, "default is not among the items");
        d.index = static_cast<int>(it - d.items.begin());
    }
    if (d.index >= 0) {
        d.value = d.items[d.index].value;
        d.defaultValue = d.value;
    }
    return true;
}

}  // namespace

int ParseKey(const std::string& text) {
    int mods = 0;
    std::string rest = text;
    for (;;) {
        auto plus = rest.find('+');
        if (plus == std::string::npos || plus + 1 == rest.size())
            break;
        std::string m = rest.substr(0, plus);
        if (m == "Ctrl")
            mods |= key::kCtrl;
        else if (m == "Shift")
            mods |= key::kShift;
        else if (m == "Alt")
            mods |= key::kAlt;
        else
            return 0;
        rest = rest.substr(plus + 1);
    }
    static const std::map<std::string, int> names = {
        {"Del", key::kDelete},  {"Delete", key::kDelete}, {"Backspace", key::kBackspace},
        {"Esc", key::kEscape},  {"Tab", key::kTab},       {"Enter", key::kEnter},
        {"Up", key::kUp},       {"Down", key::kDown},     {"Left", key::kLeft},
        {"Right", key::kRight}, {"Ins", key::kInsert},    {"Home", key::kHome},
        {"End", key::kEnd},     {"PgUp", key::kPageUp},   {"PgDn", key::kPageDown},
        {"Space", ' '},
    };
    auto it = names.find(rest);
    if (it != names.end())
        return mods | it->second;
    if (rest.size() >= 2 && rest[0] == 'F') {
        long long n;
        if (ToInt(rest.substr(1), &n) && n >= 1 && n <= 12)
            return mods | (key::kF1 + static_cast<int>(n - 1) * 0x100);
        return 0;
    }
    if (rest.size() == 1 && std::isgraph(static_cast<unsigned char>(rest[0])))
        return mods | std::toupper(static_cast<unsigned char>(rest[0]));
    return 0;
}

const PanelDef* File::FindPanel(int resourceId) const {
    for (const auto& p : panels)
        if (p.resourceId == resourceId)
            return &p;
    return nullptr;
}

const MenuBarDef* File::FindBar(const std::string& name) const {
    for (const auto& b : bars)
        if (b.name == name)
            return &b;
    return nullptr;
}

namespace {

// A part's name: a plain file name beside the resource, so a part can neither leave
// the resource's folder nor name a header the generator could not write.
bool IsPartName(const std::string& name) {
    const std::string ext = ".uir";
    if (name.size() <= ext.size() || name.compare(name.size() - ext.size(), ext.size(), ext) != 0)
        return false;
    return std::all_of(
        name.begin(), name.end() - static_cast<std::ptrdiff_t>(ext.size()),
        [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-'; });
}

// "<folder of the resource>/<part>", as messages name the part.
std::string PartSource(const std::string& fileName, const std::string& part) {
    const auto slash = fileName.find_last_of('/');
    return slash == std::string::npos ? part : fileName.substr(0, slash + 1) + part;
}

struct Parser {
    const std::vector<Line>& lines;
    std::size_t pos = 0;
    File* file;
    Err* e;
    int source = 0;
    // Set for the resource itself; parts include nothing further.
    const ReadPart* readPart = nullptr;

    bool PanelProp(const Prop& pr, PanelDef* p) {
        const std::string& k = pr.key;
        if (k == "title")
            return StringOf(pr, &p->title, e);
        if (k == "top" || k == "left") {
            int* target = k == "top" ? &p->top : &p->left;
            if (pr.value.kind == Token::kWord && pr.value.text == "center") {
                *target = kAutoCenter;
                return true;
            }
            return IntOf(pr, target, e);
        }
        if (k == "height")
            return IntOf(pr, &p->height, e);
        if (k == "width")
            return IntOf(pr, &p->width, e);
        if (k == "callback") {
            p->callbackLine = pr.line;
            return NameOf(pr, &p->callbackName, e);
        }
        if (k == "menubar") {
            p->menuBarLine = pr.line;
            return NameOf(pr, &p->menuBarName, e);
        }
        if (k == "movable")
            return BoolOf(pr, &p->movable, e);
        if (k == "sizable")
            return BoolOf(pr, &p->sizable, e);
        if (k == "titlebar")
            return BoolOf(pr, &p->titleBarVisible, e);
        if (k == "dimmed")
            return BoolOf(pr, &p->dimmed, e);
        if (IsNumberedAttr(pr))
            return NumberedAttr(pr, &p->extra, e);
        return Fail(e, pr.line, "unknown panel property \"" + k + "\"");
    }

    bool ParsePanel(const Line& head) {
        const auto& t = head.tokens;
        if (t.size() < 2 || t[1].kind != Token::kWord || !IsIdentifier(t[1].text))
            return Fail(e, head.line, "expected: panel <CONSTANT> [property=value ...]");
        PanelDef p;
        p.source = source;
        p.line = head.line;
        p.name = t[1].text;
        std::vector<Prop> props;
        TRY(Props(head, 2, &props, e));
        for (const Prop& pr : props)
            TRY(PanelProp(pr, &p));
        if (p.height <= 0 || p.width <= 0)
            return Fail(e, head.line, "panel height and width must be above 0");
        std::set<std::string> names;
        ControlDef* current = nullptr;
        for (;;) {
            if (pos >= lines.size())
                return Fail(e, head.line, "panel " + p.name + " has no \"end\"");
            const Line& l = lines[pos++];
            const std::string& kw = l.tokens[0].text;
            if (l.tokens[0].kind != Token::kWord)
                return Fail(e, l.line, "expected a keyword");
            if (kw == "end") {
                if (l.tokens.size() != 1)
                    return Fail(e, l.line, "\"end\" stands alone");
                TRY(FinishControl(current, e));
                break;
            }
            if (kw == "control") {
                TRY(FinishControl(current, e));
                ControlDef c;
                TRY(ParseControl(l, &c, e));
                if (!names.insert(c.data.name).second)
                    return Fail(e, l.line,
                                "control " + c.data.name + " appears twice in " + p.name);
                p.controls.push_back(std::move(c));
                current = &p.controls.back();
            } else if (kw == "item") {
                TRY(ParseItem(l, current, e));
            } else {
                return Fail(e, l.line, "unknown keyword \"" + kw + "\" in panel " + p.name);
            }
        }
        file->panels.push_back(std::move(p));
        return true;
    }

    bool ItemProps(const Line& l, MenuEntry* entry) {
        std::vector<Prop> props;
        TRY(Props(l, 3, &props, e));
        for (const Prop& pr : props) {
            if (pr.key == "shortcut")
                TRY(KeyOf(pr, &entry->shortcut, e));
            else if (pr.key == "callback")
                TRY(NameOf(pr, &entry->callbackName, e));
            else if (pr.key == "checked")
                TRY(BoolOf(pr, &entry->checked, e));
            else if (pr.key == "dimmed")
                TRY(BoolOf(pr, &entry->dimmed, e));
            else
                return Fail(e, pr.line, "unknown menu property \"" + pr.key + "\"");
        }
        return true;
    }

    // Entries of one menu or submenu until its "end".
    bool ParseEntries(MenuBarDef& bar, int parent, const std::string& prefix, int headLine,
                      std::set<std::string>& names, int& nextId) {
        for (;;) {
            if (pos >= lines.size())
                return Fail(e, headLine, "menu has no \"end\"");
            const Line& l = lines[pos++];
            const auto& t = l.tokens;
            const std::string& kw = t[0].text;
            if (t[0].kind != Token::kWord)
                return Fail(e, l.line, "expected a keyword");
            if (kw == "end") {
                if (t.size() != 1)
                    return Fail(e, l.line, "\"end\" stands alone");
                return true;
            }
            MenuEntryDef d;
            d.line = l.line;
            d.entry.parent = parent;
            if (kw == "separator") {
                d.entry.kind = MenuEntryKind::kSeparator;
                if (t.size() > 2)
                    return Fail(e, l.line, "expected: separator [NAME]");
                if (t.size() == 2) {
                    if (t[1].kind != Token::kWord || !IsIdentifier(t[1].text))
                        return Fail(e, l.line, "separator name must be a name");
                    d.entry.name = prefix + t[1].text;
                }
                d.entry.id = nextId++;
                if (!d.entry.name.empty() && !names.insert(d.entry.name).second)
                    return Fail(e, l.line, "menu entry " + d.entry.name + " appears twice");
                bar.entries.push_back(d);
                continue;
            }
            if (kw != "item" && kw != "submenu")
                return Fail(e, l.line, "unknown keyword \"" + kw + "\" in a menu");
            if (t.size() < 3 || t[1].kind != Token::kWord || !IsIdentifier(t[1].text) ||
                t[2].kind != Token::kString)
                return Fail(e, l.line, "expected: " + kw + " <NAME> \"<label>\" [property ...]");
            d.entry.kind = MenuEntryKind::kItem;
            d.entry.name = prefix + t[1].text;
            d.entry.label = t[2].text;
            TRY(ItemProps(l, &d.entry));
            d.entry.id = nextId++;
            if (!names.insert(d.entry.name).second)
                return Fail(e, l.line, "menu entry " + d.entry.name + " appears twice");
            std::size_t at = bar.entries.size();
            bar.entries.push_back(d);
            if (kw == "submenu") {
                if (!d.entry.callbackName.empty() || d.entry.shortcut)
                    return Fail(e, l.line,
                                "an item that opens a submenu has no callback or shortcut");
                MenuEntryDef sub;
                sub.line = l.line;
                sub.entry.kind = MenuEntryKind::kSubmenu;
                sub.entry.parent = d.entry.id;
                sub.entry.id = nextId++;
                sub.entry.name = d.entry.name + "_SUBMENU";
                bar.entries[at].entry.submenu = sub.entry.id;
                bar.entries.push_back(sub);
                TRY(ParseEntries(bar, sub.entry.id, d.entry.name + "_", l.line, names, nextId));
            }
        }
    }

    bool ParseMenuBar(const Line& head) {
        const auto& t = head.tokens;
        if (t.size() != 2 || t[1].kind != Token::kWord || !IsIdentifier(t[1].text))
            return Fail(e, head.line, "expected: menubar <CONSTANT>");
        MenuBarDef bar;
        bar.source = source;
        bar.line = head.line;
        bar.name = t[1].text;
        std::set<std::string> names;
        int nextId = 2;
        for (;;) {
            if (pos >= lines.size())
                return Fail(e, head.line, "menubar " + bar.name + " has no \"end\"");
            const Line& l = lines[pos++];
            const auto& lt = l.tokens;
            if (lt[0].kind == Token::kWord && lt[0].text == "end") {
                if (lt.size() != 1)
                    return Fail(e, l.line, "\"end\" stands alone");
                break;
            }
            if (lt[0].kind != Token::kWord || lt[0].text != "menu" || lt.size() < 3 ||
                lt[1].kind != Token::kWord || !IsIdentifier(lt[1].text) ||
                lt[2].kind != Token::kString)
                return Fail(e, l.line, "expected: menu <NAME> \"<label>\" [dimmed]");
            MenuEntryDef m;
            m.line = l.line;
            m.entry.kind = MenuEntryKind::kMenu;
            m.entry.name = lt[1].text;
            m.entry.label = lt[2].text;
            std::vector<Prop> props;
            TRY(Props(l, 3, &props, e));
            for (const Prop& pr : props) {
                if (pr.key == "dimmed")
                    TRY(BoolOf(pr, &m.entry.dimmed, e));
                else
                    return Fail(e, pr.line, "unknown menu property \"" + pr.key + "\"");
            }
            m.entry.id = nextId++;
            if (!names.insert(m.entry.name).second)
                return Fail(e, l.line, "menu " + m.entry.name + " appears twice");
            bar.entries.push_back(m);
            TRY(ParseEntries(bar, m.entry.id, m.entry.name + "_", l.line, names, nextId));
        }
        file->bars.push_back(std::move(bar));
        return true;
    }

    // include "<part>.uir": the part's panels and menu bars join the resource here.
    bool Include(const Line& l) {
        const auto& t = l.tokens;
        if (t.size() != 2 || t[1].kind != Token::kString)
            return Fail(e, l.line, "expected: include \"<part>.uir\"");
        const std::string& name = t[1].text;
        if (!readPart)
            return Fail(e, l.line,
                        source == 0 ? "cannot read included parts here"
                                    : "a part cannot include further parts");
        if (!IsPartName(name))
            return Fail(e, l.line,
                        "part \"" + name +
                            "\" must be a file name of letters, digits, '_' or '-' ending in .uir");
        if (std::find(file->parts.begin(), file->parts.end(), name) != file->parts.end())
            return Fail(e, l.line, "part " + name + " is included twice");
        std::string text, why;
        if (!(*readPart)(name, &text, &why))
            return Fail(e, l.line, why + " the included part " + name);
        file->parts.push_back(name);
        file->sources.push_back(PartSource(file->sources[0], name));
        std::vector<Line> partLines;
        e->source = static_cast<int>(file->sources.size() - 1);
        TRY(Tokenise(text, &partLines, e));
        Parser part{partLines, 0, file, e, e->source, nullptr};
        TRY(part.Run());
        e->source = source;
        return true;
    }

    bool Run() {
        while (pos < lines.size()) {
            const Line& l = lines[pos++];
            const Token& kw = l.tokens[0];
            if (kw.kind == Token::kWord && kw.text == "panel")
                TRY(ParsePanel(l));
            else if (kw.kind == Token::kWord && kw.text == "menubar")
                TRY(ParseMenuBar(l));
            else if (kw.kind == Token::kWord && kw.text == "include")
                TRY(Include(l));
            else
                return Fail(
                    e, l.line,
                    "expected \"panel\", \"menubar\" or \"include\", found \"" + kw.text + "\"");
        }
        return true;
    }
};

// Resource ids follow the alphabetical order of the constants, from 1.
template <class Def>
bool NumberByName(std::vector<Def>& defs, const char* what, Err* e) {
    std::vector<Def*> sorted;
    for (auto& d : defs)
        sorted.push_back(&d);
    std::sort(sorted.begin(), sorted.end(), [](Def* a, Def* b) { return a->name < b->name; });
    for (std::size_t i = 0; i < sorted.size(); ++i) {
        if (i > 0 && sorted[i]->name == sorted[i - 1]->name) {
            // Of the two, the one in the later file (the resource, then its parts in
            // include order), else the later line, is the one that repeats.
            const Def* later = std::max(sorted[i], sorted[i - 1], [](const Def* a, const Def* b) {
                return std::pair(a->source, a->line) < std::pair(b->source, b->line);
            });
            e->source = later->source;
            return Fail(e, later->line,
                        std::string(what) + " " + sorted[i]->name + " appears twice");
        }
        sorted[i]->resourceId = static_cast<int>(i + 1);
    }
    return true;
}

// Every generated constant must be unique; every menu bar a panel names must exist.
bool CheckConstants(const File& f, Err* e) {
    std::set<std::string> constants;
    auto add = [&](const std::string& name, int source, int line) {
        if (constants.insert(name).second)
            return true;
        e->source = source;
        return Fail(e, line, "constant " + name + " used twice");
    };
    for (const auto& b : f.bars) {
        TRY(add(b.name, b.source, b.line));
        for (const auto& d : b.entries)
            if (!d.entry.name.empty())
                TRY(add(b.name + "_" + d.entry.name, b.source, d.line));
    }
    for (const auto& p : f.panels) {
        TRY(add(p.name, p.source, p.line));
        for (const auto& c : p.controls)
            TRY(add(p.name + "_" + c.data.name, p.source, c.line));
        if (!p.menuBarName.empty() && !f.FindBar(p.menuBarName)) {
            e->source = p.source;
            return Fail(e, p.menuBarLine, "menubar " + p.menuBarName + " is not defined");
        }
    }
    return true;
}

bool ParseAll(const std::string& text, const ReadPart& readPart, File* f, Err* e) {
    std::vector<Line> lines;
    TRY(Tokenise(text, &lines, e));
    Parser p{lines, 0, f, e, 0, readPart ? &readPart : nullptr};
    TRY(p.Run());
    TRY(NumberByName(f->panels, "panel", e));
    TRY(NumberByName(f->bars, "menubar", e));
    return CheckConstants(*f, e);
}

}  // namespace

bool Parse(const std::string& text, const std::string& fileName, File* out, std::string* error,
           const ReadPart& readPart) {
    File f;
    f.sources.push_back(fileName);
    Err e;
    if (!ParseAll(text, readPart, &f, &e)) {
        if (error)
            *error = f.sources[e.source] + ":" + std::to_string(e.line) + ": " + e.message;
        return false;
    }
    *out = std::move(f);
    return true;
}

namespace {

// The whole file; false with "cannot open" or "cannot read" in *why.
bool ReadText(const std::string& path, std::string* text, std::string* why) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        *why = "cannot open";
        return false;
    }
    std::ostringstream ss;
    ss << in.rdbuf();
    if (in.bad()) {
        *why = "cannot read";
        return false;
    }
    *text = ss.str();
    return true;
}

}  // namespace

bool ParseFile(const std::string& path, const std::string& fileName, File* out,
               std::string* error) {
    std::string text, why;
    if (!ReadText(path, &text, &why)) {
        if (error)
            *error = fileName + ": " + why + " the resource file";
        return false;
    }
    const std::string folder = PartSource(path, "");
    const ReadPart readPart = [&folder](const std::string& name, std::string* partText,
                                        std::string* partWhy) {
        return ReadText(folder + name, partText, partWhy);
    };
    return Parse(text, fileName, out, error, readPart);
}

}  // namespace ui::res
