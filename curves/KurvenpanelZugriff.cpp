/*
 * Thin accessors through which the dither module reads the curve model's current curve,
 * curve-count mode and y conversions, and writes the dither record, the current curve's dither
 * switch and the change flag, without seeing the model's globals itself.
 */
#include "curves/KurvenpanelZugriff.h"

#include "curves/KurvenModell.h"

// Kurvenpanel_Ditherpanelhandle lies with the window (KurvenPanel.cpp).

int Kurvenpanel_GetSgak() {
    return sgak;
}

int Kurvenpanel_GetSgKurvenanzahl() {
    return sgKurvenanzahl;
}

double Kurvenpanel_YDigitalAusYPhysikalisch(int k, double physikalisch) {
    return YDigitalAusYPhysikalisch(k, physikalisch);
}

double Kurvenpanel_YPhysikalischAusYDigital(int k, double digital) {
    return YPhysikalischAusYDigital(k, digital);
}

// A null argument stores nothing; the result is 0 either way.
int Kurvenpanel_GetDitherStructPointer(DitherDaten** dither) {
    if (dither != nullptr) {
        *dither = &sgDither;
    }
    return 0;
}

void Kurvenpanel_SetDitherAktiv(int an) {
    // An sgak outside 0..kKurven-1 is ignored without any error, so no record outside the array is
    // written.
    if (sgak >= 0 && sgak < kKurven) {
        sgKurven[static_cast<std::size_t>(sgak)].ditherAktiv = an;
    }
}

void Kurvenpanel_SetKurvenGeaendert() {
    sgKurvenGeaendert = 1;
}
