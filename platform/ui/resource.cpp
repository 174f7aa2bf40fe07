// Parser of the resource text format (see README.md).
#include "platform/ui/resource.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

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

class Failure {
  public:
    std::string message;
    int line = 0;
};

[[noreturn]] void Fail(int line, const std::string& message) {
    Failure f;
    f.line = line;
    f.message = message;
    throw f;
}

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

// Splits the text into logical lines (a trailing backslash continues a line).
std::vector<Line> Tokenise(const std::string& text) {
    std::vector<Line> lines;
    Line cur;
    int line = 1;
    std::size_t i = 0, n = text.size();
    auto flush = [&] {
        if (!cur.tokens.empty())
            lines.push_back(std::move(cur));
        cur = Line{};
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
            // continuation: skip to after the newline without ending the line
            while (i < n && text[i] != '\n')
                ++i;
            ++i;
            ++line;
        } else if (c == '=') {
            if (cur.tokens.empty())
                cur.line = line;
            cur.tokens.push_back({Token::kEq, "=", line});
            ++i;
        } else if (c == '"' || c == '\'') {
            if (cur.tokens.empty())
                cur.line = line;
            char quote = c;
            int start = line;
            std::string s;
            ++i;
            for (;;) {
                if (i >= n || text[i] == '\n')
                    Fail(start, "unterminated quoted text");
                char d = text[i++];
                if (d == quote)
                    break;
                if (d == '\\') {
                    if (i >= n)
                        Fail(start, "unterminated quoted text");
                    char e = text[i++];
                    switch (e) {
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
                            Fail(line, std::string("unknown escape \\") + e);
                    }
                } else {
                    s += d;
                }
            }
            if (quote == '\'' && s.size() != 1)
                Fail(start, "a character literal holds one byte");
            if (!ValidUtf8(s))
                Fail(start, "text is not UTF-8 (save the resource file as UTF-8)");
            cur.tokens.push_back({quote == '"' ? Token::kString : Token::kChar, s, start});
        } else if (WordChar(c)) {
            if (cur.tokens.empty())
                cur.line = line;
            std::size_t j = i;
            while (j < n && WordChar(text[j]))
                ++j;
            cur.tokens.push_back({Token::kWord, text.substr(i, j - i), line});
            i = j;
        } else {
            Fail(line, std::string("unexpected character '") + c + "'");
        }
    }
    flush();
    return lines;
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

bool ToDouble(const std::string& s, double* out) {
    if (s.empty())
        return false;
    errno = 0;
    char* end = nullptr;
    double v = std::strtod(s.c_str(), &end);
    if (errno || *end || !std::isfinite(v))
        return false;
    *out = v;
    return true;
}

struct Prop {
    std::string key;
    Token value;  // kWord "1" for bare flags
    int line = 0;
};

// Splits "keyword args... key=value flag ..." after `positional` leading tokens.
std::vector<Prop> Props(const Line& l, std::size_t from) {
    std::vector<Prop> props;
    const auto& t = l.tokens;
    for (std::size_t i = from; i < t.size(); ++i) {
        if (t[i].kind != Token::kWord || !IsIdentifier(t[i].text))
            Fail(t[i].line, "expected a property name, found \"" + t[i].text + "\"");
        Prop p;
        p.key = t[i].text;
        p.line = t[i].line;
        if (i + 1 < t.size() && t[i + 1].kind == Token::kEq) {
            if (i + 2 >= t.size() || t[i + 2].kind == Token::kEq)
                Fail(t[i].line, "property " + p.key + " has no value");
            p.value = t[i + 2];
            i += 2;
        } else {
            p.value = {Token::kWord, "1", t[i].line};
        }
        props.push_back(p);
    }
    return props;
}

int IntOf(const Prop& p) {
    long long v;
    if (p.value.kind != Token::kWord || !ToInt(p.value.text, &v) || v < -2147483647 ||
        v > 2147483647)
        Fail(p.line, "property " + p.key + " needs a whole number");
    return static_cast<int>(v);
}

double DoubleOf(const Prop& p) {
    double v;
    if (p.value.kind != Token::kWord || !ToDouble(p.value.text, &v))
        Fail(p.line, "property " + p.key + " needs a number");
    return v;
}

bool BoolOf(const Prop& p) {
    int v = IntOf(p);
    if (v != 0 && v != 1)
        Fail(p.line, "property " + p.key + " is 0 or 1");
    return v != 0;
}

