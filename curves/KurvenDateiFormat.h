// The curve file *.dmr as bytes: a 4600-byte header, little-endian, then the points of
// curves 1 to 4, always all four. Plain data: the file operations with their dialogs
// live in KurvenDatei.
//
//   offset  content
//   0       the mark "dmv7r Kurvengenerator Datei", NUL-terminated in 32 bytes
//   32      int32 version 1
//   36      int32 curve-count mode
//   40      four comments of 1000 bytes: NUL-terminated Windows-1252
//   4040    int32 cycles of curves 1..4
//   4056    int32 rest values of curves 1..4
//   4072    the 112-byte dither record; its word at 4092 holds the dither switch
//   4184    the 352-byte configuration record
//   4536    per curve 16 bytes: int32 point count, 12 bytes not read
//   4600    12 bytes a point: int32 value, int32 length, time-base byte, 3 zero bytes
//
// The header is built in a zeroed buffer; readers ignore every byte not named above.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "curves/DitherDaten.h"
#include "curves/KurvenModell.h"
#include "curves/KurvenPunkt.h"
#include "frame/KonfigDaten.h"
#include "platform/util/allocation.h"

inline constexpr std::size_t kKurvenDateiKopfBytes = 4600;
inline constexpr std::size_t kKurvenDateiPunktBytes = 12;
inline constexpr char kKurvenDateiKennung[] = "dmv7r Kurvengenerator Datei";
inline constexpr std::int32_t kKurvenDateiVersion = 1;
// Files are read whole; a longer one is refused before it is read.
inline constexpr std::size_t kKurvenDateiMaxBytes = 64u << 20;
// A comment's field, and the most of it that counts (the rest is its NUL).
inline constexpr std::size_t kKommentarMaxBytes = kKommentarBytes - 1;

// Refusals of the check, in the order it makes them.
inline constexpr int kFehlerKurvenDateiKopf = -304436;      // shorter than the header
inline constexpr int kFehlerKurvenDateiKennung = -1020437;  // not a curve file
inline constexpr int kFehlerKurvenDateiVersion = -303438;   // not version 1
// A count below 1, counts no file within the read bound can hold, a curve that would
// need more than 2^31 - 1 bytes, or no memory for the points.
inline constexpr int kFehlerKurvenDateiPunktzahl = -600439;
inline constexpr int kFehlerKurvenDateiPunkte = -304412;  // the points end early

// What the header holds besides the counts.
struct KurvenDateiKopf {
    std::int32_t modus = 4;
    // Windows-1252 bytes up to the comment's NUL, at most 999.
    std::array<std::string, kKurven> kommentare;
    std::array<std::int32_t, kKurven> zyklen{};
    std::array<std::int32_t, kKurven> ruhezustand{};
    // As stored: ditherAktiv is the dither switch at the time of saving.
    DitherDaten dither;
    KonfigDaten konfig = KonfigStandard();
};

// A checked file.
struct KurvenDatei {
    KurvenDateiKopf kopf;
    // Each curve's points, at least one (behind the points it already had when the
    // check was asked for an append).
    std::array<util::SeamVector<KurvenPunkt>, kKurven> punkte;
};

// The whole file. Comments longer than 999 bytes are cut; point reserved bytes are 0.
std::string KurvenDateiBauen(const KurvenDateiKopf& kopf, const KurvenPunkteSicht& punkte);

// Checks the bytes of a file in the order: header length, mark, version, counts
// (in 64-bit arithmetic, before anything is allocated), points length. On 0 *out
// holds the file; on a refusal *out is as it was. A longer file counts with the bytes
// its counts name. With `davor` (an append) each curve's points come behind those
// given there, and a curve whose combined points would need more than 2^31 - 1 bytes
// is refused.
[[nodiscard]] int KurvenDateiAuswerten(std::span<const std::uint8_t> bytes, KurvenDatei* out,
                                       const KurvenPunkteSicht* davor = nullptr);
