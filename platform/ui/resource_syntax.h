// What the resource parser's files share: the tokens of a line, the error being built,
// and the readers of property values and of controls. Not part of the public interface.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/ui/resource.h"

namespace ui::res::detail {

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

inline bool Fail(Err* e, int line, const std::string& message) {
    e->line = line;
    e->message = message;
    return false;
}

#define TRY(expr)         \
    do {                  \
        if (!(expr))      \
            return false; \
    } while (0)

struct Prop {
    std::string key;
    Token value;  // kWord "1" for bare flags
    int line = 0;
};

// Splits the text into logical lines (a trailing backslash continues a line).
bool Tokenise(const std::string& text, std::vector<Line>* lines, Err* e);
bool IsIdentifier(const std::string& s);
bool ToInt(const std::string& s, long long* out);
// In the C locale whatever the process's: the Qt window has set the desktop's locale
// by the time a panel is loaded, and "0.5" must not stop at the point.
bool ToDouble(const std::string& s, double* out);
// "key=value" and bare flags after the first `from` tokens.
bool Props(const Line& l, std::size_t from, std::vector<Prop>* props, Err* e);
bool IntOf(const Prop& p, int* out, Err* e);
bool DoubleOf(const Prop& p, double* out, Err* e);
bool BoolOf(const Prop& p, bool* out, Err* e);
bool StringOf(const Prop& p, std::string* out, Err* e);
bool NameOf(const Prop& p, std::string* out, Err* e);
bool ColorOf(const Prop& p, int* out, Err* e);
bool KeyOf(const Prop& p, int* out, Err* e);
bool IsNumberedAttr(const Prop& p);
// Numbered attributes: a618=1, a1090=1.
bool NumberedAttr(const Prop& p, std::map<int, AttrValue>* extra, Err* e);

// Controls (resource_controls.cpp): a control line, an item line of a ring, and the
// end of a control.
bool ParseControl(const Line& l, ControlDef* def, Err* e);
bool ParseItem(const Line& l, ControlDef* c, Err* e);
bool FinishControl(ControlDef* c, Err* e);

}  // namespace ui::res::detail
