// A window with horizontal and vertical scroll bars in each state (at rest, small and
// proportional thumb, page 0, at the end, a thumb that fills the track), to look at
// and try by hand. The line at the bottom names the last scroll event.
#include <cstdio>
#include <string>

#include "curves/ScrollBar.h"
#include "platform/ui/qt/qt_ui.h"
#include "platform/ui/ui.h"

namespace {

// Both handles are set in main before the event loop starts, and Logged writes into gLog, so the
// log line exists before any scroll event can arrive.
int gPanel = 0, gLog = 0;

// Writes the bar's control id, event code and proposed position into the bottom text line;
// snprintf cuts anything past 79 characters, and returning 0 lets every proposal stand.
int Logged(int, int control, int event, void*, std::intptr_t proposal, std::intptr_t) {
    char text[80];
    std::snprintf(text, sizeof text, "Balken %d: Ereignis %d, Position %ld", control, event,
                  static_cast<long>(proposal));
    (void)ui::SetCtrlVal(gPanel, gLog, text);
    return 0;
}

// Panel callback: closing the window ends the loop that RunUserInterface is running, and every
// other panel event is ignored.
int Closed(int, int, int event, void*, std::intptr_t, std::intptr_t) {
    if (event == ui::event::kClose)
        ui::QuitUserInterface(0);
    return 0;
}

struct State {
    const char* label;
    int page, position, proportional;
};
// Each state sets page, position and proportional on a default 0..100 range; for example page 0
// draws no thumb, and page 100 equals the whole range, so the thumb fills the track.
const State kStates[] = {
    {"Ruhe", 10, 0, 1},    {"kleiner Daumen", 10, 50, 0}, {"proportional", 50, 25, 1},
    {"Seite 0", 0, 50, 1}, {"am Ende", 10, 100, 1},       {"Seite = Bereich", 100, 0, 1},
};

// Converts the graph and then sets page, position and proportional in that order; the chain stops
// at the first failure and reports the label on stderr, but the graph id is still returned.
int Bar(int top, int left, int width, int height, const State& s) {
    int g = ui::NewCtrl(gPanel, ui::ControlKind::kGraph, s.label, top, left);
    (void)ui::SetCtrlAttribute(gPanel, g, ui::attr::kWidth, width);
    (void)ui::SetCtrlAttribute(gPanel, g, ui::attr::kHeight, height);
    if (ScrollBar_ConvertFromGraph(gPanel, g, Logged, nullptr) != g ||
        ScrollBar_SetAttribute(gPanel, g, scrollbar::kAttrPage, s.page) != 0 ||
        ScrollBar_SetAttribute(gPanel, g, scrollbar::kAttrPosition, s.position) != 0 ||
        ScrollBar_SetAttribute(gPanel, g, scrollbar::kAttrProportional, s.proportional) != 0)
        std::fprintf(stderr, "scroll bar %s failed\n", s.label);
    return g;
}

}  // namespace

int main(int argc, char** argv) {
    if (ui::qt::Initialize(argc, argv) != 0)
        return 1;
    gPanel = ui::NewPanel(0, "Rollbalken", 60, 60, 470, 560);
    (void)ui::InstallPanelCallback(gPanel, Closed, nullptr);
    int row = 0;
    for (const State& s : kStates) {
        // Horizontal bars sit 40 pixels apart, so the six states take tops 20 to 220, beside their
        // labels at left 20.
        int top = 20 + 40 * row++;
        (void)ui::NewCtrl(gPanel, ui::ControlKind::kTextMessage, s.label, top, 20);
        (void)Bar(top, 140, 200, 16, s);
    }
    int column = 0;
    // The same states as vertical 16 x 200 bars, 28 pixels apart from left 370 to 510.
    for (const State& s : kStates)
        (void)Bar(20, 370 + 28 * column++, 16, 200, s);
    (void)ui::NewCtrl(gPanel, ui::ControlKind::kTextMessage, "ScrollBar_Create:", 260, 20);
    (void)ScrollBar_Create(gPanel, 260, 140, 0, Logged, nullptr);
    (void)ScrollBar_Create(gPanel, 260, 370, 1, Logged, nullptr);
    gLog = ui::NewCtrl(gPanel, ui::ControlKind::kTextMessage, "noch kein Ereignis", 420, 20);
    (void)ui::SetCtrlAttribute(gPanel, gLog, ui::attr::kWidth, 500);
    (void)ui::DisplayPanel(gPanel);
    // Blocks until Closed quits the loop; its result becomes the program's exit code after Qt is
    // shut down.
    int result = ui::RunUserInterface();
    ui::qt::Shutdown();
    return result;
}
