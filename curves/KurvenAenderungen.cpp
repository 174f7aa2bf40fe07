/*
 * Edits the curve chosen by sgak. Point i's laenge and zeitbasis describe the line from point i to
 * point i + 1, and the last point's line is its closing line. Each operation checks its input
 * against the tick grids, the 4095-tick limit and the curve-count mode, then calls the given
 * snapshot and writes lengths, time bases and values. A refusal returns a message and leaves the
 * curve as it was. Durations are integer products of laenge and tick in microseconds, so the tests
 * of divisibility and equality are exact.
 */
#include "curves/KurvenAenderungen.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <stdexcept>

#include "curves/Zeitbasis.h"
#include "curves/editor/Raster.h"
#include "curves/editor/Verschieben.h"
#include "curves/editor/Werkzeugmeldungen.h"
#include "frame/KonfigDaten.h"

namespace {

// Longest line in ticks; the tools that set a length refuse anything longer.
constexpr int kMaxTicks = 4095;
constexpr int kFehlerKopieren = -600460;
constexpr int kFehlerEinfuegen = -600461;

// Codes of the time bases that ZeitbasisVerboten restricts by curve-count mode.
constexpr int k100us = 2;
constexpr int k200us = 3;
constexpr int k500us = 9;

constexpr const char* kZuLangGezeichnet = "Gerade zu lang!\nWählen Sie eine größere Zeiteinheit.";
constexpr const char* kLaengeNichtTeilbar =
    "Die Länge der Geraden muß durch ihre Zeitbasis teilbar sein.";
constexpr const char* kLaengeZuGross =
    "Die neue Länge der Geraden ist zu groß. \nWählen Sie eine größere Zeitbasis.";
constexpr const char* kLaengeZuKlein = "Die neue Länge der Geraden ist zu klein.";
constexpr const char* kZeitbasisNichtTeilbar =
    "Die Länge der Gerade läßt sich nicht durch die \nneue Zeitbasis teilen.";
constexpr const char* kZeitbasisZuLang =
    "Zeitbasis kann nicht umgewandelt werden. \nDie entstehende Gerade wäre zu lang.";
constexpr const char* kNichtTeilbar =
    "Gerade kann nicht geteilt werden, da sie eine Länge \n von nur einer Zeiteinheit hat.";
constexpr const char* kAufloesenZeitbasen =
    "Punkt kann nicht gelöscht werden, da die beiden angrenzenden \nGeraden unterschiedliche "
    "Zeitbasen haben. \nWandeln Sie die Zeitbasis von einer der Geraden in die der anderen um.";
constexpr const char* kAufloesenZuLang =
    "Punkt kann nicht gelöscht werden, da die resultierende \nGerade zu lang währe. \nWandeln "
    "Sie die Geraden in eine größere Zeitbasis um.";
constexpr const char* kZeitraster =
    "Die angegebene Zeitkoordinate paßt nicht ins Zeitraster \n(Der Punkt muß ins Zeitraster der "
    "vorherigen und der folgenden Gerade passen).";
constexpr const char* kZeitZuKlein =
    "Die angegebene Zeitkoordinate ist zu klein \n(Der Punkt kann nicht auf eine Zeit kleiner "
    "oder gleich der \ndes vorherigen Punktes verschoben werden).";
constexpr const char* kZeitZuGross =
    "Die angegebene Zeitkoordinate ist zu groß \n(Der Punkt kann nicht auf eine Zeit größer oder "
    "gleich der \ndes nächsten Punktes verschoben werden).";
constexpr const char* kVerschiebenZuLang =
    "Das verschieben des Punktes hätte eine zu lange Gerade zur Folge. \nWählen Sie für die "
    "angrenzenden Geraden eine größere Zeitbasis.";

KurvenDaten& Kurve() {
    // sgak is clamped into 0..kKurven - 1, so an index outside that range edits the nearest curve
    // instead of reading past the array.
    return sgKurven[static_cast<std::size_t>(std::clamp(sgak, 0, kKurven - 1))];
}

// A curve the tools may edit: at least one point, and its array holds them all.
bool Intakt(const KurvenDaten& kurve) {
    return kurve.anzahl >= 1 && Punktzahl(kurve) == kurve.anzahl;
}

KurvenPunkt& Punkt(KurvenDaten& kurve, int i) {
    return kurve.punkte[static_cast<std::size_t>(i)];
}

Aenderung Abgelehnt(const char* text) {
    return {.ablehnung = text};
}

Aenderung Geaendert() {
    return {.geaendert = true};
}

std::int64_t Tick(const KurvenPunkt& p) {
    return TickMikrosekunden(p.zeitbasis);
}

}  // namespace

