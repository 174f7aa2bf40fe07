/*
 * Holds the one characteristic curve, its undo ring, its view ranges and the changed flag as
 * globals, and the functions over them. KennlinienspeicherInit allocates and sets the start values
 * all or nothing; KennlinienspeicherFreigeben releases that memory; KennlinienmodellZuruecksetzen
 * returns everything to the program-start state. X positions are sums of point lengths taken in
 * double. The conversions forward to gKonfig, using the Ausgang side for Y and the Eingang side
 * for X.
 */
#include "characteristic/KennlinienModell.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <stdexcept>

#include "frame/KonfigDaten.h"

// The start values equal the ones KennlinienspeicherInit sets, except that nothing is allocated
// yet.
std::array<KennlinienDaten, 1> sgKennlinie;
int sgKennlak = 0;
RueckgaengigRing sgKennlRueckgaengigRing;
int sgKennlYZoomMin = 0;
int sgKennlYZoomMax = kDigitalMax;
double sgKennlXAnsichtMin = 0.0;
double sgKennlXAnsichtMax = 4094.0;
char sgKennlGeaendert = 0;
std::string sgKennlDateiname;

namespace {

// A new characteristic: output 1 at full scale from X 0, held flat to X 4095.
constexpr KurvenPunkt kStartpunkt{.y = 4095, .laenge = 0, .zeitbasis = 0};
// What an undo slot holds before its first snapshot (never shown).
constexpr KurvenPunkt kSlotpunkte[2] = {{.y = 4095, .laenge = 4095, .zeitbasis = 0},
                                        {.y = 0, .laenge = 0, .zeitbasis = 0}};

// Swapping with a fresh empty vector gives the old storage to the temporary, which drops it at the
// end of the statement.
template <class T>
void Freigeben(util::SeamVector<T>& v) {
    util::SeamVector<T>().swap(v);
}

void Freigeben(KennlinienDaten& d) {
    Freigeben(d.kommentar);
    Freigeben(d.punkte);
}

const KennlinienDaten& Aktuell() {
    return sgKennlinie[0];
}

}  // namespace

int KennlinienspeicherInit() {
    // Built aside and taken over in one step, so a failure leaves the model as it was.
    KennlinienDaten kurve;
    RueckgaengigRing ring;
    bool fehlgeschlagen = false;
    // Every allocation is tried, also after one has failed.
    auto versuchen = [&](auto&& anlegen) {
        try {
            anlegen();
        } catch (const std::bad_alloc&) {
            fehlgeschlagen = true;
        }
    };
    // There is room for two points although anzahl becomes 1.
    versuchen([&] { kurve.punkte.assign(2, KurvenPunkt{}); });
    versuchen([&] { kurve.kommentar.assign(kKennlKommentarBytes, '\0'); });
    for (RueckgaengigSlot& slot : ring.slots) {
        versuchen([&] { slot.punkte.assign(std::begin(kSlotpunkte), std::end(kSlotpunkte)); });
    }
    // No global has been touched yet, so a failure leaves the model unchanged.
    if (fehlgeschlagen) {
        return kFehlerKennlinienspeicher;
    }
    kurve.anzahl = 1;
    kurve.punkte[0] = kStartpunkt;
    for (RueckgaengigSlot& slot : ring.slots) {
        slot.anzahl = 2;
    }
    // The local ring is reset before it is moved in.
    RingZuruecksetzen(ring);
    // sgKennlGeaendert and sgKennlDateiname are not touched here.
    sgKennlinie[0] = std::move(kurve);
    sgKennlRueckgaengigRing = std::move(ring);
    sgKennlak = 0;
    sgKennlYZoomMin = 0;
    sgKennlYZoomMax = kDigitalMax;
    sgKennlXAnsichtMin = 0.0;
    sgKennlXAnsichtMax = 4094.0;
    return 0;
}

void KennlinienspeicherFreigeben() {
    Freigeben(sgKennlinie[0]);
    for (RueckgaengigSlot& slot : sgKennlRueckgaengigRing.slots) {
        Freigeben(slot.punkte);
    }
}

void KennlinienmodellZuruecksetzen() {
    KennlinienspeicherFreigeben();
    sgKennlinie[0] = KennlinienDaten{};
    for (RueckgaengigSlot& slot : sgKennlRueckgaengigRing.slots) {
        // The slots lose their storage and their count is set to 0, unlike KennlinienspeicherInit,
        // which sets 2.
        slot.anzahl = 0;
    }
    RingZuruecksetzen(sgKennlRueckgaengigRing);
    sgKennlak = 0;
    sgKennlYZoomMin = 0;
    sgKennlYZoomMax = kDigitalMax;
    sgKennlXAnsichtMin = 0.0;
    sgKennlXAnsichtMax = 4094.0;
    sgKennlGeaendert = 0;
    sgKennlDateiname.clear();
}