std::string StringOf(const Prop& p) {
    if (p.value.kind != Token::kString)
        Fail(p.line, "property " + p.key + " needs quoted text");
    return p.value.text;
}

std::string NameOf(const Prop& p) {
    if (p.value.kind != Token::kWord || !IsIdentifier(p.value.text))
        Fail(p.line, "property " + p.key + " needs a name");
    return p.value.text;
}

int ColorOf(const Prop& p) {
    int v = IntOf(p);
    if (v < 0 || v > 0x1000000)
        Fail(p.line, "property " + p.key + " needs a colour 0xRRGGBB");
    return v;
}

int KeyOf(const Prop& p) {
    if (p.value.kind != Token::kWord)
        Fail(p.line, "property " + p.key + " needs a key");
    int k = ParseKey(p.value.text);
    if (!k)
        Fail(p.line, "unknown key \"" + p.value.text + "\"");
    return k;
}

// Numbered attributes: a618=1, a1090=1.
bool NumberedAttr(const Prop& p, std::map<int, AttrValue>* extra) {
    if (p.key.size() < 2 || p.key[0] != 'a' ||
        !std::all_of(p.key.begin() + 1, p.key.end(),
                     [](char c) { return std::isdigit(static_cast<unsigned char>(c)); }))
        return false;
    int id = std::atoi(p.key.c_str() + 1);
    if (p.value.kind == Token::kString) {
        (*extra)[id] = p.value.text;
    } else {
        long long i;
        double d;
        if (p.value.kind == Token::kWord && ToInt(p.value.text, &i))
            (*extra)[id] = static_cast<int>(i);
        else if (p.value.kind == Token::kWord && ToDouble(p.value.text, &d))
            (*extra)[id] = d;
        else
            Fail(p.line, "attribute " + p.key + " needs a number or quoted text");
    }
    return true;
}

