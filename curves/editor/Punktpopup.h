// The pop-ups both editors' tools open over their graph: placed at the mouse and modal
// until their OK button.
#pragma once

// Puts the pop-up's top left corner 20 pixels below the mouse over the window's graph,
// in the window's coordinates.
void PopupAnDieMaus(int panel, int graph, int popup);

// Shows the pop-up modally and takes no event but the commit of its OK button, which
// is the only way out: true then. False when the user interface can deliver no more
// input, so that nothing counts as confirmed. The pop-up is removed either way; its
// fields keep what they hold.
[[nodiscard]] bool PopupBisOk(int popup, int ok);
