// The curve window with its files: the program started with the curve module in a
// temporary folder (the stand-in box on COM1), curves set as a user would have drawn
// them, the dialogs of save, load, append, export and import answered with real paths,
// and the whole state a file operation may change, to compare before and after. Test
// code only.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "curves/DitherDaten.h"
#include "curves/KurvenModell.h"
#include "curves/KurvenPanel.h"
#include "curves/Kurvenmodul.h"
#include "curves/tests/Kurvenprogramm.h"
#include "dmv7rsteuerung_kurven.h"
#include "frame/KonfigDaten.h"
#include "platform/util/allocation.h"
#include "platform/util/util.h"
#include "tests/support/Programmtest.h"

// Points compare by what counts of them: value, length, time base.
inline bool operator==(const KurvenPunkt& a, const KurvenPunkt& b) {
    return a.y == b.y && a.laenge == b.laenge && a.zeitbasis == b.zeitbasis;
}

inline void PrintTo(const KurvenPunkt& p, std::ostream* os) {
    *os << "{" << p.y << ", " << p.laenge << ", " << int(p.zeitbasis) << "}";
}

namespace dmv7test {

// Little-endian fields of a file built by hand.
inline void Le32(std::string& b, std::size_t at, std::int32_t v) {
    const auto u = static_cast<std::uint32_t>(v);
    for (int i = 0; i < 4; ++i) {
        b[at + static_cast<std::size_t>(i)] = static_cast<char>((u >> (8 * i)) & 0xFF);
    }
}
inline std::int32_t Le32(const std::string& b, std::size_t at) {
    std::uint32_t u = 0;
    for (int i = 0; i < 4; ++i) {
        u |= static_cast<std::uint32_t>(
                 static_cast<unsigned char>(b[at + static_cast<std::size_t>(i)]))
             << (8 * i);
    }
    return static_cast<std::int32_t>(u);
}

// What a file operation of the curve window may change.
struct Kurvenzustand {
    std::array<std::vector<KurvenPunkt>, kKurven> punkte;
    std::array<std::string, kKurven> kommentare;
    std::array<int, kKurven> zyklen{}, ruhezustand{};
    DitherBytes dither{};
    int ditherSchalter = 0;
    KonfigBytes konfig{};
    int modus = 0, modusRing = 0;
    char geaendert = 0;
    std::string dateiname;

    bool operator==(const Kurvenzustand&) const = default;
};

inline void PrintTo(const Kurvenzustand& z, std::ostream* os) {
    for (std::size_t k = 0; k < kKurven; ++k) {
        *os << "\n  curve " << k + 1 << ": " << ::testing::PrintToString(z.punkte[k]) << " \""
            << util::Cp1252ToUtf8(z.kommentare[k].substr(0, 20)) << "\" cycles " << z.zyklen[k]
            << " rest " << z.ruhezustand[k];
    }
    const DitherDaten d = DitherAusBytes(z.dither);
    *os << "\n  dither form " << d.form << " " << d.frequenz << " Hz amplitude " << d.amplitude
        << " steps " << d.schritte << " divider " << d.teiler << " word " << d.ditherAktiv
        << " switch " << z.ditherSchalter << "\n  configuration "
        << (z.konfig == KonfigZuBytes(KonfigStandard()) ? "defaults" : "own") << ", mode "
        << z.modus << " (ring " << z.modusRing << "), changed " << int(z.geaendert) << ", file \""
        << z.dateiname << "\"";
}

class Kurvendatei : public Kurvenprogramm {
  protected:
    static std::vector<KurvenPunkt> Punkte(int k) {
        const KurvenDaten& kurve = sgKurven[static_cast<std::size_t>(k)];
        return {kurve.punkte.begin(), kurve.punkte.begin() + Punktzahl(kurve)};
    }
    // A comment in Windows-1252, as the comment editor stores it.
    static void Kommentar(int k, const std::string& cp1252) {
        auto& puffer = sgKurven[static_cast<std::size_t>(k)].kommentar;
        std::fill(puffer.begin(), puffer.end(), '\0');
        std::copy(cp1252.begin(), cp1252.end(), puffer.begin());
    }
    static std::string KommentarVon(int k) {
        const auto& puffer = sgKurven[static_cast<std::size_t>(k)].kommentar;
        return std::string(puffer.data());
    }

