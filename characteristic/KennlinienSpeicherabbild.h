// The slot image of a characteristic in the box's memory type 4: 8224 bytes,
// big-endian, one for each of the seven slots.
//
//   0   2     checksum: Speichersumme of bytes 2..8223 (2..33 for an empty slot)
//   2   2     zero
//   4   2     output-2 value, digital 0..4095
//   6   3     rise-time code (KennlinienAnstiegszeit.h)
//   9   1     empty flag: 0 written curve, 1 empty slot
//   10  22    zero
//   32  8192  table: entry x is output 1 in digits for input 2 = x (x = 0..4095)
//
// An empty slot is marked by the first 34 bytes alone (00 CF, zeros, byte 9 = 01,
// zeros, one entry 00 CD). Plain data: no user interface, no port.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "curves/KurvenPunkt.h"
#include "platform/util/allocation.h"

inline constexpr std::size_t kKennlAbbildBytes = 8224;
inline constexpr std::size_t kKennlLeerabbildBytes = 34;
inline constexpr std::size_t kKennlTabelleStart = 32;
inline constexpr int kKennlTabelleEintraege = 4096;
inline constexpr int kKennlSlots = 7;

using KennlinienSpeicherabbild = std::array<std::uint8_t, kKennlAbbildBytes>;
using KennlinienLeerabbild = std::array<std::uint8_t, kKennlLeerabbildBytes>;

// Codes of the image.
inline constexpr int kFehlerKennlZuLang = -1023505;            // lengths add up to more than 4096
inline constexpr int kFehlerKennlZuVieleEintraege = -1019526;  // decoding more than 4096
inline constexpr int kFehlerKennlDekodierListe = -600527;      // decoding: the entry list
inline constexpr int kFehlerKennlDekodierPunkte = -600528;     // decoding: the point array

// Device address of slot n (1..7): (n - 1) x 8224.
int KennlSlotAdresse(int slot);

// (1 + sum of the bytes a..b) mod 65536; a and b are indexes into the image.
std::uint16_t KennlSpeicherPruefsumme(std::span<const std::uint8_t> abbild, std::size_t a,
                                      std::size_t b);

// The table of the points: for point i with L = laenge, y1 = its y and y2 = the next
// point's y (its own for the last), the entries y1 + (y2 - y1) x j / L for j = 0..L-1
// through DigitalwertRunden; L <= 0 adds nothing. The rest repeats the last point's y.
// 0, or kFehlerKennlZuLang (more than 4096 entries) with the table part written.
[[nodiscard]] int KennlTabelleFuellen(std::span<const KurvenPunkt> punkte,
                                      KennlinienSpeicherabbild& abbild);
// Bytes 0..31 of a written curve: zeros, the output-2 digit, the rise-time code, empty
// flag 0, then the checksum over bytes 2..8223 (the table must be filled first).
void KennlKopfFuellen(int ausgang2Digital, int anstiegszeitcode, KennlinienSpeicherabbild& abbild);

KennlinienLeerabbild KennlLeerabbild();

// The header of an image read from the box.
struct KennlAbbildKopf {
    std::uint16_t pruefsumme = 0;
    int ausgang2 = 0;
    int anstiegszeitcode = 0;
    int leer = 0;
};
KennlAbbildKopf KennlAbbildKopfLesen(std::span<const std::uint8_t, kKennlAbbildBytes> abbild);
// The stored checksum against the sum over 2..33 (empty flag set) or 2..8223.
bool KennlPruefsummeStimmt(std::span<const std::uint8_t, kKennlAbbildBytes> abbild);
// How many table entries the image holds: 1 for an empty slot, else 4096.
int KennlEintraege(const KennlAbbildKopf& kopf);

// n table entries from byte `erster` on, as points {entry clamped to 4095 at most,
// laenge 1, zeitbasis 0}, into a new array handed back in *punkte (untouched on any
// failure): 0, kFehlerKennlZuVieleEintraege (n above 4096, or the entries do not fit
// the image), kFehlerKennlDekodierListe or kFehlerKennlDekodierPunkte (memory).
[[nodiscard]] int KennlTabelleDekodieren(std::span<const std::uint8_t> abbild, std::size_t erster,
                                         int n, util::SeamVector<KurvenPunkt>* punkte);
