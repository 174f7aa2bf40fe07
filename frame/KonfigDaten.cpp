/*
 * Holds the global configuration record and turns it into and out of its 352-byte little-endian
 * form: two sides of 176 bytes each, written and read through the pointer view of
 * KonfigSeiteFelder. The scaling is two straight lines per channel. Digital maps to volt through
 * the side's full scale over kDigitalMax, and volt maps to physical through the channel's two volt
 * points and their scale values. The exported conversions combine these lines, clamp the channel
 * number and round digital results through DigitalwertRunden.
 */
#include "frame/KonfigDaten.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

#include "platform/util/bytes.h"
#include "platform/util/util.h"

// Initialised with the defaults before main; KonfigStandardwerte restores them.
KonfigDaten gKonfig = KonfigStandard();

void KonfigStandardwerte() {
    gKonfig = KonfigStandard();
}

namespace {

bool EinheitGleich(const Einheitfeld& a, const Einheitfeld& b) {
    // Units compare by their bytes up to the first NUL, so bytes after it do not count.
    return EinheitBytes(a) == EinheitBytes(b);
}

// Offsets of one side; the input side starts 176 bytes after the output side.
constexpr std::size_t kVmax = 0;
// Each array holds one double per channel, 32 bytes apart; units take 9 bytes per channel from
// 136, leaving 172 to 175 reserved.
constexpr std::size_t kMin = 8;
constexpr std::size_t kMax = 40;
constexpr std::size_t kSkalaMin = 72;
constexpr std::size_t kSkalaMax = 104;
constexpr std::size_t kEinheit = 136;
constexpr std::size_t kReserviert = 172;
constexpr std::size_t kSeite = 176;

// Takes a non-const record because the pointers from KonfigSeiteFelder are also written through by
// SeiteLesen; KonfigZuBytes passes a copy for that reason.
void SeiteSchreiben(KonfigBytes& b, std::size_t basis, KonfigDaten& k, KonfigSeite s) {
    const auto r = KonfigSeiteFelder(k, s);
    util::PutDoubleLE(b, basis + kVmax, *r.vmax);
    for (int n = 0; n < kKonfigKanaele; ++n) {
        util::PutDoubleLE(b, basis + kMin + 8 * n, (*r.min)[n]);
        util::PutDoubleLE(b, basis + kMax + 8 * n, (*r.max)[n]);
        util::PutDoubleLE(b, basis + kSkalaMin + 8 * n, (*r.skalamin)[n]);
        util::PutDoubleLE(b, basis + kSkalaMax + 8 * n, (*r.skalamax)[n]);
        const Einheitfeld& e = (*r.einheit)[n];
        for (std::size_t i = 0; i < e.size(); ++i) {
            // The unit is copied byte for byte, including any bytes after its NUL.
            b[basis + kEinheit + 9 * n + i] = static_cast<std::uint8_t>(e[i]);
        }
    }
    for (std::size_t i = 0; i < 4; ++i) {
        b[basis + kReserviert + i] = (*r.reserviert)[i];
    }
}

void SeiteLesen(std::span<const std::uint8_t, kKonfigBytes> b, std::size_t basis, KonfigDaten& k,
                KonfigSeite s) {
    const auto r = KonfigSeiteFelder(k, s);
    *r.vmax = util::GetDoubleLE(b, basis + kVmax);
    for (int n = 0; n < kKonfigKanaele; ++n) {
        (*r.min)[n] = util::GetDoubleLE(b, basis + kMin + 8 * n);
        (*r.max)[n] = util::GetDoubleLE(b, basis + kMax + 8 * n);
        (*r.skalamin)[n] = util::GetDoubleLE(b, basis + kSkalaMin + 8 * n);
        (*r.skalamax)[n] = util::GetDoubleLE(b, basis + kSkalaMax + 8 * n);
        Einheitfeld& e = (*r.einheit)[n];
        for (std::size_t i = 0; i < e.size(); ++i) {
            e[i] = static_cast<char>(b[basis + kEinheit + 9 * n + i]);
        }
    }
    for (std::size_t i = 0; i < 4; ++i) {
        (*r.reserviert)[i] = b[basis + kReserviert + i];
    }
}

// The scaling of one channel in plain numbers.
struct Skala {
    double vollausschlag;
    double v1, v2;  // volt points
    double p1, p2;  // physical values at them
};

Skala SkalaVon(const KonfigDaten& k, KonfigSeite s, int kanal) {
    // An out-of-range channel takes the nearest one: -1 reads channel 0, and a number past the end
    // reads the last channel.
    const int n = std::clamp(kanal, 0, kKonfigKanaele - 1);
    if (s == KonfigSeite::Ausgang) {
        return {k.voutmax, k.outmin[n], k.outmax[n], k.outskalamin[n], k.outskalamax[n]};
    }
    return {k.vinmax, k.inmin[n], k.inmax[n], k.inskalamin[n], k.inskalamax[n]};
}

double VoltZuPhysik(const Skala& s, double volt) {
    // Example: volt points 0 and 10 with scale values 0 and 100 give k 10 and c 0, so 2.5 V is 25.
    const double k = (s.p2 - s.p1) / (s.v2 - s.v1);
    // Equal volt points divide by zero and give an infinite or NaN slope.
    if (!std::isfinite(k)) {
        return s.p1;  // equal volt points: no line, take the scale min
    }
    const double c = s.p1 - s.v1 * k;
    return volt * k + c;
}

double PhysikZuVolt(const Skala& s, double physik) {
    const double k = (s.p2 - s.p1) / (s.v2 - s.v1);
    // A zero slope, from equal scale values, would map every physical value to one voltage.
    if (!std::isfinite(k) || k == 0.0) {
        return s.v1;  // no inverse: take the lower volt point
    }
    const double c = s.p1 - s.v1 * k;
    return (physik - c) / k;
}

double DigitalZuVolt(double vollausschlag, double digital) {
    // Digital 0 is 0 V, so the line has no offset and cd stays 0.
    const double kd = (vollausschlag - 0.0) / kDigitalMax;
    const double cd = 0.0 - 0.0 * kd;
    return digital * kd + cd;
}

double VoltZuDigital(double vollausschlag, double volt) {
    const double kd = (vollausschlag - 0.0) / kDigitalMax;
    if (!std::isfinite(kd) || kd == 0.0) {
        return 0.0;  // full scale 0: every voltage is digital 0
    }
    const double cd = 0.0 - 0.0 * kd;
    return (volt - cd) / kd;
}

}  // namespace

