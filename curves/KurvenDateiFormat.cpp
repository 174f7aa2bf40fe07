/*
 * Converts the curve file between bytes and a KurvenDateiKopf plus one point vector per curve. The
 * header sits at fixed offsets, checked against each other by the static_asserts, and its integers
 * are 32-bit little-endian. The points of all curves follow the header back to back, curve 0
 * first, each curve's count taken from the header. KurvenDateiBauen writes into a zero-filled
 * string, so unused bytes are 0. KurvenDateiAuswerten checks size, mark, version and counts before
 * allocating, and writes *out only when everything has been read.
 */
#include "curves/KurvenDateiFormat.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <new>

#include "platform/util/bytes.h"

namespace {

constexpr std::size_t kKennungFeld = 32;
// The version follows directly after the 32-byte mark field.
constexpr std::size_t kVersion = 32;
constexpr std::size_t kModus = 36;
constexpr std::size_t kKommentare = 40;
constexpr std::size_t kZyklen = 4040;
constexpr std::size_t kRuhezustand = 4056;
constexpr std::size_t kDither = 4072;
constexpr std::size_t kKonfig = 4184;
constexpr std::size_t kAnzahlen = 4536;
// Count slots are 16 bytes apart; only the first 4 bytes of each are read or written.
constexpr std::size_t kAnzahlSchritt = 16;
static_assert(kKommentare + kKurven * kKommentarBytes == kZyklen);
static_assert(kDither + kDitherBytes == kKonfig);
static_assert(kKonfig + kKonfigBytes == kAnzahlen);
static_assert(kAnzahlen + kKurven * kAnzahlSchritt == kKurvenDateiKopfBytes);
static_assert(sizeof(kKurvenDateiKennung) <= kKennungFeld);

// Cap on one curve's point bytes after appending.
constexpr std::int64_t kKurveMaxBytes = std::numeric_limits<std::int32_t>::max();

// The mark compares as a NUL-terminated string: nothing behind its NUL counts.
bool KennungStimmt(std::span<const std::uint8_t> b) {
    // sizeof counts the NUL, so the terminator is compared as well. The builder copies the mark
    // without it, but its zero-filled buffer supplies that 0 byte.
    return std::memcmp(b.data(), kKurvenDateiKennung, sizeof(kKurvenDateiKennung)) == 0;
}

std::string KommentarAusFeld(std::span<const std::uint8_t> feld) {
    const auto* anfang = reinterpret_cast<const char*>(feld.data());
    // Reads up to the first NUL, but at most kKommentarMaxBytes even when the field holds no NUL.
    const std::size_t max = std::min(feld.size(), kKommentarMaxBytes);
    return std::string(anfang,
                       static_cast<std::size_t>(std::find(anfang, anfang + max, '\0') - anfang));
}

// Each point takes y, laenge and a one-byte time-base code: nine bytes at the start of its slot.
void PunktSchreiben(std::span<std::uint8_t> b, std::size_t at, const KurvenPunkt& p) {
    util::PutInt32LE(b, at, p.y);
    util::PutInt32LE(b, at + 4, p.laenge);
    b[at + 8] = p.zeitbasis;
}

KurvenPunkt PunktLesen(std::span<const std::uint8_t> b, std::size_t at) {
    return {.y = util::GetInt32LE(b, at),
            .laenge = util::GetInt32LE(b, at + 4),
            .zeitbasis = b[at + 8]};
}

}  // namespace

std::string KurvenDateiBauen(const KurvenDateiKopf& kopf, const KurvenPunkteSicht& punkte) {
    std::size_t summe = 0;
    for (const auto& p : punkte) {
        summe += p.size();
    }
    // Zero-filled, so padding, unused comment bytes and the mark's terminator are all 0.
    std::string datei(kKurvenDateiKopfBytes + kKurvenDateiPunktBytes * summe, '\0');
    const std::span<std::uint8_t> b(reinterpret_cast<std::uint8_t*>(datei.data()), datei.size());
    std::memcpy(b.data(), kKurvenDateiKennung, sizeof(kKurvenDateiKennung) - 1);
    util::PutInt32LE(b, kVersion, kKurvenDateiVersion);
    util::PutInt32LE(b, kModus, kopf.modus);
    for (std::size_t k = 0; k < kKurven; ++k) {
        const std::string& text = kopf.kommentare[k];
        std::memcpy(b.data() + kKommentare + k * kKommentarBytes, text.data(),
                    std::min(text.size(), kKommentarMaxBytes));
        util::PutInt32LE(b, kZyklen + 4 * k, kopf.zyklen[k]);
        util::PutInt32LE(b, kRuhezustand + 4 * k, kopf.ruhezustand[k]);
        util::PutInt32LE(b, kAnzahlen + kAnzahlSchritt * k,
                         static_cast<std::int32_t>(punkte[k].size()));
    }
    const DitherBytes dither = DitherZuBytes(kopf.dither);
    std::memcpy(b.data() + kDither, dither.data(), dither.size());
    const KonfigBytes konfig = KonfigZuBytes(kopf.konfig);
    std::memcpy(b.data() + kKonfig, konfig.data(), konfig.size());
    // Points start right after the header, in curve order, with no gap between curves.
    std::size_t at = kKurvenDateiKopfBytes;
    for (const auto& kurve : punkte) {
        for (const KurvenPunkt& p : kurve) {
            PunktSchreiben(b, at, p);
            at += kKurvenDateiPunktBytes;
        }
    }
    return datei;
}