// ---- Exact times ----------------------------------------------------------------------

std::int64_t TickMikrosekunden(int code) {
    return static_cast<std::int64_t>(ZeitbasisInMikrosekunden(code));
}

std::int64_t GeradenDauerUs(const KurvenPunkt& p) {
    // Widened before multiplying, so laenge x tick is computed in 64 bits.
    return static_cast<std::int64_t>(p.laenge) * Tick(p);
}

std::int64_t StartzeitUs(int n) {
    KurvenDaten& kurve = Kurve();
    std::int64_t summe = 0;
    // An n beyond the array's count stops at its end, so n = anzahl gives the duration of the
    // whole curve.
    for (int i = 0; i < std::min(n, Punktzahl(kurve)); ++i) {
        summe += GeradenDauerUs(Punkt(kurve, i));
    }
    return summe;
}

Zeitfelder ZeitZerlegen(double t) {
    Zeitfelder f;
    // Each unit is split off with trunc, so a negative time gives negative fields. Example:
    // 3725000150 us gives 1 h, 2 min, 5 s and 0.15 ms.
    const double h = std::trunc(t / 3600000000.0);
    t -= h * 3600000000.0;
    const double min = std::trunc(t / 60000000.0);
    t -= min * 60000000.0;
    const double s = std::trunc(t / 1000000.0);
    t -= s * 1000000.0;
    // The fields hold ints; a time beyond them (not from a curve) shows as 0.
    auto feld = [](double v) { return std::fabs(v) < 2e9 ? static_cast<int>(v) : 0; };
    f.stunden = feld(h);
    f.minuten = feld(min);
    f.sekunden = feld(s);
    f.millisekunden = t / 1000.0;
    return f;
}

std::int64_t ZeitZusammensetzen(const Zeitfelder& f) {
    // The whole milliseconds are exact in 64 bits; only the fraction is rounded.
    const std::int64_t ganzeMs =
        ((static_cast<std::int64_t>(f.stunden) * 60 + f.minuten) * 60 + f.sekunden) * 1000;
    const double bruch = std::isfinite(f.millisekunden) ? f.millisekunden : 0.0;
    // Example: 1 s and 0.15 ms gives 1000 x 1000 + llround(150.0) = 1000150 us; a NaN fraction
    // counts as 0.
    return ganzeMs * 1000 + std::llround(bruch * 1000.0);
}

// ---- Y raster -----------------------------------------------------------------------

double YRasterAnwenden(int k, double y, double raster) {
    return YRasterWert(y, raster, YDigitalAusYPhysikalisch, k);
}

// ---- The mark -------------------------------------------------------------------------

MarkierteIndizes MarkiertePunkte(double s, double e) {
    if (!Intakt(Kurve())) {
        return {};
    }
    // a starts at the point whose line holds s, and moves on one when s falls inside that line
    // rather than on its start. Example: points at 0, 1000 and 2000 us with s = 500 and e = 2500
    // mark point 1 only.
    int a = GeradeBeiZeit(s);
    if (PunktStartzeit(a) != s) {
        ++a;
    }
    return {a, GeradeBeiZeit(e)};
}

int ZwischenablageFuellen(double s, double e) {
    const MarkierteIndizes m = MarkiertePunkte(s, e);
    if (m.Anzahl() == 0) {
        return 0;
    }
    KurvenDaten& kurve = Kurve();
    try {
        // The copy is built aside and swapped in only once it exists, so a failed allocation
        // leaves the clipboard's points and count untouched.
        util::SeamVector<KurvenPunkt> kopie(kurve.punkte.begin() + m.a, kurve.punkte.begin() + m.b);
        sgZwischenablage.punkte.swap(kopie);
    } catch (const std::bad_alloc&) {
        return kFehlerKopieren;
    } catch (const std::length_error&) {
        return kFehlerKopieren;
    }
    // The count is set only after the swap, keeping it matched to the points.
    sgZwischenablage.anzahl = m.Anzahl();
    return 0;
}