// Only the scaling fields and the full scales are compared, never the reserved bytes; a NaN field
// makes two records unequal even when one is a copy of the other.
int KonfigurationenVergleichen(KonfigDaten a, KonfigDaten b) {
    for (int n = 0; n < kKonfigKanaele; ++n) {
        if (a.outmin[n] != b.outmin[n] || a.outmax[n] != b.outmax[n] ||
            a.outskalamin[n] != b.outskalamin[n] || a.outskalamax[n] != b.outskalamax[n] ||
            !EinheitGleich(a.outeinheit[n], b.outeinheit[n])) {
            return 0;
        }
        if (a.inmin[n] != b.inmin[n] || a.inmax[n] != b.inmax[n] ||
            a.inskalamin[n] != b.inskalamin[n] || a.inskalamax[n] != b.inskalamax[n] ||
            !EinheitGleich(a.ineinheit[n], b.ineinheit[n])) {
            return 0;
        }
    }
    if (a.voutmax != b.voutmax || a.vinmax != b.vinmax) {
        return 0;
    }
    return 1;
}

bool IstGueltigerVollausschlag(double volt) {
    // Exact comparisons: a full scale read from a file passes only when it equals one of the three
    // values exactly.
    return volt == 4.095 || volt == 5.0 || volt == 10.0;
}

KonfigBytes KonfigZuBytes(const KonfigDaten& k) {
    KonfigBytes b{};
    KonfigDaten kopie = k;
    SeiteSchreiben(b, 0, kopie, KonfigSeite::Ausgang);
    SeiteSchreiben(b, kSeite, kopie, KonfigSeite::Eingang);
    return b;
}

KonfigDaten KonfigAusBytes(std::span<const std::uint8_t, kKonfigBytes> bytes) {
    KonfigDaten k{};
    SeiteLesen(bytes, 0, k, KonfigSeite::Ausgang);
    SeiteLesen(bytes, kSeite, k, KonfigSeite::Eingang);
    return k;
}

std::string EinheitBytes(const Einheitfeld& feld) {
    std::size_t n = 0;
    // Stops at the first NUL or after kEinheitMaxBytes, so a full field without a NUL still yields
    // all its bytes.
    while (n < kEinheitMaxBytes && feld[n] != '\0') {
        ++n;
    }
    return std::string(feld.data(), n);
}

std::string EinheitAnzeige(const Einheitfeld& feld) {
    return util::Cp1252ToUtf8(EinheitBytes(feld));
}

