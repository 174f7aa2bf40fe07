// Text boxes: their text and its lines.
#include <string>
#include <vector>

#include "platform/ui/internal.h"

namespace ui {

using namespace detail;

// Reads the lines of a text-box control, whose content is held as a single string and split into
// lines on '\n' again at every query. TextBox turns a panel and control pair into its Control,
// failing with Lookup's own error or err::kWrongKind. Lines does the split, and TextBoxLine adds a
// bounds check on the line number. ResetTextBox stores the text in normalised form and marks the
// control changed. Each public entry point wraps its work in an ApiCall and passes every result,
// success or error, through call().
static int TextBox(int panel, int control, Control** c) {
    if (int r = Lookup(panel, control, c))
        return r;
    return (*c)->kind == ControlKind::kTextBox ? 0 : err::kWrongKind;
}

// There is no special case for a trailing newline: "a\nb" gives {"a","b"}, "a\n" gives {"a",""}
// and "\n" gives {"",""}. Only the empty string yields zero lines.
static std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    if (text.empty())
        return lines;
    std::size_t start = 0;
    for (;;) {
        std::size_t nl = text.find('\n', start);
        if (nl == std::string::npos) {
            lines.push_back(text.substr(start));
            return lines;
        }
        lines.push_back(text.substr(start, nl - start));
        start = nl + 1;
    }
}

int ResetTextBox(int panel, int control, const std::string& text) {
    ApiCall call("ResetTextBox", panel, control, text);
    Control* c;
    if (int r = TextBox(panel, control, &c))
        return call(r);
    c->value.text = NormaliseLines(text);
    MarkControlChanged(panel, control);
    return call(0);
}

int GetNumTextBoxLines(int panel, int control, int* lines) {
    ApiCall call("GetNumTextBoxLines", panel, control, lines);
    Control* c;
    if (int r = TextBox(panel, control, &c))
        return call(r);
    *lines = static_cast<int>(Lines(c->value.text).size());
    return call(0);
}

// Line `line` of a text box, or the error of a wrong box or line.
static int TextBoxLine(int panel, int control, int line, std::string* text) {
    Control* c;
    if (int r = TextBox(panel, control, &c))
        return r;
    auto lines = Lines(c->value.text);
    // Line numbers count from 0 here, and anything outside [0, count) is err::kIndex. That
    // includes every line number of an empty box.
    if (line < 0 || line >= static_cast<int>(lines.size()))
        return err::kIndex;
    *text = lines[line];
    return 0;
}

int GetTextBoxLineLength(int panel, int control, int line, int* length) {
    ApiCall call("GetTextBoxLineLength", panel, control, line, length);
    std::string text;
    if (int r = TextBoxLine(panel, control, line, &text))
        return call(r);
    *length = Utf8Length(text);
    return call(0);
}

int GetTextBoxLine(int panel, int control, int line, std::string* text) {
    ApiCall call("GetTextBoxLine", panel, control, line, text);
    return call(TextBoxLine(panel, control, line, text));
}
}  // namespace ui
