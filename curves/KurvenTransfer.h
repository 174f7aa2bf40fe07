// The curves to the box and back: the length check, the device curve image, the
// block transfer and the box's pre-computation.
#pragma once

// 1 when the user chose "zurück" after the unequal-length warning, else 0.
int KurvenlaengenPruefen();
// Writes the image of the curves in use. It has no code to return: curves that do not
// fit show their own message, device errors go to the error display.
void KurvenSenden();
// "berechnen" and the wait until the box has finished, with a small window showing the
// estimated and the elapsed time. Its codes are for the pop-up.
[[nodiscard]] int VorabberechnungStarten();
// Reads the image back into the curves; returns only allocation failures, everything
// else goes to the error display.
[[nodiscard]] int KurvenLesen();

// The curve image's block transfer: memory type 4 holding generator curves (mode bit
// 0x04, never with 0x02). The writer starts at address 0 under "Daten senden".
[[nodiscard]] int SpeicherabbildSchreiben(const unsigned char* bild, int laenge);
// With `fortschritt` set under "Daten lesen".
[[nodiscard]] int SpeicherabbildLesen(int start, int anzahl, unsigned char* puffer,
                                      int fortschritt);