bool MarkiertePunkteEntfernen(double s, double e, Sicherung sicherung) {
    const MarkierteIndizes m = MarkiertePunkte(s, e);
    if (m.Anzahl() == 0) {
        return false;
    }
    if (sicherung != nullptr) {
        // The snapshot is taken only after it is known that points will go.
        sicherung();
    }
    KurvenDaten& kurve = Kurve();
    // Moves the later points down; the array keeps its size, so nothing is allocated.
    kurve.punkte.erase(kurve.punkte.begin() + m.a, kurve.punkte.begin() + m.b);
    kurve.anzahl -= m.Anzahl();
    return true;
}

int ZwischenablageEinsetzen(double s, double e, Sicherung sicherung, double* marke) {
    KurvenDaten& kurve = Kurve();
    if (!Intakt(kurve)) {
        return 0;
    }
    // Taken before anything changes: a mark that starts on a point pastes behind the
    // point that follows the marked range.
    int p = GeradeBeiZeit(s) + 1;
    const MarkierteIndizes m = MarkiertePunkte(s, e);
    const int geloescht = m.Anzahl();
    // Points left after the deletion; this is at least 1, because the mark never includes the last
    // point.
    const int rest = kurve.anzahl - geloescht;
    const int neu = sgZwischenablage.anzahl;
    // The curve after the deletion, point j.
    auto rest_punkt = [&](int j) -> const KurvenPunkt& {
        // Maps index j of the curve after the deletion to the current array. Example: with a = 2
        // and 3 points deleted, j = 1 reads point 1 and j = 2 reads point 5.
        return Punkt(kurve, j < m.a || geloescht == 0 ? j : j + geloescht);
    };
    util::SeamVector<KurvenPunkt> ergebnis;
    try {
        // The final array is sized before the snapshot and before the curve is touched, so a
        // failure returns kFehlerEinfuegen with nothing changed.
        ergebnis.resize(static_cast<std::size_t>(rest + neu));
    } catch (const std::bad_alloc&) {
        return kFehlerEinfuegen;
    } catch (const std::length_error&) {
        return kFehlerEinfuegen;
    }
    // Never behind the last point, which keeps its closing line.
    if (p >= rest) {
        p = rest - 1;
    }
    std::size_t z = 0;
    // Points before p, then the clipboard, then the rest; the result holds exactly rest + neu
    // points.
    for (int j = 0; j < p; ++j) {
        ergebnis[z++] = rest_punkt(j);
    }
    for (int q = 0; q < neu; ++q) {
        ergebnis[z] = sgZwischenablage.punkte[static_cast<std::size_t>(q)];
        if (q == 0) {
            ergebnis[z].y = rest_punkt(p).y;  // the value the block leads into stays
        }
        ++z;
    }
    for (int j = p; j < rest; ++j) {
        ergebnis[z++] = rest_punkt(j);
    }
    if (sicherung != nullptr) {
        sicherung();
    }
    // The curve takes the new array in one step, and its old points go with ergebnis.
    kurve.punkte.swap(ergebnis);
    kurve.anzahl = rest + neu;
    if (marke != nullptr) {
        *marke = PunktStartzeit(p + neu) + 0.05;
    }
    return 0;
}

// ---- Drawing and moving ---------------------------------------------------------------

const char* ZeitbasisVerboten(int kurvenanzahl, int code) {
    // The 4-curve mode forbids 100 and 200 us, and the 2-curve mode forbids 100 and 500 us; any
    // other mode allows every code.
    if (kurvenanzahl == 4 && code == k200us) {
        return "Zeitbasis von 200us ist im\n4-Kurven-Modus nicht erlaubt.";
    }
    if (kurvenanzahl == 4 && code == k100us) {
        return "Zeitbasis von 100us ist im\n4-Kurven-Modus nicht erlaubt.";
    }
    if (kurvenanzahl == 2 && code == k100us) {
        return "Zeitbasis von 100us ist im\n2-Kurven-Modus nicht erlaubt.";
    }
    if (kurvenanzahl == 2 && code == k500us) {
        return "Zeitbasis von 500us ist im\n2-Kurven-Modus nicht erlaubt.";
    }
    return nullptr;
}

