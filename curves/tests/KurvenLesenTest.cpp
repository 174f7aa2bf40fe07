// Reading the curves back from the box as a user does: images preset in the stand-in's
// memory and mode byte, the button "von DMV-7 lesen", and what the window holds and
// shows afterwards.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "curves/KurvenAnsicht.h"
#include "curves/KurvenTransfer.h"
#include "curves/tests/Handabbild.h"
#include "curves/tests/Kurventransfer.h"
#include "frame/Fehleranzeige.h"
#include "platform/ui/progress.h"

namespace {

using dmv7test::kBasenJederModus;
using dmv7test::kBasenModus1;
using dmv7test::kBasenModus2;
using dmv7test::kBasenModus4;
using dmv7test::Kurventransfer;
using dmv7test::P;
using dmv7test::Punkte;
using ::testing::Each;
using ::testing::Lt;

using Bytes = std::vector<std::uint8_t>;

class KurvenVonDerBox : public Kurventransfer {
  protected:
    // The window's curves before a read: five points each, other cycles and rest values.
    static void Vorher() {
        for (int k = 0; k < kKurven; ++k) {
            Kurve(k, Punkte(5, kBasenJederModus, 1000 + k));
            sgZyklen[static_cast<std::size_t>(k)] = 7;
            sgRuhezustand[static_cast<std::size_t>(k)] = 77;
        }
    }
    static void ErwarteVorher(int abKurve = 0) {
        for (int k = abKurve; k < kKurven; ++k) {
            SCOPED_TRACE(k);
            ErwartePunkte(k, Punkte(5, kBasenJederModus, 1000 + k));
            EXPECT_EQ(sgZyklen[static_cast<std::size_t>(k)], 7);
            EXPECT_EQ(sgRuhezustand[static_cast<std::size_t>(k)], 77);
        }
    }
    static void ErwartePunkte(int k, const std::vector<KurvenPunkt>& soll) {
        const KurvenDaten& kurve = sgKurven[static_cast<std::size_t>(k)];
        ASSERT_EQ(kurve.anzahl, static_cast<int>(soll.size()));
        ASSERT_GE(kurve.punkte.size(), soll.size());
        for (std::size_t i = 0; i < soll.size(); ++i) {
            ASSERT_EQ(kurve.punkte[i].y, soll[i].y) << i;
            ASSERT_EQ(kurve.punkte[i].laenge, soll[i].laenge) << i;
            ASSERT_EQ(kurve.punkte[i].zeitbasis, soll[i].zeitbasis) << i;
        }
    }

    // The image of the window's curves in `anzahl` mode, as bytes.
    static Bytes Bild(int anzahl) {
        const Kurvenabbild a = Abbild(anzahl);
        return {a.bytes.begin(), a.bytes.begin() + a.laenge};
    }
    // The checksum made right again after a change.
    static void SummeRichten(Bytes& b) {
        const std::uint16_t s = SpeicherPruefsumme(b.data(), 2, static_cast<int>(b.size()) - 1);
        b[0] = static_cast<std::uint8_t>(s >> 8);
        b[1] = static_cast<std::uint8_t>(s);
    }
    static void Feld16(Bytes& b, std::size_t at, int v) {
        b[at] = static_cast<std::uint8_t>(v >> 8);
        b[at + 1] = static_cast<std::uint8_t>(v);
    }

    // The box holds these bytes from address 0 and this mode byte.
    void Vorgeben(const Bytes& bild, int modus = 0x04) {
        Box().WithBox('1', [&](sim::BoxState& b) {
            std::fill(b.memory.begin(), b.memory.end(), 0xEE);
            std::copy(bild.begin(), bild.end(), b.memory.begin());
            b.mode = modus;
        });
        Box().ClearRequests();
    }

    // The view after every read: the whole current curve.
    static void ErwarteGanzeKurve() {
        EXPECT_EQ(sgXAnsichtMin, 0.0);
        EXPECT_EQ(sgXAnsichtMax, std::max(KurvenGesamtdauer(sgak), 1.0) - 1.0);
    }
};

TEST_F(KurvenVonDerBox, RundreiseInJedemModus) {
    struct Fall {
        int anzahl;
        const std::vector<int>* basen;
    };
    const Fall faelle[] = {
        {1, &kBasenModus1}, {2, &kBasenModus2}, {4, &kBasenModus4}, {1, &kBasenModus1}};
    Oeffnen();
    std::string titel;
    d_->OnDraw([&] {
        if (const ui::ProgressDialog* p = ui::FindProgressDialog(d_->ActivePopup())) {
            titel = p->title + " / " + p->label;
        }
    });
    char geaendert = 0;
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.anzahl);
        for (int k = 0; k < kKurven; ++k) {
            Kurve(k, Punkte(70 * (k + 1), *f.basen, k));
            sgZyklen[static_cast<std::size_t>(k)] = 65535 - k;
            sgRuhezustand[static_cast<std::size_t>(k)] = 4095 - k;
        }
        Vorgeben(Bild(f.anzahl));
        Vorher();
        geaendert = geaendert != 0 ? 0 : 1;
        sgKurvenGeaendert = geaendert;
        for (RueckgaengigRing& r : sgRueckgaengigRing) {
            r.rueckgaengigAnzahl = 3;
            r.ringIndex = 3;
        }
        ComFehlerSetzen(-122232);
        titel.clear();

