// The main window's buttons that open a child window, each with the window it opens,
// for the tests that walk through every window. Test code only.
#pragma once

#include "dmv7rsteuerung.h"
#include "frame/Steuerung.h"

namespace dmv7test {

struct WindowButton {
    int button;
    const int* panel;  // the window it opens, once the frame has loaded it
};

inline constexpr WindowButton kWindowButtons[] = {
    {MAINPANEL_COM, &gCompanel},
    {MAINPANEL_KONFIG, &gKonfigpanel},
    {MAINPANEL_DIREKT, &gDirektpanel},
    {MAINPANEL_KURVEN, &gKurvenpanel},
    {MAINPANEL_KENNLINIE, &gKennlinienpanel},
};

}  // namespace dmv7test