void NeuenPunktRastern(double linienstart, int code, double raster, double* x, double* y) {
    const double tick = ZeitbasisInMikrosekunden(code);
    if (tick > 0.0) {
        // Rounds the distance to the nearest whole tick and keeps at least 1; NaN fails the test
        // and also becomes 1. Example: line start 1000, tick 500, x = 1800 gives 2.1, so n = 2 and
        // x = 2000.
        double n = std::floor((*x - linienstart) / tick + 0.5);
        if (!(n >= 1.0)) {
            n = 1.0;
        }
        *x = linienstart + n * tick;
    }
    *y = YRasterAnwenden(sgak, std::floor(*y + 0.5), raster);
}

Aenderung PunktAnhaengen(double x, double y, int code, double raster, Sicherung sicherung) {
    if (const char* verboten = ZeitbasisVerboten(sgKurvenanzahl, code)) {
        return Abgelehnt(verboten);
    }
    KurvenDaten& kurve = Kurve();
    const double tick = ZeitbasisInMikrosekunden(code);
    if (!Intakt(kurve) || !(tick > 0.0)) {
        return {};
    }
    // The appended line runs from the current last point, so its length is counted from that
    // point's start.
    const double start = static_cast<double>(StartzeitUs(kurve.anzahl - 1));
    const double u = (std::floor(x + 0.5) - start) / tick;
    // Tested before rounding: 4095.0 passes, 4095.3 does not.
    if (!(u <= kMaxTicks)) {
        return Abgelehnt(kZuLangGezeichnet);
    }
    // Rounded half up and held at one tick, so a cursor at or before the last point still gives a
    // one-tick line.
    const double gerundet = std::trunc(u + 0.5);
    const auto n = static_cast<std::int32_t>(gerundet >= 1.0 ? gerundet : 1.0);
    sicherung();
    // The snapshot comes first; on an allocation failure the code is returned and anzahl stays as
    // it was.
    if (const int code600 = KurvenpunkteAllozieren(sgak, kurve.anzahl + 1); code600 != 0) {
        return {.fehler = code600};
    }
    ++kurve.anzahl;
    // The former last point takes the drawn line's length and time base, and the new last point
    // gets a one-tick closing line in the same base.
    KurvenPunkt& vorher = Punkt(kurve, kurve.anzahl - 2);
    vorher.laenge = n;
    vorher.zeitbasis = static_cast<std::uint8_t>(code);
    Punkt(kurve, kurve.anzahl - 1) = {.y = DigitalwertRunden(YRasterAnwenden(sgak, y, raster)),
                                      .laenge = 1,
                                      .zeitbasis = static_cast<std::uint8_t>(code)};
    return Geaendert();
}

void VerschobenenPunktRastern(int prev, int cur, int next, double raster, double* x, double* y) {
    KurvenDaten& kurve = Kurve();
    const double tA = PunktStartzeit(prev);
    const double tB = PunktStartzeit(next);
    const double tickCur = ZeitbasisInMikrosekunden(Punkt(kurve, cur).zeitbasis);
    const double tickPrev = ZeitbasisInMikrosekunden(Punkt(kurve, prev).zeitbasis);
    const bool letzter = cur == next;
    double t = *x;
    if (tickCur > tickPrev) {
        // The point's own line is the coarser: its grid counts back from the next point.
        t = ZwischenNachbarn(Zeitgitter{tB, -tickCur}, *x, tA, tB, letzter);
    } else if (tickPrev > 0.0) {
        // The previous line is the coarser (or both are equal): counted from prev.
        t = ZwischenNachbarn(Zeitgitter{tA, tickPrev}, *x, tA, tB, letzter);
    }
    *y = YRasterAnwenden(sgak, *y, raster);
    if (cur == 0) {
        // The first point is pinned to time 0, whatever the grid gave.
        t = 0.0;
    }
    *x = t;
}

