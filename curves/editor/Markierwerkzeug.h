// The mark tool of both editors, on whole X units m = floor(x + 0.5).
#pragma once

#include "curves/editor/Ansicht.h"

// A drag: a new mark (neu) starts and ends at m and is set; otherwise only its end
// follows m, also left of the start.
void MarkierungZiehen(Markierung* m, bool neu, double x);
// The release: the end becomes m while the start lies at or left of x; otherwise the
// end takes the start and the start becomes m. Start <= end afterwards.
void MarkierungSchliessen(Markierung* m, double x);