Value ValueOf(const Token& t, ValueType type, int line, const std::string& what) {
    switch (type) {
        case ValueType::kInt: {
            long long v;
            if (t.kind == Token::kChar)
                return Value::Int(static_cast<unsigned char>(t.text[0]));
            if (t.kind != Token::kWord || !ToInt(t.text, &v))
                Fail(line, what + " needs a whole number");
            return Value::Int(static_cast<int>(v));
        }
        case ValueType::kDouble: {
            double v;
            if (t.kind != Token::kWord || !ToDouble(t.text, &v))
                Fail(line, what + " needs a number");
            return Value::Double(v);
        }
        case ValueType::kChar: {
            long long v;
            if (t.kind == Token::kChar)
                return Value::Char(t.text[0]);
            if (t.kind == Token::kWord && ToInt(t.text, &v) && v >= 0 && v <= 255)
                return Value::Char(static_cast<char>(v));
            Fail(line, what + " needs a character like 'a'");
        }
        case ValueType::kString:
            if (t.kind != Token::kString)
                Fail(line, what + " needs quoted text");
            return Value::String(t.text);
        case ValueType::kNone:
            break;
    }
    Fail(line, what + ": this control has no value");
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

ValueType KindValueType(ControlKind kind) {
    switch (kind) {
        case ControlKind::kNumeric:
        case ControlKind::kMeter:
        case ControlKind::kKnob:
        case ControlKind::kSlide:
            return ValueType::kDouble;
        case ControlKind::kPictureToggle:
        case ControlKind::kToggleButton:
        case ControlKind::kBinarySwitch:
        case ControlKind::kCheckBox:
        case ControlKind::kLed:
        case ControlKind::kRing:
        case ControlKind::kMenuRing:
        case ControlKind::kPictureRing:
            return ValueType::kInt;
        case ControlKind::kString:
        case ControlKind::kTextMessage:
        case ControlKind::kTextBox:
            return ValueType::kString;
        default:
            return ValueType::kNone;
    }
}

bool IsListKind(ControlKind k) {
    return k == ControlKind::kRing || k == ControlKind::kMenuRing || k == ControlKind::kPictureRing;
}

bool IsRangeKind(ControlKind k) {
    return k == ControlKind::kNumeric || k == ControlKind::kMeter || k == ControlKind::kKnob ||
           k == ControlKind::kSlide;
}

ControlDef ParseControl(const Line& l) {
    const auto& t = l.tokens;
    if (t.size() < 3 || t[1].kind != Token::kWord || !IsIdentifier(t[1].text) ||
        t[2].kind != Token::kWord)
        Fail(l.line, "expected: control <NAME> <kind> [property=value ...]");
    auto kind = Kinds().find(t[2].text);
    if (kind == Kinds().end())
        Fail(t[2].line, "unknown control kind \"" + t[2].text + "\"");
    ControlDef def;
    def.line = l.line;
    ControlData& d = def.data;
    d.name = t[1].text;
    d.kind = kind->second;
    d.value.type = KindValueType(d.kind);
    d.mode = CtrlMode::kHot;
    d.width = d.kind == ControlKind::kGraph || d.kind == ControlKind::kStripChart ? 300 : 100;
    d.height = d.kind == ControlKind::kGraph || d.kind == ControlKind::kStripChart ? 200 : 25;
    if (IsRangeKind(d.kind)) {
        d.hasRange = true;
        d.minValue = d.kind == ControlKind::kNumeric ? -1e300 : 0.0;
        d.maxValue = d.kind == ControlKind::kNumeric ? 1e300 : 10.0;
        d.precision = 2;
    }
    if (d.kind == ControlKind::kLed || d.kind == ControlKind::kTextMessage ||
        d.kind == ControlKind::kPicture || d.kind == ControlKind::kMeter)
        d.mode = CtrlMode::kIndicator;
    auto props = Props(l, 3);
    for (const Prop& p : props)
        if (p.key == "type") {
            std::string v = p.value.text;
            if (d.value.type == ValueType::kNone)
                Fail(p.line, "this control kind has no value");
            if (v == "int")
                d.value.type = ValueType::kInt;
            else if (v == "double")
                d.value.type = ValueType::kDouble;
            else if (v == "char")
                d.value.type = ValueType::kChar;
            else if (v == "string")
                d.value.type = ValueType::kString;
            else
                Fail(p.line, "type is int, double, char or string");
            bool textual = d.kind == ControlKind::kString || d.kind == ControlKind::kTextMessage ||
                           d.kind == ControlKind::kTextBox;
            if (textual != (d.value.type == ValueType::kString) && !IsListKind(d.kind))
                Fail(p.line, "type " + v + " does not fit a " + t[2].text);
        }
    const Prop* def0 = nullptr;
    for (const Prop& p : props) {
        const std::string& k = p.key;
        if (k == "type")
            continue;
        if (k == "label") {
            d.label = StringOf(p);
            if (d.kind == ControlKind::kTextMessage)
                d.value.text = d.label;
        } else if (k == "default")
            def0 = &p;
        else if (k == "min" || k == "max") {
            if (!IsRangeKind(d.kind))
                Fail(p.line, k + " applies to numerics, knobs, meters and slides");
            (k == "min" ? d.minValue : d.maxValue) = DoubleOf(p);
        } else if (k == "step")
            d.increment = DoubleOf(p);
        else if (k == "precision") {
            d.precision = IntOf(p);
            if (d.precision < 0 || d.precision > 15)
                Fail(p.line, "precision is 0..15");
        } else if (k == "mode") {
            const std::string& v = p.value.text;
            if (v == "hot")
                d.mode = CtrlMode::kHot;
            else if (v == "normal")
                d.mode = CtrlMode::kNormal;
            else if (v == "indicator")
                d.mode = CtrlMode::kIndicator;
            else
                Fail(p.line, "mode is hot, normal or indicator");
        } else if (k == "top")
            d.top = IntOf(p);
        else if (k == "left")
            d.left = IntOf(p);
        else if (k == "width")
            d.width = IntOf(p);
        else if (k == "height")
            d.height = IntOf(p);
        else if (k == "callback")
            d.callbackName = NameOf(p);
        else if (k == "oncolor")
            d.onColor = ColorOf(p);
        else if (k == "offcolor")
            d.offColor = ColorOf(p);
        else if (k == "textbg")
            d.textBgColor = ColorOf(p);
        else if (k == "maxlen") {
            d.maxLength = IntOf(p);
            if (d.maxLength < 0)
                Fail(p.line, "maxlen is 0 or more");
        } else if (k == "shortcut")
            d.shortcut = KeyOf(p);
        else if (k == "ontext")
            d.onText = StringOf(p);
        else if (k == "offtext")
            d.offText = StringOf(p);
        else if (k == "image")
            d.imageFile = StringOf(p);
        else if (k == "arrows")
            d.ringArrows = BoolOf(p);
        else if (k == "interval") {
            if (d.kind != ControlKind::kTimer)
                Fail(p.line, "interval applies to timers");
            d.interval = DoubleOf(p);
            if (!(d.interval > 0))
                Fail(p.line, "interval must be above 0");
        } else if (k == "enabled") {
            if (d.kind != ControlKind::kTimer)
                Fail(p.line, "enabled applies to timers");
            d.enabled = BoolOf(p);
        } else if (k == "dimmed")
            d.dimmed = BoolOf(p);
        else if (k == "visible")
            d.visible = BoolOf(p);
        else if (!NumberedAttr(p, &d.extra))
            Fail(p.line, "unknown control property \"" + k + "\"");
    }
    if (d.hasRange && d.minValue > d.maxValue)
        Fail(l.line, "min is above max");
    if (d.value.type == ValueType::kNone && def0)
        Fail(def0->line, "this control kind has no value");
    if (def0) {
        if (IsListKind(d.kind)) {
            d.defaultValue = ValueOf(def0->value, d.value.type, def0->line, "default");
        } else {
            d.value = ValueOf(def0->value, d.value.type, def0->line, "default");
            if (d.hasRange && (d.value.number < d.minValue || d.value.number > d.maxValue))
                Fail(def0->line, "default lies outside min..max");
            d.defaultValue = d.value;
        }
    } else if (!IsListKind(d.kind) && d.value.type != ValueType::kNone) {
        if (d.hasRange)
            d.value.number = std::clamp(0.0, d.minValue, d.maxValue);
        d.defaultValue = d.value;
    }
    return def;
}

void ParseItem(const Line& l, ControlDef* c) {
    const auto& t = l.tokens;
    if (!c)
        Fail(l.line, "item outside a control");
    if (!IsListKind(c->data.kind))
        Fail(l.line, "items belong to rings");
    if (t.size() != 3 || t[1].kind != Token::kString)
        Fail(l.line, "expected: item \"<label>\" <value>");
    c->data.items.push_back({t[1].text, ValueOf(t[2], c->data.value.type, l.line, "item value")});
}

// Finishes a ring: the current item is the default's, else the first.
void FinishControl(ControlDef* c) {
    if (!c || !IsListKind(c->data.kind))
        return;
    ControlData& d = c->data;
    d.index = d.items.empty() ? -1 : 0;
    if (d.defaultValue.type != ValueType::kNone) {
        auto it = std::find_if(d.items.begin(), d.items.end(),
                               [&](const ListItem& i) { return i.value == d.defaultValue; });
        if (it == d.items.end())
            Fail(c->line, "default is not among the items");
        d.index = static_cast<int>(it - d.items.begin());
    }
    if (d.index >= 0) {
        d.value = d.items[d.index].value;
        d.defaultValue = d.value;
    }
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

struct Parser {
    const std::vector<Line>& lines;
    std::size_t pos = 0;
    File* file;

    void ParsePanel(const Line& head) {
        const auto& t = head.tokens;
        if (t.size() < 2 || t[1].kind != Token::kWord || !IsIdentifier(t[1].text))
            Fail(head.line, "expected: panel <CONSTANT> [property=value ...]");
        PanelDef p;
        p.line = head.line;
        p.name = t[1].text;
        for (const Prop& pr : Props(head, 2)) {
            const std::string& k = pr.key;
            if (k == "title")
                p.title = StringOf(pr);
            else if (k == "top")
                p.top = pr.value.text == "center" ? kAutoCenter : IntOf(pr);
            else if (k == "left")
                p.left = pr.value.text == "center" ? kAutoCenter : IntOf(pr);
            else if (k == "height")
                p.height = IntOf(pr);
            else if (k == "width")
                p.width = IntOf(pr);
            else if (k == "callback") {
                p.callbackName = NameOf(pr);
                p.callbackLine = pr.line;
            } else if (k == "menubar") {
                p.menuBarName = NameOf(pr);
                p.menuBarLine = pr.line;
            } else if (k == "movable")
                p.movable = BoolOf(pr);
            else if (k == "sizable")
                p.sizable = BoolOf(pr);
            else if (k == "titlebar")
                p.titleBarVisible = BoolOf(pr);
            else if (k == "dimmed")
                p.dimmed = BoolOf(pr);
            else if (!NumberedAttr(pr, &p.extra))
                Fail(pr.line, "unknown panel property \"" + k + "\"");
        }
        if (p.height <= 0 || p.width <= 0)
            Fail(head.line, "panel height and width must be above 0");
        ControlDef* current = nullptr;
        std::set<std::string> names;
        for (;;) {
            if (pos >= lines.size())
                Fail(head.line, "panel " + p.name + " has no \"end\"");
            const Line& l = lines[pos++];
            const std::string& kw = l.tokens[0].text;
            if (l.tokens[0].kind != Token::kWord)
                Fail(l.line, "expected a keyword");
            if (kw == "end") {
                if (l.tokens.size() != 1)
                    Fail(l.line, "\"end\" stands alone");
                FinishControl(current);
                break;
            } else if (kw == "control") {
                FinishControl(current);
                p.controls.push_back(ParseControl(l));
                current = &p.controls.back();
                if (!names.insert(current->data.name).second)
                    Fail(l.line, "control " + current->data.name + " appears twice in " + p.name);
            } else if (kw == "item") {
                ParseItem(l, current);
            } else {
                Fail(l.line, "unknown keyword \"" + kw + "\" in panel " + p.name);
            }
        }
        file->panels.push_back(std::move(p));
    }

    // Entries of one menu or submenu until its "end".
    void ParseEntries(MenuBarDef& bar, int parent, const std::string& prefix, int headLine,
                      std::set<std::string>& names, int& nextId) {
        int separators = 0;
        for (;;) {
            if (pos >= lines.size())
                Fail(headLine, "menu has no \"end\"");
            const Line& l = lines[pos++];
            const auto& t = l.tokens;
            const std::string& kw = t[0].text;
            if (t[0].kind != Token::kWord)
                Fail(l.line, "expected a keyword");
            if (kw == "end") {
                if (t.size() != 1)
                    Fail(l.line, "\"end\" stands alone");
                return;
            }
            MenuEntryDef e;
            e.line = l.line;
            e.entry.parent = parent;
            if (kw == "separator") {
                e.entry.kind = MenuEntryKind::kSeparator;
                ++separators;
                if (t.size() > 2)
                    Fail(l.line, "expected: separator [NAME]");
                if (t.size() == 2) {
                    if (!IsIdentifier(t[1].text))
                        Fail(l.line, "separator name must be a name");
                    e.entry.name = prefix + t[1].text;
                }
                e.entry.id = nextId++;
                if (!e.entry.name.empty() && !names.insert(e.entry.name).second)
                    Fail(l.line, "menu entry " + e.entry.name + " appears twice");
                bar.entries.push_back(e);
                continue;
            }
            if (kw != "item" && kw != "submenu")
                Fail(l.line, "unknown keyword \"" + kw + "\" in a menu");
            if (t.size() < 3 || !IsIdentifier(t[1].text) || t[2].kind != Token::kString)
                Fail(l.line, "expected: " + kw + " <NAME> \"<label>\" [property ...]");
            e.entry.kind = MenuEntryKind::kItem;
            e.entry.name = prefix + t[1].text;
            e.entry.label = t[2].text;
            for (const Prop& pr : Props(l, 3)) {
                if (pr.key == "shortcut")
                    e.entry.shortcut = KeyOf(pr);
                else if (pr.key == "callback")
                    e.entry.callbackName = NameOf(pr);
                else if (pr.key == "checked")
                    e.entry.checked = BoolOf(pr);
                else if (pr.key == "dimmed")
                    e.entry.dimmed = BoolOf(pr);
                else
                    Fail(pr.line, "unknown menu property \"" + pr.key + "\"");
            }
            e.entry.id = nextId++;
            if (!names.insert(e.entry.name).second)
                Fail(l.line, "menu entry " + e.entry.name + " appears twice");
            std::size_t at = bar.entries.size();
            bar.entries.push_back(e);
            if (kw == "submenu") {
                if (!e.entry.callbackName.empty() || e.entry.shortcut)
                    Fail(l.line, "an item that opens a submenu has no callback or shortcut");
                MenuEntryDef sub;
                sub.line = l.line;
                sub.entry.kind = MenuEntryKind::kSubmenu;
                sub.entry.parent = e.entry.id;
                sub.entry.id = nextId++;
                sub.entry.name = e.entry.name + "_SUBMENU";
                bar.entries[at].entry.submenu = sub.entry.id;
                bar.entries.push_back(sub);
                ParseEntries(bar, sub.entry.id, e.entry.name + "_", l.line, names, nextId);
            }
        }
        (void)separators;
    }

    void ParseMenuBar(const Line& head) {
        const auto& t = head.tokens;
        if (t.size() != 2 || !IsIdentifier(t[1].text))
            Fail(head.line, "expected: menubar <CONSTANT>");
        MenuBarDef bar;
        bar.line = head.line;
        bar.name = t[1].text;
        std::set<std::string> names;
        int nextId = 2;
        for (;;) {
            if (pos >= lines.size())
                Fail(head.line, "menubar " + bar.name + " has no \"end\"");
            const Line& l = lines[pos++];
            const auto& lt = l.tokens;
            if (lt[0].text == "end" && lt[0].kind == Token::kWord) {
                if (lt.size() != 1)
                    Fail(l.line, "\"end\" stands alone");
                break;
            }
            if (lt[0].text != "menu" || lt.size() < 3 || !IsIdentifier(lt[1].text) ||
                lt[2].kind != Token::kString)
                Fail(l.line, "expected: menu <NAME> \"<label>\" [dimmed]");
            MenuEntryDef m;
            m.line = l.line;
            m.entry.kind = MenuEntryKind::kMenu;
            m.entry.name = lt[1].text;
            m.entry.label = lt[2].text;
            for (const Prop& pr : Props(l, 3)) {
                if (pr.key == "dimmed")
                    m.entry.dimmed = BoolOf(pr);
                else
                    Fail(pr.line, "unknown menu property \"" + pr.key + "\"");
            }
            m.entry.id = nextId++;
            if (!names.insert(m.entry.name).second)
                Fail(l.line, "menu " + m.entry.name + " appears twice");
            bar.entries.push_back(m);
            ParseEntries(bar, m.entry.id, m.entry.name + "_", l.line, names, nextId);
        }
        file->bars.push_back(std::move(bar));
    }

    void Run() {
        while (pos < lines.size()) {
            const Line& l = lines[pos++];
            const std::string& kw = l.tokens[0].text;
            if (l.tokens[0].kind == Token::kWord && kw == "panel")
                ParsePanel(l);
            else if (l.tokens[0].kind == Token::kWord && kw == "menubar")
                ParseMenuBar(l);
            else
                Fail(l.line, "expected \"panel\" or \"menubar\", found \"" + kw + "\"");
        }
    }
};

// Resource ids follow the alphabetical order of the constants, from 1.
template <class Def>
void NumberByName(std::vector<Def>& defs, const char* what) {
    std::vector<Def*> sorted;
    for (auto& d : defs)
        sorted.push_back(&d);
    std::sort(sorted.begin(), sorted.end(), [](Def* a, Def* b) { return a->name < b->name; });
    for (std::size_t i = 0; i < sorted.size(); ++i) {
        if (i > 0 && sorted[i]->name == sorted[i - 1]->name)
            Fail(sorted[i]->line, std::string(what) + " " + sorted[i]->name + " appears twice");
        sorted[i]->resourceId = static_cast<int>(i + 1);
    }
}

}  // namespace

bool Parse(const std::string& text, const std::string& fileName, File* out, std::string* error) {
    File f;
    try {
        auto lines = Tokenise(text);
        Parser p{lines, 0, &f};
        p.Run();
        NumberByName(f.panels, "panel");
        NumberByName(f.bars, "menubar");
        std::set<std::string> constants;
        for (const auto& b : f.bars) {
            if (!constants.insert(b.name).second)
                Fail(b.line, "constant " + b.name + " used twice");
            for (const auto& e : b.entries)
                if (!e.entry.name.empty() && !constants.insert(b.name + "_" + e.entry.name).second)
                    Fail(e.line, "constant " + b.name + "_" + e.entry.name + " used twice");
        }
        for (const auto& p : f.panels) {
            if (!constants.insert(p.name).second)
                Fail(p.line, "constant " + p.name + " used twice");
            for (const auto& c : p.controls)
                if (!constants.insert(p.name + "_" + c.data.name).second)
                    Fail(c.line, "constant " + p.name + "_" + c.data.name + " used twice");
            if (!p.menuBarName.empty() && !f.FindBar(p.menuBarName))
                Fail(p.menuBarLine, "menubar " + p.menuBarName + " is not defined");
        }
    } catch (const Failure& fail) {
        if (error)
            *error = fileName + ":" + std::to_string(fail.line) + ": " + fail.message;
        return false;
    }
    *out = std::move(f);
    return true;
}

bool ParseFile(const std::string& path, const std::string& fileName, File* out,
               std::string* error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        if (error)
            *error = fileName + ": cannot open the resource file";
        return false;
    }
    std::ostringstream ss;
    ss << in.rdbuf();
    if (in.bad()) {
        if (error)
            *error = fileName + ": cannot read the resource file";
        return false;
    }
    return Parse(ss.str(), fileName, out, error);
}

}  // namespace ui::res
