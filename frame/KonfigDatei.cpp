/*
 * Builds and checks the 392-byte configuration file around the record from KonfigZuBytes and
 * KonfigAusBytes, and wraps both with file access. Reading goes through a local record, so the
 * caller's data changes only after every check has passed.
 */
#include "frame/KonfigDatei.h"

#include <cstring>

#include "platform/util/bytes.h"
#include "platform/util/files.h"

namespace {

constexpr std::size_t kVersionOffset = 32;
constexpr std::size_t kTextFeld = 32;

// The text compares as a NUL-terminated string within its 32 bytes.
bool KennungStimmt(std::span<const std::uint8_t> b) {
    const std::size_t laenge = sizeof(kKonfigDateiText) - 1;
    if (std::memcmp(b.data(), kKonfigDateiText, laenge) != 0) {
        return false;
    }
    // The byte after the text must be NUL; the size check in KonfigDateiAuswerten guarantees that
    // this byte exists.
    return b[laenge] == 0;
}

}  // namespace

KonfigDateiBytes KonfigDateiBauen(const KonfigDaten& k) {
    // Zero-initialised, so the NUL after the text and the four reserved bytes 36 to 39 are zero.
    KonfigDateiBytes b{};
    std::memcpy(b.data(), kKonfigDateiText, sizeof(kKonfigDateiText) - 1);
    util::PutInt32LE(b, kVersionOffset, kKonfigDateiVersion);
    const KonfigBytes record = KonfigZuBytes(k);
    std::memcpy(b.data() + kKonfigDateiRecordOffset, record.data(), record.size());
    return b;
}

int KonfigDateiAuswerten(std::span<const std::uint8_t> bytes, KonfigDaten* out) {
    static_assert(kTextFeld > sizeof(kKonfigDateiText) - 1);
    if (bytes.size() < kKonfigDateiBytes) {
        return kKonfigDateiLadenLesen;
    }
    if (!KennungStimmt(bytes)) {
        return kKonfigDateiLadenKennung;
    }
    if (util::GetInt32LE(bytes, kVersionOffset) != kKonfigDateiVersion) {
        return kKonfigDateiLadenVersion;
    }
    *out = KonfigAusBytes(bytes.subspan<kKonfigDateiRecordOffset, kKonfigBytes>());
    return 0;
}

int KonfigDateiSchreiben(const std::string& pfad, const KonfigDaten& k) {
    const KonfigDateiBytes b = KonfigDateiBauen(k);
    const util::WriteResult r = util::WriteFileAtomically(
        pfad, std::string(reinterpret_cast<const char*>(b.data()), b.size()));
    return util::SaveErrorCode(r, kKonfigDateiSpeichernOeffnen, kKonfigDateiSpeichernSchreiben);
}

int KonfigDateiLesen(const std::string& pfad, KonfigDaten* out) {
    util::InputFile f;
    if (f.Open(pfad) != util::ReadResult::kOk) {
        return kKonfigDateiLadenOeffnen;
    }
    KonfigDateiBytes b{};
    // Asks for exactly 392 bytes; anything beyond them in a longer file is never read.
    const long long gelesen = f.Read(b.data(), b.size());
    f.Close();
    if (gelesen != static_cast<long long>(b.size())) {
        return kKonfigDateiLadenLesen;
    }
    KonfigDaten neu{};
    const int code = KonfigDateiAuswerten(b, &neu);
    if (code == 0) {
        *out = neu;
    }
    return code;
}