Aenderung PunktVerschiebenAuf(int index, double x, double y, double raster, Sicherung sicherung) {
    KurvenDaten& kurve = Kurve();
    if (!Intakt(kurve) || index < 0 || index >= kurve.anzahl) {
        return {};
    }
    const auto [prev, next] = NachbarnVon(index, kurve.anzahl);
    // Both neighbour times are read before the snap; snapping only computes and does not change
    // the curve.
    const double tPrev = PunktStartzeit(prev);
    const double tNext = PunktStartzeit(next);
    VerschobenenPunktRastern(prev, index, next, raster, &x, &y);
    KurvenPunkt& punkt = Punkt(kurve, index);
    if (index == 0) {
        // The first point moves only vertically.
        sicherung();
        punkt.y = DigitalwertRunden(y);
        return Geaendert();
    }
    KurvenPunkt& vorher = Punkt(kurve, prev);
    // Exact microseconds per tick, so an inner move keeps the joint duration exactly
    // (200 us beside 500 us often cannot).
    const Verschiebung v =
        VerschobeneLaengen(vorher, punkt, index == kurve.anzahl - 1, tPrev, x, tNext, Tick,
                           {.hoechstens = kMaxTicks, .rundung = 0.0});
    if (v.ablehnung != nullptr) {
        return Abgelehnt(v.ablehnung);
    }
    // The snapshot is taken only once VerschobeneLaengen has accepted the move.
    sicherung();
    vorher.laenge = static_cast<std::int32_t>(v.laengeVorher);
    punkt.laenge = static_cast<std::int32_t>(v.laengePunkt);
    punkt.y = DigitalwertRunden(y);
    return Geaendert();
}

// ---- Line and point tools ---------------------------------------------------------------

Aenderung GeradenlaengeSetzen(int i, std::int64_t dauer, Sicherung sicherung) {
    KurvenDaten& kurve = Kurve();
    if (!Intakt(kurve) || i < 0 || i >= kurve.anzahl - 1) {
        return {};  // the closing line's length cannot be set
    }
    KurvenPunkt& p = Punkt(kurve, i);
    const std::int64_t tick = Tick(p);
    // A zero tick, from an unknown code, is refused as not divisible. Example with a 500 us tick:
    // 1200 us is refused and 1500 us gives 3 ticks.
    if (tick <= 0 || dauer % tick != 0) {
        return Abgelehnt(kLaengeNichtTeilbar);
    }
    const std::int64_t u = dauer / tick;
    if (u > kMaxTicks) {
        return Abgelehnt(kLaengeZuGross);
    }
    if (u <= 0) {
        return Abgelehnt(kLaengeZuKlein);
    }
    // An unchanged length takes no snapshot and reports no change.
    if (u == p.laenge) {
        return {};
    }
    sicherung();
    p.laenge = static_cast<std::int32_t>(u);
    return Geaendert();
}

Aenderung ZeitbasisSetzen(double x, int code, Sicherung sicherung) {
    KurvenDaten& kurve = Kurve();
    if (!Intakt(kurve)) {
        return {};
    }
    const int i = GeradeBeiZeit(x);
    if (const char* verboten = ZeitbasisVerboten(sgKurvenanzahl, code)) {
        return Abgelehnt(verboten);
    }
    KurvenPunkt& p = Punkt(kurve, i);
    const std::int64_t tick = TickMikrosekunden(code);
    // The same code, or a code with no tick, does nothing and takes no snapshot.
    if (code == p.zeitbasis || tick <= 0) {
        return {};
    }
    if (i == kurve.anzahl - 1) {
        // The closing line keeps its ticks; only a cursor on the curve changes it.
        if (!(x <= PunktStartzeit(i) + GeradenDauer(p))) {
            return {};
        }
        sicherung();
        p.zeitbasis = static_cast<std::uint8_t>(code);
        return Geaendert();
    }
    // A line of no duration (an unknown time base from a file) is never the line at a
    // time; were it, it would get no tick.
    const std::int64_t dauer = GeradenDauerUs(p);
    // Example: 3 ticks of 500 us is 1500 us; a 200 us base is refused (1500 % 200 = 100), and a
    // base with a 100 us tick gives 15 ticks.
    if (dauer <= 0 || dauer % tick != 0) {
        return Abgelehnt(kZeitbasisNichtTeilbar);
    }
    if (dauer / tick > kMaxTicks) {
        return Abgelehnt(kZeitbasisZuLang);
    }
    sicherung();
    p.zeitbasis = static_cast<std::uint8_t>(code);
    p.laenge = static_cast<std::int32_t>(dauer / tick);
    // When the line into the last point changes base, the closing line takes that base too, as
    // PunktAnhaengen gives the new last point the base of its line.
    if (i == kurve.anzahl - 2) {
        Punkt(kurve, kurve.anzahl - 1).zeitbasis = static_cast<std::uint8_t>(code);
    }
    return Geaendert();
}

