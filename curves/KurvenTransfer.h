// The curves to the box and back: the length check, the device curve image, the
// block transfer and the box's pre-computation.
#pragma once

// 1 when the user chose "zurück" after the unequal-length warning, else 0.
int KurvenlaengenPruefen();
// Writes the image of the curves in use; problems go to their own messages or the
// error display.
[[nodiscard]] int KurvenSenden();
// "berechnen" and the wait until the box has finished.
[[nodiscard]] int VorabberechnungStarten();
// Reads the image back into the curves; returns only allocation failures.
[[nodiscard]] int KurvenLesen();
