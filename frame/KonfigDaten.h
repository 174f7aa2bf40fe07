// The configuration record: full scale and two-point scaling of the four outputs and
// the four inputs, its 352-byte stored form, its comparison, and the one conversion
// rule between digital values (0..4095), volts and physical values that every window
// applies. Plain data: no user-interface include.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

inline constexpr int kKonfigKanaele = 4;
inline constexpr int kDigitalMax = 4095;

// A unit name as stored: Windows-1252 bytes, NUL-terminated within 9 bytes. Only the
// bytes up to the first NUL count, and at most 8 of them (a field from a file may
// lack its NUL).
using Einheitfeld = std::array<char, 9>;
inline constexpr std::size_t kEinheitMaxBytes = 8;

struct KonfigDaten {
    double voutmax;
    std::array<double, kKonfigKanaele> outmin;
    std::array<double, kKonfigKanaele> outmax;
    std::array<double, kKonfigKanaele> outskalamin;
    std::array<double, kKonfigKanaele> outskalamax;
    std::array<Einheitfeld, kKonfigKanaele> outeinheit;
    std::array<std::uint8_t, 4> reserviertOut;
    double vinmax;
    std::array<double, kKonfigKanaele> inmin;
    std::array<double, kKonfigKanaele> inmax;
    std::array<double, kKonfigKanaele> inskalamin;
    std::array<double, kKonfigKanaele> inskalamax;
    std::array<Einheitfeld, kKonfigKanaele> ineinheit;
    std::array<std::uint8_t, 4> reserviertIn;
};

// Program-start values: 10 V full scale, 0..10 V scaled to 0..10, unit "V".
constexpr KonfigDaten KonfigStandard() {
    KonfigDaten k{};
    k.voutmax = 10.0;
    k.vinmax = 10.0;
    for (int n = 0; n < kKonfigKanaele; ++n) {
        k.outmin[n] = k.inmin[n] = 0.0;
        k.outmax[n] = k.inmax[n] = 10.0;
        k.outskalamin[n] = k.inskalamin[n] = 0.0;
        k.outskalamax[n] = k.inskalamax[n] = 10.0;
        k.outeinheit[n] = Einheitfeld{'V'};
        k.ineinheit[n] = Einheitfeld{'V'};
    }
    return k;
}

// The one global record. Holds the defaults from program start, before the settings
// file is read, so a start without settings converts with them.
extern KonfigDaten gKonfig;

// Sets the defaults in gKonfig; the window is not touched.
void KonfigStandardwerte();

// 1 when every double is exactly equal and every unit name is equal as a string
// (bytes after the NUL and the reserved bytes do not count), else 0.
int KonfigurationenVergleichen(KonfigDaten a, KonfigDaten b);

// True for the full scales the box comes with: 4.095, 5.0 and 10.0 V.
bool IstGueltigerVollausschlag(double volt);

// ---- Stored form: 352 bytes, little-endian, IEEE doubles ----

inline constexpr std::size_t kKonfigBytes = 352;
using KonfigBytes = std::array<std::uint8_t, kKonfigBytes>;

KonfigBytes KonfigZuBytes(const KonfigDaten& k);
// Every byte is taken as it stands, reserved bytes included; no field is checked.
KonfigDaten KonfigAusBytes(std::span<const std::uint8_t, kKonfigBytes> bytes);

// ---- Unit names ----

// The stored bytes (Windows-1252) up to the first NUL, at most 8.
std::string EinheitBytes(const Einheitfeld& feld);
// The same as UTF-8, for display.
std::string EinheitAnzeige(const Einheitfeld& feld);
// From Windows-1252 bytes: cut at a NUL and after 8 bytes, rest of the field NUL.
Einheitfeld EinheitAusBytes(std::string_view cp1252);
// From UTF-8 text typed in the window: converted to Windows-1252, then as above.
Einheitfeld EinheitAusText(std::string_view utf8);

