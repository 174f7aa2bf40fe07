/*
 * Converts a dither record to and from its fixed 112-byte little-endian stored form, and tells
 * whether a record can be played as it stands. Both conversions use the same offset table, so a
 * field moved in one must move in the other. The 20 table entries fill the bytes from offset 32 to
 * the end.
 */
#include "curves/DitherDaten.h"

#include "platform/util/bytes.h"

namespace {
constexpr std::size_t kForm = 0;
constexpr std::size_t kFrequenz = 8;
constexpr std::size_t kAmplitude = 16;
constexpr std::size_t kDitherAktiv = 20;
constexpr std::size_t kSchritte = 24;
constexpr std::size_t kTeiler = 28;
constexpr std::size_t kTabelle = 32;
// Bytes 4 to 7, between form and frequenz, stay 0 because DitherZuBytes starts from a zeroed array
// and never writes them.
static_assert(kTabelle + 4 * kDitherTabelleMax == kDitherBytes);
}  // namespace

DitherBytes DitherZuBytes(const DitherDaten& d) {
    DitherBytes b{};
    util::PutInt32LE(b, kForm, d.form);
    util::PutDoubleLE(b, kFrequenz, d.frequenz);
    util::PutInt32LE(b, kAmplitude, d.amplitude);
    util::PutInt32LE(b, kDitherAktiv, d.ditherAktiv);
    util::PutInt32LE(b, kSchritte, d.schritte);
    util::PutInt32LE(b, kTeiler, d.teiler);
    // All 20 entries are written, including those past schritte, so a round trip keeps them.
    for (std::size_t i = 0; i < d.tabelle.size(); ++i) {
        util::PutInt32LE(b, kTabelle + 4 * i, d.tabelle[i]);
    }
    return b;
}

DitherDaten DitherAusBytes(std::span<const std::uint8_t, kDitherBytes> bytes) {
    DitherDaten d;
    d.form = util::GetInt32LE(bytes, kForm);
    d.frequenz = util::GetDoubleLE(bytes, kFrequenz);
    d.amplitude = util::GetInt32LE(bytes, kAmplitude);
    d.ditherAktiv = util::GetInt32LE(bytes, kDitherAktiv);
    d.schritte = util::GetInt32LE(bytes, kSchritte);
    d.teiler = util::GetInt32LE(bytes, kTeiler);
    for (std::size_t i = 0; i < d.tabelle.size(); ++i) {
        d.tabelle[i] = util::GetInt32LE(bytes, kTabelle + 4 * i);
    }
    return d;
}

bool DitherSpielbar(const DitherDaten& d) {
    const bool schritte = d.schritte == 2 || d.schritte == 8 || d.schritte == 12 ||
                          d.schritte == 16 || d.schritte == 20;
    return schritte && d.teiler >= 1 && d.teiler <= 255 && d.form >= 0 && d.form <= 6;
}
