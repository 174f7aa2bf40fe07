// The device curve image: what the box plays its curves from, at address 0 of its
// memory type 4. Plain data: building it from the curves, and taking one read from
// the box apart again. Every number in it is big-endian.
//
//   0   checksum: 1 + the sum of bytes 2 .. last, mod 65536
//   2   end of area 1 .. 4 (index of its last byte; 0 for areas beyond the count)
//   10  cycles of curves 1 .. 4, low 16 bits
//   18  rest values of outputs 1 .. 4, low 16 bits
//   26  curve count 1, 2 or 4
//   32  dither steps, 34 divider, 36 the table of signed 16-bit steps (zero up to 95)
//   96  the point records of the curves in use, 9 bytes each, curve after curve:
//       y, laenge (16 bits each), the box's time-base number 0..7, four zero bytes
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "curves/DitherDaten.h"
#include "curves/KurvenModell.h"
#include "curves/KurvenPunkt.h"
#include "platform/util/allocation.h"

inline constexpr int kAbbildGroesse = 32768;
inline constexpr int kAbbildKopf = 96;
inline constexpr int kGeraetpunkt = 9;
// 3630 x 9 + 96 = 32766 bytes.
inline constexpr int kAbbildPunkteMax = (kAbbildGroesse - kAbbildKopf) / kGeraetpunkt;

// Codes of reading an image back.
inline constexpr int kFehlerKopfpuffer = -600404;
inline constexpr int kFehlerAbbildpuffer = -600406;
inline constexpr int kFehlerKurvenanzahl = -1019405;
inline constexpr int kFehlerPruefsumme = -897407;
inline constexpr int kFehlerBereichAnfang = -1019408;
inline constexpr int kFehlerBereichEnde = -1019409;
inline constexpr int kFehlerPunktAbgeschnitten = -1019411;
inline constexpr int kFehlerPunkteZuteilen = -600410;
inline constexpr int kFehlerPunkteWachsen = -600416;
inline constexpr int kFehlerPunkteGroesse = -600417;
inline constexpr int kFehlerGeraetezeitbasis = -1019418;

// Why a point could not go into the image.
enum class Kodierfehler {
    kKeiner,
    kKeinPlatz,            // the record would not end within 32768 bytes
    kUnbekannteZeitbasis,  // no device number for the point's time base
};

using Kurvenabbildbytes = std::array<std::uint8_t, kAbbildGroesse>;

// Appends p at *position as a record and moves the position on by 9. On a refusal
// nothing is written and the position stays.
Kodierfehler KurvenpunktKodieren(Kurvenabbildbytes& bild, int* position, const KurvenPunkt& p);

// (1 + the sum of bytes a .. b) mod 65536: Speichersumme over that range.
std::uint16_t SpeicherPruefsumme(const std::uint8_t* bild, int a, int b);

// What the image is made of: the four curves (those below `anzahl` are written), the
// cycles and rest values of all four, the count, and the dither (when `ditherAn`, its
// steps, divider and table; otherwise one step 0 with divider 1).
struct Kurvenabbildquelle {
    const std::array<KurvenDaten, kKurven>& kurven;
    const std::array<int, kKurven>& zyklen;
    const std::array<int, kKurven>& ruhezustand;
    int anzahl;
    bool ditherAn;
    const DitherDaten& dither;
};

struct Kurvenabbild {
    Kurvenabbildbytes bytes{};
    int laenge = 0;                               // bytes to write; 0 after a refusal
    Kodierfehler fehler = Kodierfehler::kKeiner;  // the first refusal; building stops there
};

// The whole image. A dither record beyond its ranges is held within them: at most 20
// steps (the table ends before 96), a divider of 1..255, steps of 16 bits.
void KurvenSpeicherabbildBauen(const Kurvenabbildquelle& quelle, Kurvenabbild* abbild);

// ---- Reading back ----

// The header as read: every field, with the areas of the count checked.
struct Kurvenabbildkopf {
    std::uint16_t pruefsumme = 0;
    std::array<int, kKurven> bereichEnde{};
    std::array<int, kKurven> zyklen{};
    std::array<int, kKurven> ruhezustand{};
    int anzahl = 0;
    // End of the last used area + 1: the bytes from address 0 that hold the image.
    int laenge = 0;
};

// From the first 96 bytes (fewer count as a wrong count): -1019405 for a count other
// than 1, 2 or 4; for each used
// area in order (area 1 starts at 96, each next one after the end of the one before)
// -1019408 when it starts before 96 or ends before it starts, -1019409 when it ends
// past 32768 bytes. *kopf changes only on 0.
[[nodiscard]] int KurvenabbildkopfLesen(std::span<const std::uint8_t> kopf,
                                        Kurvenabbildkopf* ergebnis);

// The records of one area (its first and last byte within bild) as points. -1019408
// for an area that ends before it starts, -1019411 when the last record is cut off
// (or the area runs past bild), -1019418 for a device number above 7,
// -600410 / -600416 / -600417 when memory for the points cannot be had (first
// allocation, growing, the exact size). *punkte changes only on 0.
[[nodiscard]] int KurvenpunkteDekodieren(std::span<const std::uint8_t> bild, int erster,
                                         int letzter, util::SeamVector<KurvenPunkt>* punkte);

// The curves of an image read back, not yet applied.
struct GelesenesKurvenabbild {
    int anzahl = 0;
    std::array<util::SeamVector<KurvenPunkt>, kKurven> punkte;  // the first `anzahl` count
    std::array<int, kKurven> zyklen{};
    std::array<int, kKurven> ruhezustand{};
};

// bild: the kopf.laenge bytes from address 0. -897407 when the checksum differs,
// then each used area through KurvenpunkteDekodieren; its code stops the reading.
// *ergebnis changes only on 0, and then every used curve has at least one point.
[[nodiscard]] int KurvenabbildLesen(const Kurvenabbildkopf& kopf,
                                    std::span<const std::uint8_t> bild,
                                    GelesenesKurvenabbild* ergebnis);