Aenderung GeradeTeilenBei(double x, Sicherung sicherung) {
    KurvenDaten& kurve = Kurve();
    if (!Intakt(kurve)) {
        return {};
    }
    const int i = GeradeBeiZeit(x);
    if (i >= kurve.anzahl - 1) {
        return {};  // the closing line is never split
    }
    // Taken by value, so nothing refers into the array while it is grown and shifted.
    const KurvenPunkt p = Punkt(kurve, i);
    const std::int64_t l = p.laenge;
    if (l <= 1) {
        return Abgelehnt(kNichtTeilbar);
    }
    const double tick = static_cast<double>(Tick(p));
    // The nearest tick to x, clamped to 1..l - 1. Example: l = 4, tick 500 and start 0; x = 1300
    // gives 3, and x = 1900 gives 4, then held at 3.
    double kd = tick > 0.0 ? std::trunc((x - PunktStartzeit(i)) / tick + 0.5) : 1.0;
    if (!(kd >= 1.0)) {
        kd = 1.0;
    }
    // Capped before the cast, so a huge or infinite x converts within range.
    const std::int64_t k = std::min(static_cast<std::int64_t>(std::min(kd, 4.0e9)), l - 1);
    // The line's own value at tick k, its whole part (exact in integers).
    const std::int64_t y0 = p.y;
    const std::int64_t y1 = Punkt(kurve, i + 1).y;
    // Integer interpolation truncated toward zero. Example: y0 = 100, y1 = 0, l = 3, k = 1 gives
    // (300 - 100) / 3 = 66.
    const auto yNeu = static_cast<std::int32_t>((y0 * l + (y1 - y0) * k) / l);
    sicherung();
    if (const int code = KurvenpunkteAllozieren(sgak, kurve.anzahl + 1); code != 0) {
        return {.fehler = code};
    }
    ++kurve.anzahl;
    // Points from i + 1 on move up one from the end backwards; k + (l - k) keeps the split line at
    // l ticks in all.
    for (int j = kurve.anzahl - 1; j > i + 1; --j) {
        Punkt(kurve, j) = Punkt(kurve, j - 1);
    }
    Punkt(kurve, i).laenge = static_cast<std::int32_t>(k);
    Punkt(kurve, i + 1) = {
        .y = yNeu, .laenge = static_cast<std::int32_t>(l - k), .zeitbasis = p.zeitbasis};
    return Geaendert();
}

Aenderung PunktAufloesenBei(int i, Sicherung sicherung) {
    KurvenDaten& kurve = Kurve();
    if (!Intakt(kurve)) {
        return {};
    }
    // A curve of a single point is never reduced further.
    if (kurve.anzahl <= 1) {
        return Abgelehnt(kMeldungLetzterPunkt);
    }
    if (i < 0 || i >= kurve.anzahl) {
        return {};
    }
    // Removing the first point drops its line, so every later point starts earlier by that line's
    // duration.
    const bool letzter = i == kurve.anzahl - 1;
    const bool innen = i > 0 && !letzter;
    if (innen) {
        const KurvenPunkt& vorher = Punkt(kurve, i - 1);
        const KurvenPunkt& punkt = Punkt(kurve, i);
        if (vorher.zeitbasis != punkt.zeitbasis) {
            return Abgelehnt(kAufloesenZeitbasen);
        }
        // The sum is widened so two large lengths cannot overflow before the test.
        if (static_cast<std::int64_t>(vorher.laenge) + punkt.laenge > kMaxTicks) {
            return Abgelehnt(kAufloesenZuLang);
        }
    }
    sicherung();
    if (innen) {
        Punkt(kurve, i - 1).laenge += Punkt(kurve, i).laenge;  // the joint duration stays
    }
    // The array keeps its size: removing never allocates, so it cannot fail.
    kurve.punkte.erase(kurve.punkte.begin() + i);
    --kurve.anzahl;
    if (letzter) {
        // The former second-to-last point is now last, so its line becomes the closing line.
        Punkt(kurve, kurve.anzahl - 1).laenge = 1;  // a closing line of one tick
    }
    return Geaendert();
}

