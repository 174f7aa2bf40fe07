// Sending the curves from the curve window as a user does, over a real pseudo-terminal
// to the stand-in box: the length warning, the image in the box's memory, failed
// writes on the error display, and the box's pre-computation with its window on the
// virtual clock.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "curves/Kurvenmodul.h"
#include "curves/tests/Kurventransfer.h"
#include "frame/ComStatus.h"
#include "frame/Fehleranzeige.h"
#include "platform/ui/model.h"
#include "platform/ui/progress.h"
#include "platform/util/util.h"
#include "tests/support/Locale.h"

namespace {

using dmv7test::Kurventransfer;
using dmv7test::P;
using dmv7test::Punkte;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using namespace std::chrono_literals;

constexpr const char* kKeinPlatz =
    "Benötigter Platz für die Kurven überschreitet\nden verfügbaren Speicherplatz in der DMV-7.";
constexpr const char* kFensterTitel = "Vorabberechnungen durchführen";

// The pre-computation window while it exists, 0 otherwise.
int Vorabberechnungsfenster() {
    for (int h : ui::PanelHandles()) {
        const ui::Panel* p = ui::FindPanel(h);
        if (p != nullptr && p->title == kFensterTitel) {
            return h;
        }
    }
    return 0;
}

// The texts of its two lines.
std::vector<std::string> Fenstertexte(int panel) {
    std::vector<std::string> out;
    for (const auto& [id, c] : ui::FindPanel(panel)->controls) {
        out.push_back(c->value.text);
    }
    return out;
}

class KurvenZurBox : public Kurventransfer {
  protected:
    // Four curves of 3630 points in all, as the box takes at most.
    static void VolleKurven(int letzte = 630) {
        Kurve(0, Punkte(1000));
        Kurve(1, Punkte(1000, dmv7test::kBasenModus4, 1));
        Kurve(2, Punkte(1000, dmv7test::kBasenModus4, 2));
        Kurve(3, Punkte(letzte, dmv7test::kBasenModus4, 3));
    }
};

TEST_F(KurvenZurBox, VolleKurvenIn512Bloecken) {
    Oeffnen();
    VolleKurven();
    sgZyklen = {65535, 1, 2, 3};
    sgRuhezustand = {4095, 10, 20, 30};
    Box().WithBox('1', [](sim::BoxState& b) { b.mode = 0x01 | 0x02; });
    ComFehlerSetzen(-122232);
    const Kurvenabbild soll = Abbild(4);
    ASSERT_EQ(soll.laenge, 32766);
    d_->AnswerGeneric("Warnung", 1);  // the curves differ in length
    Klick(k_, KURVENPNL_SCHREIBEN);

    const std::vector<int> bloecke = Blockadressen("BDW");
    ASSERT_EQ(bloecke.size(), 512u);
    for (std::size_t i = 0; i < bloecke.size(); ++i) {
        ASSERT_EQ(bloecke[i], static_cast<int>(64 * i));
    }
    EXPECT_EQ(Anfragen("BDW").back().substr(10, 4), "003E");  // 32766 = 511 x 64 + 62
    const std::vector<std::uint8_t> speicher = Box().Box('1').memory;
    EXPECT_TRUE(std::equal(soll.bytes.begin(), soll.bytes.begin() + soll.laenge, speicher.begin()));
    EXPECT_EQ(speicher[26], 4);
    EXPECT_EQ(speicher[8], 0x7F);  // the last area ends at 32765
    EXPECT_EQ(speicher[9], 0xFD);
    // After the last block: the characteristic bit cleared, the curve bit set, then the
    // pre-computation.
    std::vector<std::string> r = Box().Requests();
    r.erase(r.begin(), r.begin() + 512);
    EXPECT_THAT(r, ElementsAre("#1M1C02\r", "#1M1S04\r", "#1DF5\r", "#1S1R\r"));
    EXPECT_EQ(Box().Box('1').mode, 0x01 | 0x04);
    ErwarteKurvenfehler(0);
    EXPECT_EQ(d_->ActivePopup(), 0);
    EXPECT_EQ(Vorabberechnungsfenster(), 0);
}

TEST_F(KurvenZurBox, WasNichtPasstWirdNichtGesendet) {
    struct Fall {
        const char* was;
        void (*kurven)();
        const char* meldung;
    };
    const Fall faelle[] = {
        {"3631 points", [] { VolleKurven(631); }, kKeinPlatz},
        {"time-base code 0",
         [] {
             Kurve(0, Punkte(10));
             Kurve(2, {P(0, 1, 5), P(100, 1, 0)});
         },
         "unbekannte Zeitbasis"},
    };
    Oeffnen();
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.was);
        f.kurven();
        Box().WithBox('1', [](sim::BoxState& b) { b.mode = 0x02; });
        Box().ClearRequests();
        d_->AnswerGeneric("Warnung", 1);
        d_->ExpectMessage("Fehler", f.meldung);
        Klick(k_, KURVENPNL_SCHREIBEN);
        // Shown once, nothing written, the mode byte as it was, and the box still
        // asked to compute.
        EXPECT_TRUE(d_->ScriptDone());
        EXPECT_THAT(Box().Requests(), ElementsAre("#1DF5\r", "#1S1R\r"));
        EXPECT_EQ(Box().Box('1').mode, 0x02);
    }
}

