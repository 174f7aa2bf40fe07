// The backend in use, and the headless one: no window, pop-ups answered on stderr, a
// mouse that tests set.
#include <algorithm>
#include <cstdio>

#include "platform/ui/internal.h"

namespace ui {

using namespace detail;

static HeadlessBackend& Headless() {
    static HeadlessBackend headless;
    return headless;
}

void SetBackend(Backend* backend) {
    ApiCall call("SetBackend");
    S().backend = backend;
}
Backend& CurrentBackend() {
    Backend* b = S().backend;
    return b ? *b : Headless();
}

void Backend::MeasureText(const std::string& text, int* width, int* height) {
    // A plain 7 x 15 pixel cell per character; drawing sides measure with their font.
    int lines = 1, longest = 0, current = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        unsigned char ch = static_cast<unsigned char>(text[i]);
        if (ch == '\n') {
            ++lines;
            longest = std::max(longest, current);
            current = 0;
        } else if ((ch & 0xC0) != 0x80) {
            ++current;
        }
    }
    longest = std::max(longest, current);
    *width = longest * 7 + 4;
    *height = lines * 15 + 2;
}

Backend::Wait HeadlessBackend::WaitForInput(int timeoutMs) {
    (void)timeoutMs;
    // Nothing ever comes by itself: a wait with an empty queue would never end.
    return PendingInputCount() ? Wait::kDone : (timeoutMs == 0 ? Wait::kDone : Wait::kExhausted);
}

void HeadlessBackend::MessagePopup(const std::string& title, const std::string& text) {
    std::fprintf(stderr, "[%s] %s\n", title.c_str(), text.c_str());
}

int HeadlessBackend::GenericMessagePopup(const GenericPopupSpec& spec) {
    std::fprintf(stderr, "[%s] %s\n", spec.title.c_str(), spec.text.c_str());
    return spec.enterButton != kNoButton ? spec.enterButton : 1;
}

FileSelectAnswer HeadlessBackend::FileSelectPopup(const FileSelectSpec& spec) {
    std::fprintf(stderr, "[%s] file selection cancelled\n", spec.title.c_str());
    return {0, {}};
}

int HeadlessBackend::RunPopupMenu(int, int, int, int, int) {
    return 0;
}

void HeadlessBackend::SetMouse(int screenX, int screenY, bool leftDown) {
    mouseX_ = screenX;
    mouseY_ = screenY;
    mouseLeft_ = leftDown;
}

MouseState HeadlessBackend::GetMouseState(int panel, int control) {
    MouseState m;
    int top = 0, left = 0;
    PanelOrigin(panel, &top, &left);
    if (Control* c = FindControl(panel, control)) {
        top += c->top;
        left += c->left;
    }
    m.x = mouseX_ - left;
    m.y = mouseY_ - top;
    m.leftDown = mouseLeft_;
    return m;
}
}  // namespace ui
