// What the dither module may reach of the curve module: nothing but these.
#pragma once

#include "curves/DitherDaten.h"

// The loaded DITHERPNL pop-up.
int Kurvenpanel_Ditherpanelhandle();
// The current curve 0..3.
int Kurvenpanel_GetSgak();
// The curve-count mode 1, 2 or 4.
int Kurvenpanel_GetSgKurvenanzahl();
// The conversions of curve k's output, unrounded and unclamped.
double Kurvenpanel_YDigitalAusYPhysikalisch(int k, double physikalisch);
double Kurvenpanel_YPhysikalischAusYDigital(int k, double digital);
// Stores the address of the committed dither record; 0.
int Kurvenpanel_GetDitherStructPointer(DitherDaten** dither);
// Stores the dither switch in the current curve's record (nothing reads it there but
// the curve file).
void Kurvenpanel_SetDitherAktiv(int an);
// Marks the curves changed. Nothing calls it: neither a committed dither nor the dither
// switch counts as a change of the curves.
void Kurvenpanel_SetKurvenGeaendert();
