/*
 * Defines the curve module's shared state with its program-start values. It allocates, frees and
 * resets that state, resizes point arrays, and computes durations and times. KurvenspeicherInit
 * builds everything aside and swaps it in only on full success; KurvenspeicherFreigeben releases
 * the arrays but leaves counts. Every point read goes through Punktzahl, so a freed or shrunk
 * array is never read past its end. The conversions only pass a value to gKonfig's output side,
 * with channel k for the physical ones.
 */
#include "curves/KurvenModell.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <stdexcept>
#include <utility>

#include "curves/Zeitbasis.h"
#include "frame/KonfigDaten.h"

std::array<KurvenDaten, kKurven> sgKurven;
int sgak = 0;
int sgKurvenanzahl = 4;
std::array<int, kKurven> sgZyklen{};
std::array<int, kKurven> sgRuhezustand{};
std::array<int, kKurven> sgYZoomMin{};
// This program-start value is replaced by kDigitalMax once KurvenspeicherInit or
// KurvenmodellZuruecksetzen runs Startwerte.
std::array<int, kKurven> sgYZoomMax{4095, 4095, 4095, 4095};
std::array<double, kKurven> sgYRaster{};
double sgXAnsichtMin = 0.0;
double sgXAnsichtMax = 10000.0;
std::array<RueckgaengigRing, kKurven> sgRueckgaengigRing;
KurvenDaten sgZwischenablage;
DitherDaten sgDither = kDitherStandard;
char sgKurvenGeaendert = 0;
std::string sgDateiname;

namespace {

// The one point of a new curve: value 0, one tick of 10 ms.
constexpr KurvenPunkt kStartpunkt{.y = 0, .laenge = 1, .zeitbasis = 5};

template <class T>
void Freigeben(util::SeamVector<T>& v) {
    // Swapping with an empty temporary hands the buffer to the temporary, which is destroyed at
    // the end of the statement. The vector is left empty.
    util::SeamVector<T>().swap(v);
}

void Freigeben(KurvenDaten& d) {
    Freigeben(d.kommentar);
    Freigeben(d.punkte);
}

// Every value besides the point arrays that the initialisation sets: counts (points of
// each curve and slot, 1 after the initialisation, 0 with nothing allocated), settings,
// undo counters, clipboard, dither record and view.
void Startwerte(std::array<KurvenDaten, kKurven>& kurven,
                std::array<RueckgaengigRing, kKurven>& ring, int punkte) {
    for (int k = 0; k < kKurven; ++k) {
        const auto i = static_cast<std::size_t>(k);
        // The reset passes 0 here because it allocates nothing; Punktzahl would cap any larger
        // count to the empty arrays anyway.
        kurven[i].anzahl = punkte;
        kurven[i].ditherAktiv = 0;
        for (RueckgaengigSlot& slot : ring[i].slots) {
            slot.anzahl = punkte;
        }
        sgZyklen[i] = 0;
        sgRuhezustand[i] = 0;
        sgYZoomMin[i] = 0;
        sgYZoomMax[i] = kDigitalMax;
        sgYRaster[i] = 0.0;
        RingZuruecksetzen(ring[i]);
    }
    sgZwischenablage.anzahl = 0;
    sgDither = kDitherStandard;
    sgXAnsichtMin = 0.0;
    sgXAnsichtMax = 10000.0;
}

const KurvenDaten& Aktuell() {
    // Clamping keeps an out-of-range sgak inside the array: sgak = 7 reads curve 3, and sgak = -1
    // reads curve 0.
    return sgKurven[static_cast<std::size_t>(std::clamp(sgak, 0, kKurven - 1))];
}

}  // namespace

int KurvenspeicherInit() {
    // Built aside and taken over in one step, so a failure leaves the model as it was.
    std::array<KurvenDaten, kKurven> kurven;
    std::array<RueckgaengigRing, kKurven> ring;
    bool fehlgeschlagen = false;
    // Every allocation is tried, also after one has failed.
    auto versuchen = [&](auto&& anlegen) {
        try {
            anlegen();
        } catch (const std::bad_alloc&) {
            fehlgeschlagen = true;
        }
    };
    for (int k = 0; k < kKurven; ++k) {
        KurvenDaten& kurve = kurven[static_cast<std::size_t>(k)];
        versuchen([&] { kurve.punkte.assign(1, kStartpunkt); });
        versuchen([&] { kurve.kommentar.assign(kKommentarBytes, '\0'); });
        for (RueckgaengigSlot& slot : ring[static_cast<std::size_t>(k)].slots) {
            versuchen([&] { slot.punkte.assign(1, kStartpunkt); });
        }
    }
    // The partly filled local arrays are destroyed on return, so a failure leaks nothing and
    // changes no shared state.
    if (fehlgeschlagen) {
        return kFehlerKurvenspeicher;
    }
    // Startwerte also writes shared values such as sgZyklen and sgDither. It runs only after every
    // allocation has succeeded, which keeps the all-or-nothing promise.
    Startwerte(kurven, ring, 1);
    sgKurven.swap(kurven);
    sgRueckgaengigRing.swap(ring);
    // The clipboard gets no buffer here; Startwerte has already set its count to 0.
    Freigeben(sgZwischenablage);
    return 0;
}