Einheitfeld EinheitAusBytes(std::string_view cp1252) {
    Einheitfeld feld{};
    // Longer text is cut at kEinheitMaxBytes, and an embedded NUL ends it; the rest of the field
    // stays zero.
    for (std::size_t i = 0; i < cp1252.size() && i < kEinheitMaxBytes; ++i) {
        if (cp1252[i] == '\0') {
            break;
        }
        feld[i] = cp1252[i];
    }
    return feld;
}

Einheitfeld EinheitAusText(std::string_view utf8) {
    return EinheitAusBytes(util::Utf8ToCp1252(std::string(utf8)));
}

double KonfigDigitalZuVolt(const KonfigDaten& k, KonfigSeite seite, double digital) {
    // The full scale belongs to the side, so channel 0 serves for the lookup.
    return DigitalZuVolt(SkalaVon(k, seite, 0).vollausschlag, digital);
}

double KonfigVoltZuDigital(const KonfigDaten& k, KonfigSeite seite, double volt) {
    return VoltZuDigital(SkalaVon(k, seite, 0).vollausschlag, volt);
}

double KonfigVoltZuPhysik(const KonfigDaten& k, KonfigSeite seite, int kanal, double volt) {
    return VoltZuPhysik(SkalaVon(k, seite, kanal), volt);
}

double KonfigPhysikZuVolt(const KonfigDaten& k, KonfigSeite seite, int kanal, double physik) {
    return PhysikZuVolt(SkalaVon(k, seite, kanal), physik);
}

double KonfigDigitalZuPhysik(const KonfigDaten& k, KonfigSeite seite, int kanal, double digital) {
    const Skala s = SkalaVon(k, seite, kanal);
    return VoltZuPhysik(s, DigitalZuVolt(s.vollausschlag, digital));
}

double KonfigPhysikZuDigital(const KonfigDaten& k, KonfigSeite seite, int kanal, double physik) {
    const Skala s = SkalaVon(k, seite, kanal);
    return VoltZuDigital(s.vollausschlag, PhysikZuVolt(s, physik));
}

KonfigGerade KonfigDigitalPhysikGerade(const KonfigDaten& k, KonfigSeite seite, int kanal) {
    const Skala s = SkalaVon(k, seite, kanal);
    // The same slope as in VoltZuPhysik; with volt equal to digital times kd, the result is
    // physical = digital * kd * kp + c.
    const double kp = (s.p2 - s.p1) / (s.v2 - s.v1);
    if (!std::isfinite(kp)) {
        return {0.0, s.p1};  // equal volt points, as in VoltZuPhysik
    }
    const double kd = s.vollausschlag / kDigitalMax;
    return {kd * kp, s.p1 - s.v1 * kp};
}

KonfigBereich KonfigPhysikBereich(const KonfigDaten& k, KonfigSeite seite, int kanal) {
    // The ends are the physical values at digital 0 and at kDigitalMax; with a falling scale the
    // first end is the larger one.
    return {KonfigDigitalZuPhysik(k, seite, kanal, 0.0),
            KonfigDigitalZuPhysik(k, seite, kanal, kDigitalMax)};
}

int DigitalwertRunden(double wert, int untergrenze, int obergrenze) {
    if (untergrenze > obergrenze) {
        std::swap(untergrenze, obergrenze);
    }
    // std::clamp would pass NaN through unchanged, so NaN is mapped to the lower bound instead.
    if (std::isnan(wert)) {
        return untergrenze;
    }
    const double geklemmt =
        std::clamp(wert, static_cast<double>(untergrenze), static_cast<double>(obergrenze));
    // Adding 0.5 and truncating rounds half up on non-negative values: with bounds 0 and 10, 2.5
    // gives 3, and 12.7 clamps to 10.
    return static_cast<int>(geklemmt + 0.5);
}

int KonfigVoltZuDigitalwert(const KonfigDaten& k, KonfigSeite seite, double volt) {
    return DigitalwertRunden(KonfigVoltZuDigital(k, seite, volt));
}

int KonfigPhysikZuDigitalwert(const KonfigDaten& k, KonfigSeite seite, int kanal, double physik) {
    return DigitalwertRunden(KonfigPhysikZuDigital(k, seite, kanal, physik));
}

std::string KonfigEinheit(const KonfigDaten& k, KonfigSeite seite, int kanal) {
    // Clamped like SkalaVon, so an out-of-range channel shows the nearest channel's unit.
    const int n = std::clamp(kanal, 0, kKonfigKanaele - 1);
    return EinheitAnzeige(seite == KonfigSeite::Ausgang ? k.outeinheit[n] : k.ineinheit[n]);
}