        Klick(k_, KURVENPNL_LESEN);

        for (int k = 0; k < f.anzahl; ++k) {
            SCOPED_TRACE(k);
            ErwartePunkte(k, Punkte(70 * (k + 1), *f.basen, k));
            EXPECT_EQ(sgZyklen[static_cast<std::size_t>(k)], 65535 - k);
            EXPECT_EQ(sgRuhezustand[static_cast<std::size_t>(k)], 4095 - k);
        }
        ErwarteVorher(f.anzahl);  // curves beyond the count keep theirs
        EXPECT_EQ(IntWert(k_, KURVENPNL_MODUS), f.anzahl);
        EXPECT_EQ(sgKurvenanzahl, f.anzahl);
        // No snapshot, the changed flag as it was, the view on the whole curve.
        EXPECT_EQ(sgKurvenGeaendert, geaendert);
        for (const RueckgaengigRing& r : sgRueckgaengigRing) {
            EXPECT_EQ(r.rueckgaengigAnzahl, 3);
            EXPECT_EQ(r.ringIndex, 3);
        }
        ErwarteGanzeKurve();
        ErwarteKurvenfehler(0);
        EXPECT_EQ(titel, "Daten lesen / Daten lesen");
        // The header alone first, then the areas from 96.
        const std::vector<int> bloecke = Blockadressen("BDR");
        ASSERT_GE(bloecke.size(), 3u);
        EXPECT_EQ(bloecke[0], 0);
        EXPECT_EQ(bloecke[1], 64);
        EXPECT_EQ(bloecke[2], 96);
    }
    // Beside the round trip, an image written by hand.
    const dmv7test::Handabbild h;
    Vorgeben(h.bytes);
    Vorher();
    Klick(k_, KURVENPNL_LESEN);
    ErwarteKurvenfehler(0);
    EXPECT_EQ(sgKurvenanzahl, 2);
    ErwartePunkte(0, h.kurve1);
    ErwartePunkte(1, h.kurve2);
    for (std::size_t k = 0; k < 2; ++k) {
        EXPECT_EQ(sgZyklen[k], h.zyklen[k]);
        EXPECT_EQ(sgRuhezustand[k], h.ruhe[k]);
    }
    ErwarteVorher(2);
}

TEST_F(KurvenVonDerBox, VerweigerteAbbilderAendernKeineKurve) {
    Oeffnen();
    // A valid image of two curves: 3 points (96 .. 122) and 2 points (123 .. 140).
    Kurve(0, {P(1, 2, 5), P(3, 4, 6), P(5, 6, 7)});
    Kurve(1, {P(7, 8, 4), P(9, 10, 6)});
    const Bytes gut = Bild(2);
    ASSERT_EQ(gut.size(), 141u);
    struct Fall {
        const char* was;
        Bytes bild;
        int modus;
        int code;
        int bisAdresse;  // every block read starts below it
    };
    auto mit = [&](auto aendern, bool summe = true) {
        Bytes b = gut;
        aendern(b);
        if (summe) {
            SummeRichten(b);
        }
        return b;
    };
    const Fall faelle[] = {
        {"count byte 3", mit([](Bytes& b) { b[26] = 3; }), 0x04, -1019405, 96},
        {"characteristic curves", gut, 0x02, -1018471, 0},
        {"both kinds marked", gut, 0x06, -1018471, 0},
        {"neither kind marked", gut, 0x01, -1018471, 0},
        {"area 1 ends at 95", mit([&](Bytes& b) { Feld16(b, 2, 95); }), 0x04, -1019408, 96},
        {"area 1 ends at 65535", mit([&](Bytes& b) { Feld16(b, 2, 65535); }), 0x04, -1019409, 96},
        {"area 2 ends before area 1", mit([&](Bytes& b) { Feld16(b, 4, 100); }), 0x04, -1019408,
         96},
        {"a wrong sum", mit([](Bytes& b) { b[100] ^= 1; }, false), 0x04, -897407, 141},
        {"area 2 of 10 bytes", mit([&](Bytes& b) {
             Feld16(b, 4, 132);
             b.resize(133);
         }),
         0x04, -1019411, 133},
        {"device code 8 in curve 2", mit([](Bytes& b) { b[127] = 8; }), 0x04, -1019418, 141},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.was);
        Vorgeben(f.bild, f.modus);
        Vorher();
        Klick(k_, KURVENPNL_LESEN);
        ErwarteKurvenfehler(f.code);
        ErwarteVorher();
        EXPECT_EQ(sgKurvenanzahl, 4);
        EXPECT_THAT(Blockadressen("BDR"), Each(Lt(f.bisAdresse)));
        ErwarteGanzeKurve();
    }

    // 18 bytes in area 2 are two points.
    Vorgeben(mit([](Bytes&) {}));
    Klick(k_, KURVENPNL_LESEN);
    ErwarteKurvenfehler(0);
    ErwartePunkte(1, {P(7, 8, 4), P(9, 10, 6)});
    EXPECT_EQ(sgKurvenanzahl, 2);
}

