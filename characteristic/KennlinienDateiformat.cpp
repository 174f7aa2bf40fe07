/*
 * Builds and reads the characteristic file as one byte buffer, little-endian at fixed offsets.
 * KennlinienDateiBauen zero-fills a buffer of the header plus 12 bytes per point, then writes the
 * identifier, version, comment, configuration record, count, output 2, rise time and points.
 * KennlinienDateiLesen checks, in this order, the length, identifier, version, count, point bytes
 * and both doubles before it writes anything into *inhalt. The comment passes through
 * KommentarInPuffer and KommentarAusPuffer, the configuration through KonfigZuBytes and
 * KonfigAusBytes.
 */
#include "characteristic/KennlinienDateiformat.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <new>
#include <vector>

#include "curves/editor/Kommentareditor.h"
#include "platform/util/bytes.h"

namespace {

constexpr char kKennung[] = "dmv7 Kennlinien Datei";
constexpr std::size_t kKennungBytes = sizeof kKennung;  // with its NUL
constexpr std::int32_t kVersion = 2;

// The fields leave gaps at 1036..1039, 1396..1399 and 1416..1423, and after the identifier up to
// 32. Those bytes are zero from the buffer's fill and are never read.
constexpr std::size_t kVersionAt = 32;
constexpr std::size_t kKommentarAt = 36;
constexpr std::size_t kKommentarBytes = 1000;
constexpr std::size_t kKonfigAt = 1040;
constexpr std::size_t kAnzahlAt = 1392;
constexpr std::size_t kAusgang2At = 1400;
constexpr std::size_t kAnstiegszeitAt = 1408;

// A view of the string's own chars as unsigned bytes, with nothing copied; it is valid only while
// the string_view's data lives.
std::span<const std::uint8_t> Bytes(std::string_view s) {
    return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

}  // namespace

std::string KennlinienDateiBauen(std::string_view kommentar, const KonfigDaten& konfig,
                                 double ausgang2, double anstiegszeit,
                                 std::span<const KurvenPunkt> punkte) {
    // Zero-filled, so every gap and the three bytes after each time-base byte are 0. Example: 2
    // points give 1424 + 24 = 1448 bytes.
    std::vector<std::uint8_t> b(kKennlDateiKopfBytes + kKennlDateiPunktBytes * punkte.size(), 0);
    std::memcpy(b.data(), kKennung, kKennungBytes);
    util::PutInt32LE(b, kVersionAt, kVersion);
    // The comment is written only into its 1000-byte window at offset 36.
    KommentarInPuffer(
        std::string(kommentar),
        std::span<char>(reinterpret_cast<char*>(b.data() + kKommentarAt), kKommentarBytes));
    const KonfigBytes k = KonfigZuBytes(konfig);
    std::copy(k.begin(), k.end(), b.begin() + kKonfigAt);
    // The count is cast to int32 with no range check here.
    util::PutInt32LE(b, kAnzahlAt, static_cast<std::int32_t>(punkte.size()));
    util::PutDoubleLE(b, kAusgang2At, ausgang2);
    util::PutDoubleLE(b, kAnstiegszeitAt, anstiegszeit);
    std::size_t at = kKennlDateiKopfBytes;
    for (const KurvenPunkt& p : punkte) {
        util::PutInt32LE(b, at, p.y);
        util::PutInt32LE(b, at + 4, p.laenge);
        // The time-base byte and the three after it stay 0.
        at += kKennlDateiPunktBytes;
    }
    // Returned as one string, so the caller can write the whole file in one step.
    return std::string(b.begin(), b.end());
}

int KennlinienDateiLesen(std::string_view datei, KennlinienDateiInhalt* inhalt) {
    const std::span<const std::uint8_t> b = Bytes(datei);
    // The whole header must be present before any fixed offset below is read.
    if (b.size() < kKennlDateiKopfBytes) {
        return kFehlerKennlDateiKurz;
    }
    // kKennungBytes includes the NUL, so a longer text that starts with the identifier is refused.
    // Bytes after the NUL, up to 32, are not compared.
    if (std::memcmp(b.data(), kKennung, kKennungBytes) != 0) {
        return kFehlerKennlDateiKennung;
    }
    if (util::GetInt32LE(b, kVersionAt) != kVersion) {
        return kFehlerKennlDateiVersion;
    }
    // In 64 bits: 12 x a count near 2^31 passes the range of int32.
    const std::int64_t anzahl = util::GetInt32LE(b, kAnzahlAt);
    // The largest count a 64 MiB file can hold: (67108864 - 1424) / 12 = 5592286. A larger count
    // is refused before anything is allocated.
    const auto groesste = static_cast<std::int64_t>((kKennlDateiMaxBytes - kKennlDateiKopfBytes) /
                                                    kKennlDateiPunktBytes);
    if (anzahl < 1 || anzahl > groesste) {
        return kFehlerKennlDateiAnzahl;
    }
    const auto n = static_cast<std::size_t>(anzahl);
    // With n at most groesste, 12 * n cannot overflow. Example: a count of 3 needs at least 1424 +
    // 36 = 1460 bytes.
    if (b.size() < kKennlDateiKopfBytes + kKennlDateiPunktBytes * n) {
        return kFehlerKennlDateiInhalt;
    }
    const double ausgang2 = util::GetDoubleLE(b, kAusgang2At);
    const double anstiegszeit = util::GetDoubleLE(b, kAnstiegszeitAt);
    // NaN and infinities are refused before the points are allocated.
    if (!std::isfinite(ausgang2) || !std::isfinite(anstiegszeit)) {
        return kFehlerKennlDateiInhalt;
    }
    util::SeamVector<KurvenPunkt> punkte;
    try {
        punkte.resize(n);
    } catch (const std::bad_alloc&) {
        // An allocation failure reports the same code as an impossible count.
        return kFehlerKennlDateiAnzahl;
    }
    std::size_t at = kKennlDateiKopfBytes;
    for (KurvenPunkt& p : punkte) {
        // The time-base byte in the file is not read; every point gets 0.
        p = {.y = util::GetInt32LE(b, at), .laenge = util::GetInt32LE(b, at + 4), .zeitbasis = 0};
        at += kKennlDateiPunktBytes;
    }
    const std::span<const char> kommentar(datei.data() + kKommentarAt, kKommentarBytes);
    inhalt->kommentar = KommentarAusPuffer(kommentar);
    inhalt->konfig = KonfigAusBytes(b.subspan<kKonfigAt, kKonfigBytes>());
    inhalt->ausgang2 = ausgang2;
    inhalt->anstiegszeit = anstiegszeit;
    // The points are handed over last by swap, and every refusal returns before the first write to
    // *inhalt.
    inhalt->punkte.swap(punkte);
    return 0;
}
