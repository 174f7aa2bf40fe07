// The progress pop-up of the transfers: a small top-level panel with a title, a label
// and a bar, modal while it exists. Updating it repaints without dispatching anything,
// so it can run inside a serial exchange.
#pragma once

#include <string>

namespace ui {

// Marker style of the bar (stored for the drawing side; 2 = percent shown as text).
inline constexpr int kProgressPercentMarker = 2;

struct ProgressDialog {
    int panel = 0;
    std::string title;
    std::string label;
    int percent = 0;  // 0..100
    int markerStyle = kProgressPercentMarker;
    bool modal = true;
};

// Returns the panel handle of the pop-up, negative on failure. cancelText empty = no
// cancel button (the only form there is).
[[nodiscard]] int CreateProgressDialog(const std::string& title, const std::string& label,
                                       int modal, int markerStyle, const std::string& cancelText);
// percent is held within 0..100. Draws at once; runs no callback. Returns 0 (never
// cancelled) or an err:: code.
int UpdateProgressDialog(int dialog, int percent);
int DiscardProgressDialog(int dialog);

// The dialog shown on a panel, for the drawing side; nullptr when the panel is none.
const ProgressDialog* FindProgressDialog(int panel);

}  // namespace ui
