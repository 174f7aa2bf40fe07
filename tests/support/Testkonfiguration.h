// The configuration the program tests run in: its own full scale per side, and per
// channel its own volt points, physical points and unit, so a swapped channel, side or
// full scale changes what a test sees. Test code only.
#pragma once

#include <array>
#include <charconv>
#include <string>
#include <utility>
#include <vector>

#include "frame/KonfigDaten.h"
#include "platform/util/util.h"

namespace dmv7test {

// Outputs: full scale 10 V, U = D x 10 / 4095 = D / 409.5. Inputs: full scale 5 V,
// U = D x 5 / 4095 = D / 819; a box reading v (0..10) is U = v / 2. Each channel:
// volts min..max -> physical skalamin..skalamax, that is P = U x k + c; the physical
// range is P at 0 V .. P at full scale.
//
//   output 1: 1..9 V     -> 0..400 "bar"    k = 50,  c = -50    range -50..450
//   output 2: 2..10 V    -> 0..80 "µA"      k = 10,  c = -20    range -20..80
//   output 3: 0..5 V     -> 4..24 "mA"      k = 4,   c = 4      range 4..44
//   output 4: 5..10 V    -> 0..25 "l/min"   k = 5,   c = -25    range -25..25
//   input 1:  0.5..4.5 V -> 0..100 "°C"     k = 25,  c = -12.5  range -12.5..112.5
//   input 2:  1..5 V     -> 0..1000 "mbar"  k = 250, c = -250   range -250..1000
//   input 3:  0..5 V     -> 50..-50 "µm"    k = -20, c = 50     range 50..-50 (falling)
//   input 4:  1..3 V     -> 0..10 "kN"      k = 5,   c = -5     range -5..20
//
// Decimals shown and logged (ceil(-log10(range / 4095))): outputs 1, 2, 3, 2; inputs
// 2, 1, 2, 3.
struct Testkanal {
    double min, max, skalamin, skalamax;
    const char* einheit;  // UTF-8
};
inline constexpr double kTestVoutmax = 10.0;
inline constexpr double kTestVinmax = 5.0;
inline constexpr std::array<Testkanal, 4> kTestAusgaenge = {{
    {1.0, 9.0, 0.0, 400.0, "bar"},
    {2.0, 10.0, 0.0, 80.0, "µA"},
    {0.0, 5.0, 4.0, 24.0, "mA"},
    {5.0, 10.0, 0.0, 25.0, "l/min"},
}};
inline constexpr std::array<Testkanal, 4> kTestEingaenge = {{
    {0.5, 4.5, 0.0, 100.0, "°C"},
    {1.0, 5.0, 0.0, 1000.0, "mbar"},
    {0.0, 5.0, 50.0, -50.0, "µm"},
    {1.0, 3.0, 0.0, 10.0, "kN"},
}};

// The record the test configuration gives.
inline KonfigDaten Testkonfiguration() {
    KonfigDaten k = KonfigStandard();
    k.voutmax = kTestVoutmax;
    k.vinmax = kTestVinmax;
    for (std::size_t n = 0; n < 4; ++n) {
        const Testkanal& a = kTestAusgaenge[n];
        const Testkanal& e = kTestEingaenge[n];
        k.outmin[n] = a.min;
        k.outmax[n] = a.max;
        k.outskalamin[n] = a.skalamin;
        k.outskalamax[n] = a.skalamax;
        k.outeinheit[n] = EinheitAusText(a.einheit);
        k.inmin[n] = e.min;
        k.inmax[n] = e.max;
        k.inskalamin[n] = e.skalamin;
        k.inskalamax[n] = e.skalamax;
        k.ineinheit[n] = EinheitAusText(e.einheit);
    }
    return k;
}

// Its keys of the settings section "konfig" with their values as the file holds them
// (Windows-1252, numbers with a decimal point).
inline std::vector<std::pair<std::string, std::string>> TestkonfigSchluessel() {
    auto zahl = [](double v) {
        char buf[32];
        const auto r = std::to_chars(buf, buf + sizeof buf, v);
        return std::string(buf, r.ptr);
    };
    std::vector<std::pair<std::string, std::string>> s = {{"voutmax", zahl(kTestVoutmax)},
                                                          {"vinmax", zahl(kTestVinmax)}};
    for (const auto& [seite, kanaele] :
         {std::pair{"out", &kTestAusgaenge}, std::pair{"in", &kTestEingaenge}}) {
        for (std::size_t n = 0; n < 4; ++n) {
            const Testkanal& c = (*kanaele)[n];
            const std::string nr = std::to_string(n);
            s.emplace_back(std::string(seite) + "min" + nr, zahl(c.min));
            s.emplace_back(std::string(seite) + "max" + nr, zahl(c.max));
            s.emplace_back(std::string(seite) + "skalamin" + nr, zahl(c.skalamin));
            s.emplace_back(std::string(seite) + "skalamax" + nr, zahl(c.skalamax));
            s.emplace_back(std::string(seite) + "einheit" + nr, util::Utf8ToCp1252(c.einheit));
        }
    }
    return s;
}

// The section "konfig" with these keys, one "key = value" line each.
inline std::string TestkonfigAbschnitt(
    const std::vector<std::pair<std::string, std::string>>& schluessel = TestkonfigSchluessel()) {
    std::string text = "[konfig]\n";
    for (const auto& [k, v] : schluessel) {
        text += k + " = " + v + "\n";
    }
    return text;
}

}  // namespace dmv7test
