/*
 * Converts the direct window's values between digital, volt and physical units, and between volts
 * and the box's 0..10 scale, reading gKonfig afresh at each call. The wrappers pass the side and
 * channel to the record's conversion rule. The box-scale functions divide by vinmax or voutmax
 * only after HatSkala accepts it. The range functions order the two physical ends that
 * KonfigPhysikBereich gives.
 */
#include "direct/DirektUmrechnung.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr auto kEin = KonfigSeite::Eingang;
constexpr auto kAus = KonfigSeite::Ausgang;

// NaN and infinities fail isfinite, so a full scale counts only when it is an ordinary number
// above 0.
bool HatSkala(double vollausschlag) {
    return std::isfinite(vollausschlag) && vollausschlag > 0.0;
}

}  // namespace

double EingangPhysikalischAusDigital(double digital, int kanal) {
    return KonfigDigitalZuPhysik(gKonfig, kEin, kanal, digital);
}
double EingangSpannungAusDigital(double digital) {
    return KonfigDigitalZuVolt(gKonfig, kEin, digital);
}
double EingangPhysikalischAusSpannung(double volt, int kanal) {
    return KonfigVoltZuPhysik(gKonfig, kEin, kanal, volt);
}
double AusgangPhysikalischAusDigital(double digital, int kanal) {
    return KonfigDigitalZuPhysik(gKonfig, kAus, kanal, digital);
}
double AusgangSpannungAusDigital(double digital) {
    return KonfigDigitalZuVolt(gKonfig, kAus, digital);
}
double AusgangPhysikalischAusSpannung(double volt, int kanal) {
    return KonfigVoltZuPhysik(gKonfig, kAus, kanal, volt);
}
double AusgangSpannungAusPhysikalisch(double physik, int kanal) {
    return KonfigPhysikZuVolt(gKonfig, kAus, kanal, physik);
}

double EingangSpannungAusBoxwert(double boxwert) {
    // Example: vinmax 5 and box value 4 give 4 / 10 * 5 = 2 V.
    return HatSkala(gKonfig.vinmax) ? boxwert / kBoxwertMax * gKonfig.vinmax : 0.0;
}

double EingangProzentAusSpannung(double volt) {
    return HatSkala(gKonfig.vinmax) ? 100.0 * volt / gKonfig.vinmax : 0.0;
}

double AusgangBoxwertAusSpannung(double volt) {
    if (!HatSkala(gKonfig.voutmax)) {
        return std::numeric_limits<double>::quiet_NaN();
    }
    const double wert = kBoxwertMax * volt / gKonfig.voutmax;
    // Example with voutmax 10: 10 + 1e-10 V gives a box value within kBoxwertToleranz of 10, so 10
    // is returned. A value further outside 0..10 is returned unchanged.
    if (wert < 0.0 && wert >= -kBoxwertToleranz) {
        return 0.0;
    }
    if (wert > kBoxwertMax && wert <= kBoxwertMax + kBoxwertToleranz) {
        return kBoxwertMax;
    }
    return wert;
}

std::optional<Anzeigebereich> AnzeigebereichVon(KonfigSeite seite, int kanal) {
    const KonfigBereich b = KonfigPhysikBereich(gKonfig, seite, kanal);
    if (!std::isfinite(b.min) || !std::isfinite(b.max)) {
        return std::nullopt;
    }
    // Equal ends, e.g. 2.5 and 2.5, give 1.5..3.5, so the control still spans a range.
    if (b.min == b.max) {
        return Anzeigebereich{b.min - 1.0, b.min + 1.0};
    }
    // A falling scaling has b.min above b.max, e.g. 10 at digital 0 and 0 at 4095; it is ordered
    // to 0..10.
    return Anzeigebereich{std::min(b.min, b.max), std::max(b.min, b.max)};
}

double AusgangNullwert(int kanal) {
    const KonfigBereich b = KonfigPhysikBereich(gKonfig, kAus, kanal);
    const double unten = std::min(b.min, b.max);
    const double oben = std::max(b.min, b.max);
    // Written out: a NaN end compares false and leaves 0.
    if (0.0 < unten) {
        return unten;
    }
    if (0.0 > oben) {
        return oben;
    }
    return 0.0;
}