// ---- Conversion between digital values, volts and physical values ----
//
// Digital -> volts: D * F / 4095 with the side's full scale F. Volts <-> physical by
// the channel's straight line through (min, scale min) and (max, scale max); voltages
// outside the points extrapolate. All unrounded; whole digits only through
// DigitalwertRunden.
//
// Degenerate scalings have no gain; they give fixed, safe values instead of
// infinities or NaN:
//   - full scale 0 (or not finite): volts -> digital gives 0;
//   - equal volt points: volts -> physical gives the channel's scale min;
//   - equal physical points: physical -> volts gives the channel's lower volt point.
// A record holding NaN still yields NaN in doubles; DigitalwertRunden turns it into
// the lower bound.

enum class KonfigSeite { Ausgang, Eingang };

// The fields of one side of a record, for code that treats outputs and inputs alike
// (stored form, settings file, configuration window). K: KonfigDaten, or const
// KonfigDaten for reading only.
template <class K>
struct KonfigSeitenfelder {
    template <class T>
    using Feld = std::conditional_t<std::is_const_v<K>, const T, T>*;
    Feld<double> vmax;
    Feld<std::array<double, kKonfigKanaele>> min, max, skalamin, skalamax;
    Feld<std::array<Einheitfeld, kKonfigKanaele>> einheit;
    Feld<std::array<std::uint8_t, 4>> reserviert;
};

template <class K>
KonfigSeitenfelder<K> KonfigSeiteFelder(K& k, KonfigSeite s) {
    if (s == KonfigSeite::Ausgang) {
        return {&k.voutmax,     &k.outmin,     &k.outmax,       &k.outskalamin,
                &k.outskalamax, &k.outeinheit, &k.reserviertOut};
    }
    return {&k.vinmax,     &k.inmin,     &k.inmax,       &k.inskalamin,
            &k.inskalamax, &k.ineinheit, &k.reserviertIn};
}

double KonfigDigitalZuVolt(const KonfigDaten& k, KonfigSeite seite, double digital);
double KonfigVoltZuDigital(const KonfigDaten& k, KonfigSeite seite, double volt);
double KonfigVoltZuPhysik(const KonfigDaten& k, KonfigSeite seite, int kanal, double volt);
double KonfigPhysikZuVolt(const KonfigDaten& k, KonfigSeite seite, int kanal, double physik);
double KonfigDigitalZuPhysik(const KonfigDaten& k, KonfigSeite seite, int kanal, double digital);
double KonfigPhysikZuDigital(const KonfigDaten& k, KonfigSeite seite, int kanal, double physik);

// Physical value = digital * steigung + offset, for axis labels that show a transform.
struct KonfigGerade {
    double steigung;
    double offset;
};
KonfigGerade KonfigDigitalPhysikGerade(const KonfigDaten& k, KonfigSeite seite, int kanal);

// The physical range of a channel: the physical values at digital 0 and at 4095 (not
// the scale points; min may be above max for a falling scale).
struct KonfigBereich {
    double min;
    double max;
};
KonfigBereich KonfigPhysikBereich(const KonfigDaten& k, KonfigSeite seite, int kanal);

// The one way from a double to a whole digital value: NaN gives the lower bound,
// the value is clamped in double to the bounds, then 0.5 is added and the result
// truncated toward zero.
int DigitalwertRunden(double wert, int untergrenze = 0, int obergrenze = kDigitalMax);

// Whole digital values 0..4095 from volts and from physical values, through
// DigitalwertRunden.
int KonfigVoltZuDigitalwert(const KonfigDaten& k, KonfigSeite seite, double volt);
int KonfigPhysikZuDigitalwert(const KonfigDaten& k, KonfigSeite seite, int kanal, double physik);

// The channel's unit for display (UTF-8).
std::string KonfigEinheit(const KonfigDaten& k, KonfigSeite seite, int kanal);
