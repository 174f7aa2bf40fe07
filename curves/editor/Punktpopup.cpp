/*
 * Places a tool's pop-up at the mouse over a graph and runs it modally. PopupAnDieMaus is meant to
 * be called before PopupBisOk.
 */
#include "curves/editor/Punktpopup.h"

#include "platform/ui/ui.h"

namespace {

constexpr int kUnterDerMaus = 20;

}  // namespace

void PopupAnDieMaus(int panel, int graph, int popup) {
    int x = 0, y = 0, links = 0, rechts = 0, tasten = 0;
    ui::GetRelativeMouseState(panel, graph, &x, &y, &links, &rechts, &tasten);
    int oben = 0, rand = 0;
    ui::GetCtrlAttribute(panel, graph, ui::attr::kTop, &oben);
    ui::GetCtrlAttribute(panel, graph, ui::attr::kLeft, &rand);
    // SetPanelPos takes top before left; the mouse position is relative to the graph, so the
    // graph's own offset is added.
    ui::SetPanelPos(popup, oben + y + kUnterDerMaus, rand + x);
}

bool PopupBisOk(int popup, int ok) {
    ui::InstallPopup(popup);
    bool bestaetigt = false;
    for (;;) {
        int panel = 0, control = 0;
        const int ereignis = ui::GetUserEvent(1, &panel, &control);
        // A negative event means no more input; the loop ends with nothing confirmed.
        if (ereignis < 0) {
            break;
        }
        if (ereignis == ui::event::kCommit && panel == popup && control == ok) {
            bestaetigt = true;
            break;
        }
    }
    ui::RemovePopup(0);
    return bestaetigt;
}
