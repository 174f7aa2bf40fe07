// Inside direct/: the control of each channel and the module's calls its callbacks use.
#pragma once

#include "dmv7rsteuerung_direkt.h"
#include "frame/KonfigDaten.h"

inline constexpr int kKanaele = kKonfigKanaele;

inline constexpr int kPlotBox[kKanaele] = {DIREKTPNL_PLOT1, DIREKTPNL_PLOT2, DIREKTPNL_PLOT3,
                                           DIREKTPNL_PLOT4};
inline constexpr int kEingangMeter[kKanaele] = {DIREKTPNL_EINGANG1, DIREKTPNL_EINGANG2,
                                                DIREKTPNL_EINGANG3, DIREKTPNL_EINGANG4};
inline constexpr int kMinFeld[kKanaele] = {DIREKTPNL_MIN1, DIREKTPNL_MIN2, DIREKTPNL_MIN3,
                                           DIREKTPNL_MIN4};
inline constexpr int kMaxFeld[kKanaele] = {DIREKTPNL_MAX1, DIREKTPNL_MAX2, DIREKTPNL_MAX3,
                                           DIREKTPNL_MAX4};
inline constexpr int kAusgangKnopf[kKanaele] = {DIREKTPNL_AUSGANG1, DIREKTPNL_AUSGANG2,
                                                DIREKTPNL_AUSGANG3, DIREKTPNL_AUSGANG4};
inline constexpr int kGrenzfeld[kKanaele] = {DIREKTPNL_BEGRENZUNG1, DIREKTPNL_BEGRENZUNG2,
                                             DIREKTPNL_BEGRENZUNG3, DIREKTPNL_BEGRENZUNG4};

// The channel 0..3 of a control of the table, or -1.
inline int KanalVon(const int (&tabelle)[kKanaele], int control) {
    for (int n = 0; n < kKanaele; ++n) {
        if (tabelle[n] == control) {
            return n;
        }
    }
    return -1;
}

// The next input reading resets every minimum and maximum.
void MinMaxZuruecksetzenAnfordern();

// The knob of output kanal shows the value last sent to the box, in today's units.
void AusgangsreglerZeigtGesendetenWert(int kanal);

// The callbacks' own state back to the start (the strip chart's zoom taken), for tests.
void DirektCallbacksZuruecksetzen();
