// The data of the characteristic-curve editor: the one characteristic curve (output 1
// over input 2, both in digits 0..4095), its undo storage, its displayed Y range and
// visible X range, the X arithmetic over the point lengths and the conversions of both
// axes. Plain data: no user-interface include.
//
// Point i starts a line of laenge input digits that ends at the value of point i + 1;
// point 0 lies at X 0. The last point's laenge is a placeholder: from there the curve
// runs flat at the last value up to X 4095. Lengths from a file may be any int32, so
// every sum or difference of lengths is taken in double or 64 bits.
//
// The state below is shared by the files of the characteristic module (window, view,
// tools, transfer, files) and by nothing else.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "curves/KurvenPunkt.h"
#include "curves/editor/Rueckgaengig.h"
#include "platform/util/allocation.h"

// 999 characters of Windows-1252 and the NUL.
inline constexpr std::size_t kKennlKommentarBytes = 1000;
// The last digit of either axis and the end of the X range.
inline constexpr double kKennlXEnde = 4095.0;

// Codes of this file.
inline constexpr int kFehlerKennlinienspeicher = -600502;  // KennlinienspeicherInit
inline constexpr int kFehlerKennlinienpunkte = -600503;    // KennlPunkteAllozieren

struct KennlinienDaten {
    std::int32_t anzahl = 0;
    // kKennlKommentarBytes bytes, NUL-terminated Windows-1252; empty in the undo slots.
    util::SeamVector<char> kommentar;
    // Output-2 value and rise time: filled only in the copy the file writer stores.
    double begrenzung = 0.0;
    double anstiegszeit = 0.0;
    // At least `anzahl` points; only the first `anzahl` count.
    util::SeamVector<KurvenPunkt> punkte;
};

// ---- Model state (start values: KennlinienspeicherInit, or program start) ----
extern std::array<KennlinienDaten, 1> sgKennlinie;
extern int sgKennlak;  // always 0
// The undo ring of the characteristic (curves/editor/Rueckgaengig.h): ten snapshots,
// the undo and redo steps and the slot the next snapshot fills.
extern RueckgaengigRing sgKennlRueckgaengigRing;
// Displayed Y range, digital.
extern int sgKennlYZoomMin;
extern int sgKennlYZoomMax;
// Visible X range in input digits, both ends included.
extern double sgKennlXAnsichtMin;
extern double sgKennlXAnsichtMax;
// Changed since the last save, load or "Neu"; and the file the curve belongs to
// (empty: none). Written by the editing and file operations, read by the prompt.
extern char sgKennlGeaendert;
extern std::string sgKennlDateiname;

// Allocates the curve (one point {4095, 0, 0}, room for two, an empty comment) and the
// ten undo slots (two points each), and sets every value above to its start; the
// changed flag and the file name stay. All or nothing: on an allocation failure
// -600502 and the model as it was before the call.
[[nodiscard]] int KennlinienspeicherInit();
// Frees what KennlinienspeicherInit allocated; values stay.
void KennlinienspeicherFreigeben();
// Program-start state of everything above, nothing allocated; for tests.
void KennlinienmodellZuruecksetzen();

// Resizes the point array of curve c (only sgKennlak exists) to exactly n points,
// keeping the first min(n, old) of them: 0, or -600503 with the array as it was.
// `anzahl` stays: the caller sets it.
[[nodiscard]] int KennlPunkteAllozieren(int c, int n);

// ---- X arithmetic, in input digits ----
double KennlGeradenLaenge(KurvenPunkt p);
// 1.0 for every code.
double KennlCodeFaktor(int code);
// X of point n of the current curve: the sum of the lengths before it.
double KennlPunktX(int n);
// Sum of every length of curve c, the last point's placeholder included.
double KennlGesamtlaenge(int c);
// 4095.0 for any curve.
double KennlXEnde(int c);
// The point whose line holds X: the first i whose line ends at E with floor(X) + 1 <=
// E; the last point for an X at or beyond it (and for NaN).
int KennlinieGeradeBeiX(double x);

// ---- Conversions (unrounded, unclamped; whole digits only through DigitalwertRunden
// of frame/KonfigDaten.h). The caller passes the channel: 0 for Y (output 1), 1 for X
// (input 2), 1 for the output-2 box. ----
double KennlSpannungAusDigital(double digital);
double KennlDigitalAusSpannung(double volt);
double KennlPhysikalischAusSpannung(int c, double volt);
double KennlSpannungAusPhysikalisch(int c, double physikalisch);
double KennlYPhysikalischAusYDigital(int c, double digital);
double KennlYDigitalAusYPhysikalisch(int c, double physikalisch);
double KennlEingangSpannungAusDigital(double digital);
double KennlEingangDigitalAusSpannung(double volt);
double KennlEingangPhysikalischAusSpannung(int c, double volt);
double KennlEingangSpannungAusPhysikalisch(int c, double physikalisch);
double KennlXPhysikalischAusXDigital(int c, double digital);
double KennlXDigitalAusXPhysikalisch(int c, double physikalisch);
