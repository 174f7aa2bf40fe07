// The characteristic file *.dme, built and read in memory: a 1424-byte header
// (KennlinienDateiKopf), little-endian, then the points, 12 bytes each.
//
//   0     32    "dmv7 Kennlinien Datei", NUL, zeros
//   32    4     version 2
//   36    1000  comment, Windows-1252, NUL-terminated, at most 999 bytes
//   1040  352   the configuration record (KonfigZuBytes)
//   1392  4     point count
//   1400  8     output 2 as a digital value of input 2's scaling (double)
//   1408  8     rise time in ms (double)
//   1424  12 n  the points: int32 y, int32 laenge, time-base byte 0, three zeros
//
// Every other byte is written as 0 and ignored by the reader. Plain data: no user
// interface.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

#include "curves/KurvenPunkt.h"
#include "frame/KonfigDaten.h"
#include "platform/util/allocation.h"

inline constexpr std::size_t kKennlDateiKopfBytes = 1424;
inline constexpr std::size_t kKennlDateiPunktBytes = 12;
// Loads read files up to this size.
inline constexpr std::size_t kKennlDateiMaxBytes = 64u << 20;

// Codes of the reader.
inline constexpr int kFehlerKennlDateiKurz = -304519;      // shorter than the header
inline constexpr int kFehlerKennlDateiKennung = -1025520;  // not a characteristic file
inline constexpr int kFehlerKennlDateiVersion = -303521;   // version not 2
inline constexpr int kFehlerKennlDateiAnzahl = -600522;    // count below 1, too large, or no memory
inline constexpr int kFehlerKennlDateiInhalt = -304504;    // points cut short, a value not finite

// What a file holds besides its fixed bytes.
struct KennlinienDateiInhalt {
    std::string kommentar;  // Windows-1252, at most 999 bytes, no NUL
    KonfigDaten konfig{};
    double ausgang2 = 0.0;  // digital, input 2's scaling
    double anstiegszeit = 0.0;
    util::SeamVector<KurvenPunkt> punkte;
};

// The whole file; a longer comment is cut to 999 bytes (and at a NUL).
std::string KennlinienDateiBauen(std::string_view kommentar, const KonfigDaten& konfig,
                                 double ausgang2, double anstiegszeit,
                                 std::span<const KurvenPunkt> punkte);

// Checks the whole file before anything is handed back: 0 with *inhalt filled, or
// kFehlerKennlDateiKurz, kFehlerKennlDateiKennung, kFehlerKennlDateiVersion,
// kFehlerKennlDateiAnzahl (nothing allocated for an impossible count) or
// kFehlerKennlDateiInhalt, with *inhalt untouched. Bytes after the last point count
// for nothing.
[[nodiscard]] int KennlinienDateiLesen(std::string_view datei, KennlinienDateiInhalt* inhalt);