// The requests of a read-back, in order: the mode byte and the header in blocks of 64
// from 0, the mode byte again and the areas in blocks of 64 from 96, the box's 64-byte
// boundaries notwithstanding.
TEST_F(KurvenVonDerBox, BloeckeZu64AbKopfUndAb96) {
    Oeffnen();
    // Areas of 20 and 10 points: 270 bytes from 96, the last at 365.
    Kurve(0, Punkte(20, kBasenModus2, 0));
    Kurve(1, Punkte(10, kBasenModus2, 1));
    const Bytes bild = Bild(2);
    ASSERT_EQ(bild.size(), 366u);
    Vorgeben(bild);
    Vorher();
    Klick(k_, KURVENPNL_LESEN);
    ErwarteKurvenfehler(0);
    EXPECT_THAT(Box().Requests(),
                ::testing::ElementsAre("#1M1R\r", "#1BDR400000040\r", "#1BDR400400020\r", "#1M1R\r",
                                       "#1BDR400600040\r", "#1BDR400A00040\r", "#1BDR400E00040\r",
                                       "#1BDR401200040\r", "#1BDR40160000E\r"));
    ErwartePunkte(0, Punkte(20, kBasenModus2, 0));
    ErwartePunkte(1, Punkte(10, kBasenModus2, 1));
}

TEST_F(KurvenVonDerBox, LesefehlerMittendrinLaesstDieKurven) {
    Oeffnen();
    Kurve(0, Punkte(300, kBasenJederModus));
    const Bytes bild = Bild(1);
    Vorgeben(bild);
    Vorher();
    Box().InjectFault(sim::FaultOrder(sim::Fault::kNak).Command("BDR").Skip(4));
    Klick(k_, KURVENPNL_LESEN);
    ErwarteKurvenfehler(-402099);
    ErwarteVorher();
    EXPECT_EQ(Blockadressen("BDR").size(), 5u);

    // No port: -122431 on the display and nothing else.
    ASSERT_EQ(ComPortSchliessen(), 0);
    Klick(k_, KURVENPNL_LESEN);
    ErwarteKurvenfehler(-122431);
    ErwarteVorher();
}

TEST_F(KurvenVonDerBox, SpeichermangelEinmalGezeigtUndNichtsGeaendert) {
    Oeffnen();
    // Area 1 grows past the decoder's first allocation.
    Kurve(0, Punkte(200, kBasenJederModus));
    Kurve(1, Punkte(3, kBasenJederModus));
    Vorgeben(Bild(2));
    Vorher();
    // Count the allocations of a read, then fail each in turn through the button.
    util::ResetAllocationSeam();
    ASSERT_EQ(::KurvenLesen(), 0);
    const long long schritte = util::AllocationCount();
    ASSERT_GE(schritte, 6);
    std::set<int> codes;
    for (long long n = 1; n <= schritte; ++n) {
        SCOPED_TRACE(n);
        Vorher();
        Box().ClearRequests();
        d_->ExpectMessage(::testing::StartsWith("Fehler #6004"),
                          "Speicherreservierung fehlgeschlagen");
        util::ResetAllocationSeam();
        util::FailAllocation(static_cast<int>(n));
        Klick(k_, KURVENPNL_LESEN);
        util::ResetAllocationSeam();
        ASSERT_TRUE(d_->ScriptDone());
        codes.insert(std::stoi(d_->PopupsShown().back().title.substr(8)));
        ErwarteVorher();
        EXPECT_EQ(sgKurvenanzahl, 2);  // as the counting read left it
    }
    EXPECT_EQ(codes, (std::set<int>{600404, 600406, 600410, 600416, 600417}));
}

TEST_F(KurvenVonDerBox, EinAbgelehnterModusWirdModus1) {
    Oeffnen();
    for (int k = 0; k < kKurven; ++k) {
        Kurve(k, Punkte(4, kBasenModus4, k));
    }
    Kurve(0, {P(10, 5, 3), P(20, 5, 4)});  // 200us: not in the 4-curve mode
    Vorgeben(Bild(4));
    Vorher();
    d_->ExpectMessage("Fehler",
                      "Kurve 1 enthält die Zeitbasis 200us.\nUmschalten auf 4-Kurven-Modus "
                      "nicht möglich.");
    Klick(k_, KURVENPNL_LESEN);
    ErwarteKurvenfehler(0);
    ErwartePunkte(0, {P(10, 5, 3), P(20, 5, 4)});
    ErwartePunkte(3, Punkte(4, kBasenModus4, 3));  // all four were read
    EXPECT_EQ(sgKurvenanzahl, 1);
    EXPECT_EQ(IntWert(k_, KURVENPNL_MODUS), 1);
    EXPECT_TRUE(d_->MenuDimmed(k_, KURVEN_ANSICHT_KURVE_K2));
}

}  // namespace