TEST_F(KurvenZurBox, LaengenwarnungImDeutschenGebietsschema) {
    DMV7_GERMAN_LOCALE(deutsch);
    Oeffnen();
    Kurve(0, {P(0, 10, 4), P(100, 10, 4)});  // 20 ms
    Kurve(1, {P(0, 5, 4), P(0, 5, 4)});      // 10 ms
    Kurve(2, {P(0, 70, 5)});                 // one point: not compared
    Kurve(3, {P(0, 1, 5), P(9, 10, 4)});     // 20 ms
    const std::string text =
        "Kurven sind nicht gleich lang, und laufen daher nicht synchron.\n\n"
        "Kurve 1: 0.02000 sek\nKurve 2: 0.01000 sek\nKurve 4: 0.02000 sek\n";

    // Escape is "zurück": nothing is sent, nor computed.
    d_->AnswerGenericKey("Warnung", ui::key::kEscape);
    Klick(k_, KURVENPNL_SCHREIBEN);
    ASSERT_EQ(d_->PopupsShown().size(), 1u);
    const ui::GenericPopupSpec& w = d_->PopupsShown()[0].generic;
    EXPECT_EQ(w.text, text);
    EXPECT_THAT(w.buttons, ElementsAre("Kurven senden", "zurück"));
    EXPECT_EQ(w.enterButton, 1);
    EXPECT_EQ(w.escapeButton, 2);
    EXPECT_EQ(w.focusButton, 1);
    EXPECT_TRUE(Box().Requests().empty());

    // Enter is "Kurven senden".
    d_->AnswerGenericKey("Warnung", ui::key::kEnter);
    Klick(k_, KURVENPNL_SCHREIBEN);
    EXPECT_EQ(Anfragen("BDW").size(), 3u);  // 7 points: 159 bytes
    EXPECT_EQ(Anfragen("DF5").size(), 1u);

    // Equal to the microsecond, the single-point curve left out: no question.
    Kurve(1, {P(0, 1, 6), P(0, 1, 9), P(0, 1, 9)});  // 100 ms + 1 ms
    Kurve(0, {P(0, 101, 4), P(0, 0, 4)});
    Kurve(3, {P(0, 100, 4), P(0, 1, 4)});
    Box().ClearRequests();
    Klick(k_, KURVENPNL_SCHREIBEN);
    EXPECT_EQ(d_->PopupsShown().size(), 2u);
    EXPECT_EQ(Anfragen("DF5").size(), 1u);
}

