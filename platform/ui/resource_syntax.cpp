// The resource text's lines, tokens and property values, and the key names.
#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>

#include "platform/ui/resource_syntax.h"
#include "platform/util/numbers.h"

namespace ui::res {
namespace detail {
namespace {

// Checks lead and continuation bytes. A lead byte 0xC2..0xDF takes one continuation byte,
// 0xE0..0xEF two and 0xF0..0xF4 three, and each continuation must have the form 10xxxxxx. A lone
// Latin-1 byte such as 0xE4 followed by a letter fails, since the two continuation bytes it
// announces do not follow.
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
        // A sequence cut off at the end of s fails, just as a wrong continuation byte does.
        for (int k = 1; k <= more; ++k)
            if (i + k >= s.size() || (static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80)
                return false;
        i += more + 1;
    }
    return true;
}

// Word characters include + - and . so that Ctrl+X, -1.5 and 0x1F are single tokens. Bytes from
// 0x80 up count too, so UTF-8 text may appear unquoted.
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
    // The one-byte rule applies after escapes, so '\n' is a valid character literal. A multi-byte
    // UTF-8 character is not.
    if (quote == '\'' && s.size() != 1)
        return Fail(e, line, "a character literal holds one byte");
    if (!ValidUtf8(s))
        return Fail(e, line, "text is not UTF-8 (save the resource file as UTF-8)");
    *out = {quote == '"' ? Token::kString : Token::kChar, s, line};
    return true;
}

}  // namespace

// Splits the text into Lines of Tokens. Spaces, tabs and carriage returns separate tokens, #
// starts a comment that runs to the line end, and a backslash at a line end joins the next line.
// Lines without tokens are dropped. Each Line takes the number of its first token, while every
// token keeps its own physical line, so messages after a continuation name the right line.
bool Tokenise(const std::string& text, std::vector<Line>* lines, Err* e) {
    Line cur;
    int line = 1;
    std::size_t i = 0, n = text.size();
    auto flush = [&] {
        if (!cur.tokens.empty())
            lines->push_back(std::move(cur));
        // cur has been moved from, so it is reset before the next line is collected.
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
            // Steps past the newline. When the backslash ends the text, i passes n and the loop
            // stops.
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

// A name starts with a letter or underscore, followed by letters, digits and underscores only; A_X
// is a name, but 2X and A-X are not.
bool IsIdentifier(const std::string& s) {
    if (s.empty() || !(std::isalpha(static_cast<unsigned char>(s[0])) || s[0] == '_'))
        return false;
    return std::all_of(s.begin(), s.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
    });
}

// Base 0 lets strtoll read 0x1F as 31 and 017 as octal 15. Any leftover characters, as in 12abc,
// or an overflow reported through errno, make the text not a number.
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
    return util::ParseNumber(s, out);
}

// Reads key=value pairs starting at token index from. A key without = stands for key=1, so a bare
// dimmed means dimmed=1. A key followed by = with nothing, or another =, after it fails.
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

// Goes through ToInt, so hex and octal forms are accepted as well, within -2147483647..2147483647.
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

// Reads through IntOf, so 0, 1 and a bare key (which Props turns into 1) are the accepted forms.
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

// ParseKey returns 0 for anything that is not a key, so 0 serves as the failure mark.
bool KeyOf(const Prop& p, int* out, Err* e) {
    if (p.value.kind != Token::kWord)
        return Fail(e, p.line, "property " + p.key + " needs a key");
    *out = ParseKey(p.value.text);
    if (!*out)
        return Fail(e, p.line, "unknown key \"" + p.value.text + "\"");
    return true;
}

// Matches an a followed by one or more digits only: a12 matches, but a and a1x do not.
bool IsNumberedAttr(const Prop& p) {
    return p.key.size() >= 2 && p.key[0] == 'a' &&
           std::all_of(p.key.begin() + 1, p.key.end(),
                       [](char c) { return std::isdigit(static_cast<unsigned char>(c)); });
}

// The number after the a becomes the map key. A quoted value is stored as text, a whole number in
// int range as int, and any other number as double: a5=3 gives int 3, a5=0x10 int 16, a5=2.5 a
// double. A repeated key overwrites the earlier value.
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
}  // namespace detail

using namespace detail;

// Strips Ctrl, Shift and Alt prefixes joined by + into modifier bits, then looks up the rest as a
// key. A + as the last character is kept as the key itself, so Ctrl++ gives Ctrl with '+'. Any
// other prefix word makes the whole text not a key.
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
    // F1..F12 are spaced 0x100 apart from kF1, so F3 is kF1 + 0x200. F13 and Fx are not keys,
    // while a lone F falls through to the single-character case.
    if (rest.size() >= 2 && rest[0] == 'F') {
        long long n;
        if (ToInt(rest.substr(1), &n) && n >= 1 && n <= 12)
            return mods | (key::kF1 + static_cast<int>(n - 1) * 0x100);
        return 0;
    }
    // Any other single printable character is its own key, uppercased, so Ctrl+a and Ctrl+A give
    // the same code.
    if (rest.size() == 1 && std::isgraph(static_cast<unsigned char>(rest[0])))
        return mods | std::toupper(static_cast<unsigned char>(rest[0]));
    return 0;
}
}  // namespace ui::res
