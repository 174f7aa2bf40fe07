// What both editor windows do alike with their pop-ups and fields: load their pop-ups,
// take the Y zoom limits typed into two fields, and follow the scroll bar's actions.
#pragma once

#include <span>

#include "curves/editor/Raster.h"  // Umrechnung

// A pop-up of an editor window: its resource id and the handle variable it fills.
struct EditorPopup {
    int ressourcenId;
    int* handle;
};

// Loads the pop-ups in order as children of the window, from the resource file
// start-up loaded the windows from, and sets attribute 618 on each. 0, or -1 at the
// first that does not load (those before it stay loaded; the rest are not tried).
[[nodiscard]] int EditorPopupsLaden(int fenster, std::span<const EditorPopup> popups);

// The Y zoom fields' rule: both fields are read as physical values of the channel and
// made whole digits through DigitalwertRunden. True with the two limits when lo < hi
// and neither value was NaN; false otherwise (the caller shows its limits again).
[[nodiscard]] bool YZoomGrenzenLesen(int panel, int feldMin, int feldMax, Umrechnung zuDigital,
                                     int kanal, int* lo, int* hi);
// Shows two digital limits as physical values of the channel in the fields.
void YZoomFelderZeigen(int panel, int feldMin, int feldMax, Umrechnung zuPhysik, int kanal, int lo,
                       int hi);

// The scroll bar callback's rule: a scroll event 1..5 is remembered in *aktion; the end
// of a scroll action with one remembered gives true with the bar's position and forgets
// the action; every other event false.
[[nodiscard]] bool ScrollaktionBeendet(int panel, int scrollbar, int event, int* aktion,
                                       int* position);
