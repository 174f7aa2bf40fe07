#include "frame/KonfigDatei.h"

#include <cstring>

#include "platform/util/files.h"

namespace {

constexpr std::size_t kVersionOffset = 32;
constexpr std::size_t kTextFeld = 32;

void PutInt32(KonfigDateiBytes& b, std::size_t at, std::int32_t v) {
    const auto u = static_cast<std::uint32_t>(v);
    for (int i = 0; i < 4; ++i) {
        b[at + i] = static_cast<std::uint8_t>(u >> (8 * i));
    }
}

std::int32_t GetInt32(std::span<const std::uint8_t> b, std::size_t at) {
    std::uint32_t u = 0;
    for (int i = 0; i < 4; ++i) {
        u |= static_cast<std::uint32_t>(b[at + i]) << (8 * i);
    }
    return static_cast<std::int32_t>(u);
}

// The text compares as a NUL-terminated string within its 32 bytes.
bool KennungStimmt(std::span<const std::uint8_t> b) {
    const std::size_t laenge = sizeof(kKonfigDateiText) - 1;
    if (std::memcmp(b.data(), kKonfigDateiText, laenge) != 0) {
        return false;
    }
    return b[laenge] == 0;
}

}  // namespace

KonfigDateiBytes KonfigDateiBauen(const KonfigDaten& k) {
    KonfigDateiBytes b{};
    std::memcpy(b.data(), kKonfigDateiText, sizeof(kKonfigDateiText) - 1);
    PutInt32(b, kVersionOffset, kKonfigDateiVersion);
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
    if (GetInt32(bytes, kVersionOffset) != kKonfigDateiVersion) {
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