TEST_F(KurvenZurBox, FehlgeschlageneSchreibvorgaengeAufDerFehleranzeige) {
    struct Fall {
        const char* was;
        sim::FaultOrder fehler;
        int code;
        std::size_t bloecke;
        std::size_t modusbefehle;
    };
    const Fall faelle[] = {
        // The program always sends a right sum: a box that finds a wrong one says NAK.
        {"NAK at block 100", sim::FaultOrder(sim::Fault::kNak).Command("BDW").Skip(99), -402127,
         100, 0},
        {"silence at block 100", sim::FaultOrder(sim::Fault::kSilence).Command("BDW").Skip(99),
         -403129, 100, 0},
        {"NAK on the mode write", sim::FaultOrder(sim::Fault::kNak).Command("M1C"), -402165, 115,
         1},
    };
    Oeffnen();
    Kurve(0, Punkte(800));  // 7323 bytes: 115 blocks
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.was);
        Box().ClearFaults();
        Box().WithBox('1', [](sim::BoxState& b) { b.mode = 0x02; });
        Box().InjectFault(f.fehler);
        Box().ClearRequests();
        Klick(k_, KURVENPNL_SCHREIBEN);
        ErwarteKurvenfehler(f.code);
        EXPECT_EQ(Anfragen("BDW").size(), f.bloecke);
        EXPECT_EQ(Anfragen("M1").size(), f.modusbefehle);
        EXPECT_EQ(Box().Box('1').mode, 0x02);
        EXPECT_EQ(Anfragen("DF5").size(), 1u);  // the pre-computation still runs

        // The port serves the next send at once.
        Box().ClearRequests();
        Klick(k_, KURVENPNL_SCHREIBEN);
        ErwarteKurvenfehler(0);
        EXPECT_EQ(Anfragen("BDW").size(), 115u);
        EXPECT_EQ(Box().Box('1').mode, 0x04);
    }
}

TEST_F(KurvenZurBox, OhnePortZuerstDieAnzeigeDannDasPopup) {
    Oeffnen();
    ASSERT_EQ(ComPortSchliessen(), 0);
    d_->ExpectMessage("Fehler #122474", "Serielle Schnittstelle ist nicht geöffnet");
    Klick(k_, KURVENPNL_SCHREIBEN);
    ErwarteKurvenfehler(-122430);
    EXPECT_TRUE(Box().Requests().empty());
}

TEST_F(KurvenZurBox, KeineStatusabfrageZwischenDenBloecken) {
    Oeffnen();
    StatusabfrageSchalten(1);
    ASSERT_EQ(StatusabfrageLaeuft(), 1);
    Kurve(0, Punkte(800));
    // Time passes while the blocks go out, more than a tick of the status query each.
    d_->OnDraw([this] {
        if (ui::FindProgressDialog(d_->ActivePopup()) != nullptr) {
            d_->Advance(0.6);
        }
    });
    Klick(k_, KURVENPNL_SCHREIBEN);
    d_->RunPending();
    const std::vector<std::string> r = Box().Requests();
    const auto df5 = std::find(r.begin(), r.end(), "#1DF5\r");
    ASSERT_NE(df5, r.end());
    EXPECT_EQ(std::count_if(r.begin(), df5, [](const std::string& a) { return a[2] == 'S'; }), 0);
    // After the road: the pre-computation's one poll, and at most one tick of the query.
    EXPECT_LE(std::count(df5, r.end(), "#1S2R\r"), 1);
    EXPECT_LE(std::count(df5, r.end(), "#1S1R\r"), 2);
    // The query was running all along: the next tick asks the box.
    Box().ClearRequests();
    Ticken(0.5);
    EXPECT_THAT(Box().Requests(), ElementsAre("#1S1R\r", "#1S2R\r"));
}

// ---- the pre-computation ----------------------------------------------------------