// Counts such as anzahl are not touched, so Punktzahl yields 0 for every curve until new arrays
// are allocated.
void KurvenspeicherFreigeben() {
    for (int k = 0; k < kKurven; ++k) {
        Freigeben(sgKurven[static_cast<std::size_t>(k)]);
        for (RueckgaengigSlot& slot : sgRueckgaengigRing[static_cast<std::size_t>(k)].slots) {
            Freigeben(slot.punkte);
        }
    }
    Freigeben(sgZwischenablage);
}

void KurvenmodellZuruecksetzen() {
    KurvenspeicherFreigeben();
    Startwerte(sgKurven, sgRueckgaengigRing, 0);
    sgak = 0;
    sgKurvenanzahl = 4;
    sgKurvenGeaendert = 0;
    sgDateiname.clear();
}

bool PunkteGroesseAendern(KurvenDaten& daten, int n) noexcept {
    // A negative n is treated as 0 and gives an empty array.
    const auto neu = static_cast<std::size_t>(std::max(n, 0));
    try {
        // A new array of the new size, as a resize that may move: the old one is
        // released only once the new one holds the points.
        util::SeamVector<KurvenPunkt> punkte(neu);
        // Only the overlap is copied: growing from 3 to 5 copies 3 points, and shrinking from 5 to
        // 2 copies 2.
        std::copy_n(daten.punkte.begin(), std::min(neu, daten.punkte.size()), punkte.begin());
        daten.punkte.swap(punkte);
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    } catch (const std::length_error&) {
        // std::length_error comes from a size beyond what the vector can hold. Both exceptions
        // leave daten untouched, because the swap has not happened yet.
        return false;
    }
}

KurvenPunkteSicht PunkteAllerKurven() {
    KurvenPunkteSicht sicht;
    for (std::size_t k = 0; k < kKurven; ++k) {
        // The span's length is Punktzahl, not anzahl, so a view never reaches past the array.
        sicht[k] = std::span<const KurvenPunkt>(sgKurven[k].punkte.data(),
                                                static_cast<std::size_t>(Punktzahl(sgKurven[k])));
    }
    return sicht;
}

int KurvenpunkteAllozieren(int k, int n) {
    if (k < 0 || k >= kKurven) {
        return kFehlerKurvenpunkte;
    }
    return PunkteGroesseAendern(sgKurven[static_cast<std::size_t>(k)], n) ? 0 : kFehlerKurvenpunkte;
}

double GeradenDauer(KurvenPunkt p) {
    // Example: the start point, laenge 1 at time base 5 (10 ms), lasts 1 × 10000 = 10000 µs. An
    // unknown code gives 0.0.
    return p.laenge * ZeitbasisInMikrosekunden(p.zeitbasis);
}

double KurvenGesamtdauer(int k) {
    if (k < 0 || k >= kKurven) {
        return 0.0;
    }
    const KurvenDaten& kurve = sgKurven[static_cast<std::size_t>(k)];
    double summe = 0.0;
    for (int i = 0; i < Punktzahl(kurve); ++i) {
        summe += GeradenDauer(kurve.punkte[static_cast<std::size_t>(i)]);
    }
    return summe;
}

double MaxKurvendauer() {
    double laengste = 0.0;
    for (int k = 0; k < kKurven; ++k) {
        laengste = MaxWert(laengste, KurvenGesamtdauer(k));
    }
    return laengste;
}

double PunktStartzeit(int n) {
    const KurvenDaten& kurve = Aktuell();
    double summe = 0.0;
    // An n beyond the point count is capped there, and an n of 0 or below gives 0.0.
    for (int i = 0; i < std::min(n, Punktzahl(kurve)); ++i) {
        summe += GeradenDauer(kurve.punkte[static_cast<std::size_t>(i)]);
    }
    return summe;
}

int GeradeBeiZeit(double t) {
    const KurvenDaten& kurve = Aktuell();
    const double grenze = std::floor(t) + 1.0;
    double ende = 0.0;
    for (int i = 0; i < Punktzahl(kurve); ++i) {
        ende += GeradenDauer(kurve.punkte[static_cast<std::size_t>(i)]);
        if (grenze <= ende) {
            return i;
        }
    }
    return kurve.anzahl - 1;  // the last line, also for every time past the end
}

int KurveSpeicherbedarf(int k) {
    if (k < 0 || k >= kKurven) {
        return 0;
    }
    return 9 * sgKurven[static_cast<std::size_t>(k)].anzahl;
}

double MaxWert(double a, double b) {
    // If either value is NaN, the comparison is false and a is returned.
    return b >= a ? b : a;
}

// These six conversions all use the output side of gKonfig. The physical ones select channel k,
// the model's curve index.
double SpannungAusDigital(double digital) {
    return KonfigDigitalZuVolt(gKonfig, KonfigSeite::Ausgang, digital);
}

double DigitalAusSpannung(double volt) {
    return KonfigVoltZuDigital(gKonfig, KonfigSeite::Ausgang, volt);
}

double PhysikalischAusSpannung(int k, double volt) {
    return KonfigVoltZuPhysik(gKonfig, KonfigSeite::Ausgang, k, volt);
}

double SpannungAusPhysikalisch(int k, double physikalisch) {
    return KonfigPhysikZuVolt(gKonfig, KonfigSeite::Ausgang, k, physikalisch);
}

double YPhysikalischAusYDigital(int k, double digital) {
    return KonfigDigitalZuPhysik(gKonfig, KonfigSeite::Ausgang, k, digital);
}

double YDigitalAusYPhysikalisch(int k, double physikalisch) {
    return KonfigPhysikZuDigital(gKonfig, KonfigSeite::Ausgang, k, physikalisch);
}