    // Four curves of mixed time bases that the 1-curve mode plays, comments, cycles,
    // rest values, a dither record of its own with the switch on, the mode 1.
    void Beispiel() {
        Kurve(0, {P(0, 3, 2), P(4095, 7, 3), P(1000, 2, 9)});
        Kurve(1, {P(100, 1, 4), P(200, 65535, 5)});
        Kurve(2, {P(2047, 12, 6)});
        Kurve(3, {P(1, 2, 7), P(2, 3, 8), P(3, 4, 5), P(4094, 1, 5)});
        Kommentar(0, "Sprung auf 5 V");
        Kommentar(1, "\xC4nderung f\xFCr 5 \xB5s\nzweite Zeile");
        Kommentar(3, std::string(999, 'k'));
        sgZyklen = {0, 3, 65535, 17};
        sgRuhezustand = {0, 4095, 2048, 12};
        sgDither = {.form = 3,
                    .frequenz = 123.5,
                    .amplitude = 77,
                    .ditherAktiv = 0,
                    .schritte = 16,
                    .teiler = 5,
                    .tabelle = {0,   19,  38,  58,  77,  58,  38, 19, 0,  -19,
                                -38, -58, -77, -58, -38, -19, 99, 98, 97, 96}};
        ui::SetCtrlVal(k_, KURVENPNL_DITHERAKTIV, 1);
        Waehle(k_, KURVENPNL_MODUS, 1);
        ASSERT_EQ(sgKurvenanzahl, 1);
    }

    Kurvenzustand Zustand() const {
        Kurvenzustand z;
        for (int k = 0; k < kKurven; ++k) {
            const auto i = static_cast<std::size_t>(k);
            z.punkte[i] = Punkte(k);
            z.kommentare[i] = KommentarVon(k);
        }
        z.zyklen = sgZyklen;
        z.ruhezustand = sgRuhezustand;
        z.dither = DitherZuBytes(sgDither);
        z.ditherSchalter = IntWert(k_, KURVENPNL_DITHERAKTIV);
        z.konfig = KonfigZuBytes(gKonfig);
        z.modus = sgKurvenanzahl;
        z.modusRing = IntWert(k_, KURVENPNL_MODUS);
        z.geaendert = sgKurvenGeaendert;
        z.dateiname = sgDateiname;
        return z;
    }

    std::string Pfad(const std::string& name) const { return (verzeichnis_ / name).string(); }

    // The file menu with its dialog answered: a path to take, or "" to cancel. `dann`
    // scripts the pop-ups that follow the dialog; with a code, the file menu's pop-up of
    // that code is expected last.
    using Skript = std::function<void()>;
    void Datei(int menuepunkt, const char* titel, const std::string& pfad, int code = 0,
               const Skript& dann = {}) {
        d_->AnswerFileSelect(titel, pfad, pfad.empty() ? 0 : 1);
        if (dann) {
            dann();
        }
        if (code != 0) {
            d_->ExpectMessage("Fehler #" + std::to_string(-code), ::testing::_);
        }
        Menue(k_, menuepunkt);
    }
    void SpeichernUnter(const std::string& pfad, int code = 0) {
        Datei(KURVEN_DATEI_SPEICHERNUNTER, "Kurve speichern", pfad, code);
    }
    void Laden(const std::string& pfad, int code = 0, const Skript& dann = {}) {
        Datei(KURVEN_DATEI_LADEN, "Kurve laden", pfad, code, dann);
    }
    void Anhaengen(const std::string& pfad, int code = 0, const Skript& dann = {}) {
        Datei(KURVEN_DATEI_ANHAENGEN, "Kurven anhängen", pfad, code, dann);
    }
    void Exportieren(const std::string& pfad, int code = 0) {
        Datei(KURVEN_DATEI_EXPORT, "Kurven exportieren", pfad, code);
    }
    void Importieren(const std::string& pfad, int code = 0, const Skript& dann = {}) {
        Datei(KURVEN_DATEI_IMPORT, "Kurven importieren", pfad, code, dann);
    }
};

}  // namespace dmv7test