int KennlPunkteAllozieren(int c, int n) {
    // Only curve 0 exists. A negative n is refused; n 0 gives an empty array.
    if (c != 0 || n < 0) {
        return kFehlerKennlinienpunkte;
    }
    util::SeamVector<KurvenPunkt>& alt = sgKennlinie[0].punkte;
    const auto neu = static_cast<std::size_t>(n);
    try {
        // A new array of the new size: the old one goes only once the new one holds
        // the points.
        util::SeamVector<KurvenPunkt> punkte(neu);
        // Example: with 5 old points, n 3 copies 3 and n 8 copies 5. The remaining 3 stay as the
        // vector's constructor made them.
        std::copy_n(alt.begin(), std::min(neu, alt.size()), punkte.begin());
        alt.swap(punkte);
        return 0;
    } catch (const std::bad_alloc&) {
        return kFehlerKennlinienpunkte;
    } catch (const std::length_error&) {
        return kFehlerKennlinienpunkte;
    }
}

double KennlGeradenLaenge(KurvenPunkt p) {
    return static_cast<double>(p.laenge);
}

double KennlCodeFaktor(int) {
    return 1.0;
}

double KennlPunktX(int n) {
    const KennlinienDaten& kurve = Aktuell();
    double summe = 0.0;
    // The loop stops at anzahl, so an n beyond it gives the total length and an n of 0 or less
    // gives 0. Example: with lengths 100 and 200, KennlPunktX(2) is 300.
    for (int i = 0; i < std::min(n, kurve.anzahl); ++i) {
        summe += KennlGeradenLaenge(kurve.punkte[static_cast<std::size_t>(i)]);
    }
    return summe;
}

double KennlGesamtlaenge(int c) {
    // Any curve other than 0 has length 0.0.
    if (c != 0) {
        return 0.0;
    }
    const KennlinienDaten& kurve = Aktuell();
    double summe = 0.0;
    for (int i = 0; i < kurve.anzahl; ++i) {
        const KurvenPunkt& p = kurve.punkte[static_cast<std::size_t>(i)];
        summe += KennlGeradenLaenge(p) * KennlCodeFaktor(p.zeitbasis);
    }
    return summe;
}

double KennlXEnde(int) {
    return kKennlXEnde;
}

int KennlinieGeradeBeiX(double x) {
    const KennlinienDaten& kurve = Aktuell();
    // Example: with lengths 100, 200, 0, an X of 99.5 gives grenze 100 and point 0, and an X of
    // 100 gives grenze 101 and point 1. An X of 300 gives 301, which no line reaches, so the last
    // point, 2, is returned.
    const double grenze = std::floor(x) + 1.0;
    double ende = 0.0;
    for (int i = 0; i < kurve.anzahl; ++i) {
        const KurvenPunkt& p = kurve.punkte[static_cast<std::size_t>(i)];
        ende += KennlGeradenLaenge(p) * KennlCodeFaktor(p.zeitbasis);
        if (grenze <= ende) {
            return i;
        }
    }
    // Reached for an X beyond every line end and for NaN, since every comparison with NaN is
    // false. An empty curve gives 0.
    return std::max(kurve.anzahl - 1, 0);
}

double KennlSpannungAusDigital(double digital) {
    // The Y conversions use the Ausgang side of gKonfig; the X conversions further down use the
    // Eingang side.
    return KonfigDigitalZuVolt(gKonfig, KonfigSeite::Ausgang, digital);
}

double KennlDigitalAusSpannung(double volt) {
    return KonfigVoltZuDigital(gKonfig, KonfigSeite::Ausgang, volt);
}

double KennlPhysikalischAusSpannung(int c, double volt) {
    return KonfigVoltZuPhysik(gKonfig, KonfigSeite::Ausgang, c, volt);
}

double KennlSpannungAusPhysikalisch(int c, double physikalisch) {
    return KonfigPhysikZuVolt(gKonfig, KonfigSeite::Ausgang, c, physikalisch);
}

double KennlYPhysikalischAusYDigital(int c, double digital) {
    return KonfigDigitalZuPhysik(gKonfig, KonfigSeite::Ausgang, c, digital);
}

double KennlYDigitalAusYPhysikalisch(int c, double physikalisch) {
    return KonfigPhysikZuDigital(gKonfig, KonfigSeite::Ausgang, c, physikalisch);
}

double KennlEingangSpannungAusDigital(double digital) {
    return KonfigDigitalZuVolt(gKonfig, KonfigSeite::Eingang, digital);
}

double KennlEingangDigitalAusSpannung(double volt) {
    return KonfigVoltZuDigital(gKonfig, KonfigSeite::Eingang, volt);
}

double KennlEingangPhysikalischAusSpannung(int c, double volt) {
    return KonfigVoltZuPhysik(gKonfig, KonfigSeite::Eingang, c, volt);
}

double KennlEingangSpannungAusPhysikalisch(int c, double physikalisch) {
    return KonfigPhysikZuVolt(gKonfig, KonfigSeite::Eingang, c, physikalisch);
}

double KennlXPhysikalischAusXDigital(int c, double digital) {
    return KonfigDigitalZuPhysik(gKonfig, KonfigSeite::Eingang, c, digital);
}

double KennlXDigitalAusXPhysikalisch(int c, double physikalisch) {
    return KonfigPhysikZuDigital(gKonfig, KonfigSeite::Eingang, c, physikalisch);
}
