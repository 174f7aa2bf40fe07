// The data of the curve generator: four cyclic curves of lines with time bases, their
// cycles, rest values and Y settings, the undo ring and clipboard storage, the dither
// record, the visible time range, and the arithmetic of durations, times and
// conversions. Plain data: no user-interface include.
//
// A curve of n >= 1 points: point i starts a line from its value to the value of the
// next point lasting laenge ticks of its time base; the last point's line (the closing
// line) leads back to the value of point 0. Curve k drives output k + 1 and converts
// through output channel k of gKonfig.
//
// The state below is shared by the files of the curve module (window, view, editing,
// transfer, files) and by nothing else.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "curves/DitherDaten.h"
#include "curves/KurvenPunkt.h"
#include "curves/editor/Rueckgaengig.h"
#include "platform/util/allocation.h"

inline constexpr int kKurven = 4;
inline constexpr int kRueckgaengigSlots = kRingSlots;
// 999 characters of Windows-1252 and the NUL.
inline constexpr std::size_t kKommentarBytes = 1000;

// Codes of this file.
inline constexpr int kFehlerKurvenspeicher = -600402;  // KurvenspeicherInit
inline constexpr int kFehlerKurvenpunkte = -600403;    // KurvenpunkteAllozieren

struct KurvenDaten {
    std::int32_t anzahl = 0;
    // The dither switch as last stored for this curve; nothing reads it.
    std::int32_t ditherAktiv = 0;
    // kKommentarBytes bytes, NUL-terminated Windows-1252; empty (no buffer) in the
    // clipboard.
    util::SeamVector<char> kommentar;
    // At least `anzahl` points; only the first `anzahl` count.
    util::SeamVector<KurvenPunkt> punkte;
};

// The points of a curve that may be read: `anzahl`, never more than the array holds
// (after KurvenspeicherFreigeben, or while an edit resizes).
inline int Punktzahl(const KurvenDaten& d) {
    return d.punkte.size() < static_cast<std::size_t>(d.anzahl) ? static_cast<int>(d.punkte.size())
                                                                : d.anzahl;
}

// The points of the four curves, each as far as it may be read.
using KurvenPunkteSicht = std::array<std::span<const KurvenPunkt>, kKurven>;

// ---- Model state (start values: KurvenspeicherInit, or program start where noted) ----
extern std::array<KurvenDaten, kKurven> sgKurven;
extern int sgak;                                // current curve 0..3; 0 from program start
extern int sgKurvenanzahl;                      // curve-count mode 1, 2 or 4; 4 from program start
extern std::array<int, kKurven> sgZyklen;       // 0 = endless, 0..65535
extern std::array<int, kKurven> sgRuhezustand;  // digital 0..4095
extern std::array<int, kKurven> sgYZoomMin;     // digital
extern std::array<int, kKurven> sgYZoomMax;
extern std::array<double, kKurven> sgYRaster;  // physical, 0 = off
// The visible time range of the main graph in microseconds, both ends included.
extern double sgXAnsichtMin;
extern double sgXAnsichtMax;
// One undo ring per curve (editor/Rueckgaengig.h).
extern std::array<RueckgaengigRing, kKurven> sgRueckgaengigRing;
extern KurvenDaten sgZwischenablage;
extern DitherDaten sgDither;
// Changed since the last save, load, append or "Neu"; and the file the curves belong
// to (empty: none). Written by the editing and file operations, read by the prompt.
extern char sgKurvenGeaendert;
extern std::string sgDateiname;

// Allocates the four curves (one point {0, 1, 10 ms}, an empty comment), the undo ring
// and the clipboard, and sets every value above to its start. All or nothing: on an
// allocation failure -600402 and the model as it was before the call.
[[nodiscard]] int KurvenspeicherInit();
// Frees what KurvenspeicherInit allocated; values stay.
void KurvenspeicherFreigeben();
// Program-start state of everything above, nothing allocated; for tests.
void KurvenmodellZuruecksetzen();

// Resizes the point array to n points (n >= 0), keeping the first min(n, old) points;
// false (array as it was) when memory cannot be had. `anzahl` stays: the caller sets it.
[[nodiscard]] bool PunkteGroesseAendern(KurvenDaten& daten, int n) noexcept;
// The same for curve k: 0, or -600403 with the array as it was.
[[nodiscard]] int KurvenpunkteAllozieren(int k, int n);

// The points of sgKurven, Punktzahl() of each.
KurvenPunkteSicht PunkteAllerKurven();

// ---- Durations and times, in microseconds ----
// laenge x one tick of the point's time base; 0.0 for an unknown code.
double GeradenDauer(KurvenPunkt p);
double KurvenGesamtdauer(int k);
// The longest of the four curves (0.0 if all are 0).
double MaxKurvendauer();
// Start of point n of the current curve; n = anzahl gives its duration.
double PunktStartzeit(int n);
// The line of the current curve that holds time t: the first line i whose end E
// satisfies floor(t) + 1 <= E (lines cover [start, end)); the last line when none.
int GeradeBeiZeit(double t);
// Bytes of curve k in the box's curve image: 9 per point.
int KurveSpeicherbedarf(int k);
// b if b >= a, else a.
double MaxWert(double a, double b);

// ---- Conversions of an output value (unrounded, unclamped; whole digits only through
// DigitalwertRunden of frame/KonfigDaten.h) ----
double SpannungAusDigital(double digital);
double DigitalAusSpannung(double volt);
double PhysikalischAusSpannung(int k, double volt);
double SpannungAusPhysikalisch(int k, double physikalisch);
double YPhysikalischAusYDigital(int k, double digital);
double YDigitalAusYPhysikalisch(int k, double physikalisch);
