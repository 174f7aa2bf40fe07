// Refused calls: the error hook and the text of a report.
#include <charconv>
#include <cstdio>

#include "platform/ui/graph.h"
#include "platform/ui/internal.h"
#include "platform/ui/toolbar.h"

namespace ui {

// Maps a refusal code to the phrase that Text and the standard-error line print. Any code not
// listed gets the plain word "refused", so a report always ends with a name in parentheses.
const char* ErrorName(int code) {
    switch (code) {
        case err::kFile:
            return "resource file missing or unreadable";
        case err::kResource:
            return "resource file broken";
        case err::kNoSuchPanel:
            return "no such panel in the resource";
        case err::kInvalidPanel:
            return "no such panel";
        case err::kInvalidControl:
            return "no such control";
        case err::kInvalidAttribute:
            return "attribute does not apply";
        case err::kWrongType:
            return "value of the wrong type or out of range";
        case err::kNotInList:
            return "value not among the ring's items";
        case err::kIndex:
            return "index out of range";
        case err::kInvalidMenu:
            return "no such menu bar, menu or item";
        case err::kNoPopup:
            return "no pop-up installed";
        case err::kUnboundCallback:
            return "callback name not registered";
        case err::kWrongKind:
            return "call does not apply to this control kind";
        case err::kFailed:
            return "the drawing side could not do it";
        case err::kBadGraphValue:
            return "graph value out of range";
        case err::kNoSuchPlot:
            return "no such plot";
        case err::kNoSuchCursor:
            return "no such cursor";
        case err::kOutOfHandles:
            return "plot handles exhausted";
        case err::kInvalidToolbar:
            return "no such toolbar";
        default:
            return "refused";
    }
}

// Builds the one-line report from parts already formatted by the AppendArgument overloads. For
// example, call SetCtrlVal with arguments "999, 2, 2.5" and result -4 gives "SetCtrlVal(999, 2,
// 2.5) refused: -4 (no such panel)".
std::string RefusedCall::Text() const {
    return call + "(" + arguments + ") refused: " + std::to_string(result) + " (" +
           ErrorName(result) + ")";
}

// Returns the hook it replaces so the caller can put it back later, as the test's Collect does.
// Installing an empty hook makes ReportRefusal write to standard error instead.
ErrorHook SetErrorHook(ErrorHook hook) {
    util::CheckInterfaceThread("SetErrorHook");
    ErrorHook old = std::move(detail::S().errorHook);
    detail::S().errorHook = std::move(hook);
    return old;
}

namespace detail {

void ReportRefusal(const char* call, int result, const std::string& arguments) {
    RefusedCall r{call, arguments, result};
    // A copy: the hook may install another.
    ErrorHook hook = S().errorHook;
    // Without a hook the report is one line on standard error, with a newline appended.
    if (hook) {
        hook(r);
    } else {
        std::fprintf(stderr, "%s\n", r.Text().c_str());
    }
}

void AppendArgument(std::string* out, long long v) {
    *out += std::to_string(v);
}

void AppendArgument(std::string* out, double v) {
    char text[32];
    // to_chars with no format gives the shortest text that reads back as the same double, so 2.5
    // prints "2.5" and 1.0 prints "1". If it fails, the ternary below appends nothing.
    auto [end, ec] = std::to_chars(text, text + sizeof text, v);
    out->append(text, ec == std::errc() ? end : text);
}

// Escapes one byte inside a quoted argument. Newline, tab, carriage return and backslash get
// two-character escapes, the active quote gets a backslash, and other bytes below 0x20 become
// \xNN. Everything else, including bytes of multi-byte UTF-8 characters, is copied.
static void AppendQuoted(std::string* out, char ch, char quote) {
    switch (ch) {
        case '\n':
            *out += "\\n";
            return;
        case '\t':
            *out += "\\t";
            return;
        case '\r':
            *out += "\\r";
            return;
        case '\\':
            *out += "\\\\";
            return;
        default:
            break;
    }
    // Only the active quote is escaped, so a double quote inside a char argument and a single
    // quote inside a string pass through unchanged.
    if (ch == quote) {
        *out += '\\';
        *out += ch;
    } else if (static_cast<unsigned char>(ch) < 0x20) {
        char hex[8];
        // For example, byte 0x01 becomes the four characters \x01; hex has room for them and the
        // terminator.
        std::snprintf(hex, sizeof hex, "\\x%02X", static_cast<unsigned char>(ch));
        *out += hex;
    } else {
        *out += ch;  // UTF-8 bytes pass as they are
    }
}

void AppendArgument(std::string* out, char v) {
    *out += '\'';
    AppendQuoted(out, v, '\'');
    *out += '\'';
}

void AppendArgument(std::string* out, const std::string& v) {
    *out += '"';
    for (char ch : v)
        AppendQuoted(out, ch, '"');
    *out += '"';
}

// A null C string prints as the bare word null, without quotes, matching what AppendPointer writes
// for null.
void AppendArgument(std::string* out, const char* v) {
    if (v == nullptr) {
        *out += "null";
        return;
    }
    AppendArgument(out, std::string(v));
}

// The function flag adds an "fn " prefix so callback pointers stand apart from data pointers. The
// %p text is formatted by the platform, which is why the tests match such reports only up to "0x".
void AppendPointer(std::string* out, const void* p, bool function) {
    if (p == nullptr) {
        *out += "null";
        return;
    }
    char text[32];
    std::snprintf(text, sizeof text, "%s%p", function ? "fn " : "", p);
    *out += text;
}

}  // namespace detail
}  // namespace ui