int KurvenDateiAuswerten(std::span<const std::uint8_t> bytes, KurvenDatei* out,
                         const KurvenPunkteSicht* davor) {
    // Too short for the header: nothing is read, not even the mark.
    if (bytes.size() < kKurvenDateiKopfBytes) {
        return kFehlerKurvenDateiKopf;
    }
    if (!KennungStimmt(bytes)) {
        return kFehlerKurvenDateiKennung;
    }
    if (util::GetInt32LE(bytes, kVersion) != kKurvenDateiVersion) {
        return kFehlerKurvenDateiVersion;
    }
    // Counts first, in 64 bits: a count no file within the read bound can hold is
    // refused before anything is allocated.
    std::array<std::int64_t, kKurven> anzahl{};
    std::int64_t summe = 0;
    for (std::size_t k = 0; k < kKurven; ++k) {
        anzahl[k] = util::GetInt32LE(bytes, kAnzahlen + kAnzahlSchritt * k);
        // Every curve must bring at least one point; a count of 0 or less refuses the whole file.
        if (anzahl[k] < 1) {
            return kFehlerKurvenDateiPunktzahl;
        }
        const std::int64_t alt =
            davor != nullptr ? static_cast<std::int64_t>((*davor)[k].size()) : 0;
        // In 64 bits a count near the 32-bit limit times the point size cannot overflow; when
        // appending, the curve's existing points count too.
        if ((alt + anzahl[k]) * static_cast<std::int64_t>(kKurvenDateiPunktBytes) >
            kKurveMaxBytes) {
            return kFehlerKurvenDateiPunktzahl;
        }
        summe += anzahl[k];
    }
    const std::int64_t laenge = static_cast<std::int64_t>(kKurvenDateiKopfBytes) +
                                static_cast<std::int64_t>(kKurvenDateiPunktBytes) * summe;
    if (laenge > static_cast<std::int64_t>(kKurvenDateiMaxBytes)) {
        return kFehlerKurvenDateiPunktzahl;
    }
    // A longer file is accepted; bytes after the last point are ignored.
    if (static_cast<std::int64_t>(bytes.size()) < laenge) {
        return kFehlerKurvenDateiPunkte;
    }

    // Built in a local so that any refusal below leaves *out as it was.
    KurvenDatei neu;
    KurvenDateiKopf& kopf = neu.kopf;
    kopf.modus = util::GetInt32LE(bytes, kModus);
    for (std::size_t k = 0; k < kKurven; ++k) {
        kopf.kommentare[k] =
            KommentarAusFeld(bytes.subspan(kKommentare + k * kKommentarBytes, kKommentarBytes));
        kopf.zyklen[k] = util::GetInt32LE(bytes, kZyklen + 4 * k);
        kopf.ruhezustand[k] = util::GetInt32LE(bytes, kRuhezustand + 4 * k);
    }
    kopf.dither = DitherAusBytes(bytes.subspan<kDither, kDitherBytes>());
    kopf.konfig = KonfigAusBytes(bytes.subspan<kKonfig, kKonfigBytes>());
    std::size_t at = kKurvenDateiKopfBytes;
    try {
        for (std::size_t k = 0; k < kKurven; ++k) {
            auto& ziel = neu.punkte[k];
            const std::span<const KurvenPunkt> alt =
                davor != nullptr ? (*davor)[k] : std::span<const KurvenPunkt>();
            ziel.reserve(alt.size() + static_cast<std::size_t>(anzahl[k]));
            // The existing points are copied first, then the file's are pushed after them into the
            // space already reserved.
            ziel.assign(alt.begin(), alt.end());
            for (std::int64_t i = 0; i < anzahl[k]; ++i) {
                ziel.push_back(PunktLesen(bytes, at));
                at += kKurvenDateiPunktBytes;
            }
        }
    } catch (const std::bad_alloc&) {
        return kFehlerKurvenDateiPunktzahl;
    }
    *out = std::move(neu);
    return 0;
}