TEST_F(KurvenZurBox, VorabberechnungZeigtSchaetzungUndVerstricheneZeit) {
    Oeffnen();
    Kurve(0, Punkte(1000));
    Kurve(1, Punkte(1000));
    Kurve(2, Punkte(1000));
    Kurve(3, Punkte(630));  // 3630 x 0.0116 x 1.1 = 46.3 s
    // The box keeps computing until the window has shown its third round (after the
    // window as shown, before its first round).
    Box().WithBox('1', [](sim::BoxState& b) { b.computeTime = 1h; });
    std::vector<std::vector<std::string>> gesehen;
    d_->OnDraw([&] {
        const int f = Vorabberechnungsfenster();
        if (f == 0) {
            return;
        }
        std::vector<std::string> t = Fenstertexte(f);
        if (gesehen.empty() || gesehen.back() != t) {
            gesehen.push_back(t);
        }
        if (gesehen.size() == 4) {
            Box().WithBox('1', [](sim::BoxState& b) { b.status1 &= ~0x08; });
        }
    });
    d_->AnswerGeneric("Warnung", 1);
    Klick(k_, KURVENPNL_SCHREIBEN);
    const std::string schaetzung = "Geschätzte Gesamtzeit: ca. 46 sek";
    EXPECT_THAT(gesehen,
                ElementsAre(ElementsAre(schaetzung, "Verstrichene Zeit"),
                            ElementsAre(schaetzung, "Verstrichene Zeit:                 0 sek"),
                            ElementsAre(schaetzung, "Verstrichene Zeit:                 1 sek"),
                            ElementsAre(schaetzung, "Verstrichene Zeit:                 2 sek")));
    EXPECT_EQ(Anfragen("S1R").size(), 3u);
    EXPECT_EQ(Vorabberechnungsfenster(), 0);

    // The window as made: centred, 50 x 350, its texts at left 80.
    Box().WithBox('1', [](sim::BoxState& b) { b.computeReads = 1; });
    d_->OnDraw([&] {
        if (const ui::Panel* p = ui::FindPanel(Vorabberechnungsfenster())) {
            EXPECT_EQ(p->parent, 0);
            EXPECT_EQ(p->height, 50);
            EXPECT_EQ(p->width, 350);
            EXPECT_TRUE(p->autoCenterTop && p->autoCenterLeft);
            std::vector<std::pair<int, int>> lagen;
            for (const auto& [id, c] : p->controls) {
                lagen.emplace_back(c->top, c->left);
            }
            EXPECT_THAT(lagen, ElementsAre(std::pair(10, 80), std::pair(30, 80)));
        }
    });
    d_->AnswerGeneric("Warnung", 1);
    Klick(k_, KURVENPNL_SCHREIBEN);
}

TEST_F(KurvenZurBox, VorabberechnungsfehlerImPopup) {
    struct Fall {
        const char* was;
        sim::FaultOrder fehler;
        bool mitFenster;
        int code;
    };
    const Fall faelle[] = {
        {"a status read that fails", sim::FaultOrder(sim::Fault::kCan).Command("S1R"), true,
         -405141},
        {"berechnen refused", sim::FaultOrder(sim::Fault::kNak).Command("DF5"), false, -402039},
    };
    Oeffnen();
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.was);
        bool fenster = false;
        d_->OnDraw([&] { fenster = fenster || Vorabberechnungsfenster() != 0; });
        Box().InjectFault(f.fehler);
        Box().ClearRequests();
        d_->ExpectMessage("Fehler #" + std::to_string(-f.code), QEL_Fehlermeldung(f.code));
        Klick(k_, KURVENPNL_SCHREIBEN);
        EXPECT_EQ(fenster, f.mitFenster);
        EXPECT_EQ(Vorabberechnungsfenster(), 0);
        EXPECT_EQ(Anfragen("S1R").size(), f.mitFenster ? 1u : 0u);
        ErwarteKurvenfehler(0);  // the write went well
    }
}

TEST_F(KurvenZurBox, EineBoxDieNieFertigWirdGibtNachDerGrenzeAuf) {
    struct Fall {
        int punkte;
        double grenze;  // max(60 s, 3 x the estimate)
    };
    const Fall faelle[] = {
        {1 + 3, 60.0},                        // 4 points: 0.05 s estimated
        {3000 + 3, 3 * 3003 * 0.0116 * 1.1},  // 115 s
    };
    Oeffnen();
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.punkte);
        Kurve(0, Punkte(f.punkte - 3));
        Box().WithBox('1', [](sim::BoxState& b) { b.computeTime = 1h; });
        double start = 0, ende = 0;
        d_->OnDraw([&] {
            if (Vorabberechnungsfenster() != 0) {
                (start == 0 ? start : ende) = util::Timer();
            }
        });
        Box().ClearRequests();
        d_->ExpectMessage("Fehler #403413", "Keine Antwort vom Gerät");
        Klick(k_, KURVENPNL_SCHREIBEN);
        EXPECT_EQ(Vorabberechnungsfenster(), 0);
        const double vergangen = ende - start;
        EXPECT_GE(vergangen + 1.0, f.grenze);
        EXPECT_LE(vergangen, f.grenze + 1.0);
        EXPECT_GE(Anfragen("S1R").size(), static_cast<std::size_t>(f.grenze));
    }
}

}  // namespace