Aenderung PunktkoordinatenSetzen(int i, std::optional<std::int64_t> zeit, std::optional<double> y,
                                 Sicherung sicherung) {
    KurvenDaten& kurve = Kurve();
    if (!Intakt(kurve) || i < 0 || i >= kurve.anzahl) {
        return {};
    }
    Aenderung ergebnis;
    // The snapshot is taken at most once, even when both time and y change.
    auto sichernEinmal = [&] {
        if (!ergebnis.geaendert) {
            sicherung();
        }
        ergebnis.geaendert = true;
    };
    const std::int64_t t = StartzeitUs(i);
    const bool letzter = i == kurve.anzahl - 1;
    if (zeit && *zeit != t) {
        if (i == 0) {
            return Abgelehnt(kMeldungErsterPunktZeit);
        }
        KurvenPunkt& vorher = Punkt(kurve, i - 1);
        KurvenPunkt& punkt = Punkt(kurve, i);
        const std::int64_t tickVorher = Tick(vorher);
        const std::int64_t tickPunkt = Tick(punkt);
        // dt must fit both grids. Example: a 500 us line before and a 200 us line after, dt =
        // 1000: the line before gains 2 ticks and the point's own line loses 5.
        const std::int64_t dt = *zeit - t;
        // The last point's own line is its closing line: its grid counts too.
        if (tickVorher <= 0 || tickPunkt <= 0 || dt % tickVorher != 0 || dt % tickPunkt != 0) {
            return Abgelehnt(kZeitraster);
        }
        // The point can neither reach nor pass the previous point.
        if (*zeit <= StartzeitUs(i - 1)) {
            return Abgelehnt(kZeitZuKlein);
        }
        // The last point has no next point to bound it, and its closing line keeps its length.
        if (!letzter && *zeit >= StartzeitUs(i + 1)) {
            return Abgelehnt(kZeitZuGross);
        }
        const std::int64_t lVorher = vorher.laenge + dt / tickVorher;
        const std::int64_t lPunkt = punkt.laenge - dt / tickPunkt;
        if (lVorher > kMaxTicks || (!letzter && lPunkt > kMaxTicks)) {
            return Abgelehnt(kVerschiebenZuLang);
        }
        sichernEinmal();
        vorher.laenge = static_cast<std::int32_t>(lVorher);
        if (!letzter) {
            punkt.laenge = static_cast<std::int32_t>(lPunkt);
        }
    }
    if (y) {
        // Checked in double with the thresholds of "+ 0.5, truncated", before any
        // conversion; not a number is too large.
        const double w = *y + 0.5;
        // Examples: y = -1.5 gives w = -1 and is refused; y = 4095.4 passes; y = 4095.5 gives w =
        // 4096 and is refused. An earlier time change stays in ergebnis.
        if (w <= -1.0) {
            ergebnis.ablehnung = kMeldungYZuKlein;
            return ergebnis;
        }
        if (!(w < 4096.0)) {
            ergebnis.ablehnung = kMeldungYZuGross;
            return ergebnis;
        }
        const int yNeu = DigitalwertRunden(*y);
        // An unchanged digital value takes no snapshot.
        if (yNeu != Punkt(kurve, i).y) {
            sichernEinmal();
            Punkt(kurve, i).y = yNeu;
        }
    }
    return ergebnis;
}
