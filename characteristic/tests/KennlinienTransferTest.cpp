// The characteristic to the box's slots and back, from the window as a user sends and
// reads it, over a real pseudo-terminal to the stand-in box: the image in the slot,
// the blocks and mode commands on the line, the blanking, failures on the error
// display or in a pop-up, the read-back, slot selection through output 4 and the
// rise-time slide.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "characteristic/KennlinienAnstiegszeit.h"
#include "characteristic/KennlinienDatei.h"
#include "characteristic/KennlinienTransfer.h"
#include "characteristic/KennlinienWerkzeuge.h"
#include "characteristic/tests/Kennlinienzugriff.h"
#include "device/Geraeteprotokoll.h"
#include "frame/ComStatus.h"
#include "frame/Direkthilfe.h"
#include "frame/Fehleranzeige.h"
#include "frame/Fenstermodule.h"
#include "frame/KonfigDaten.h"
#include "platform/ui/events.h"
#include "platform/ui/progress.h"
#include "platform/util/bytes.h"

namespace {

using kennltest::P;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

// The mode query to box 1 that a write sends first and a read sends twice; the tests compare the
// first requests of the log with it.
constexpr const char* kModusLesen = "#1M1R\r";

// Turns block lengths into (start, length) pairs laid end to end, each starting where the one
// before ended: Erwartet(0x2020, {32, 64}) gives (0x2020, 32) and (0x2040, 64), the form in which
// the box's blocks are compared.
std::vector<std::pair<int, int>> Erwartet(int start, std::vector<int> laengen) {
    std::vector<std::pair<int, int>> out;
    for (int n : laengen) {
        out.emplace_back(start, n);
        start += n;
    }
    return out;
}
// Block lengths of one transfer: an optional short first block, the given count of 64-byte blocks,
// an optional short last one, where 0 leaves a short block out. Laengen(0, 128, 32) and
// Laengen(32, 128, 0) both cover 8224 bytes, one slot.
std::vector<int> Laengen(int erste, int vierundsechziger, int letzte) {
    std::vector<int> out;
    if (erste > 0) {
        out.push_back(erste);
    }
    out.insert(out.end(), static_cast<std::size_t>(vierundsechziger), 64);
    if (letzte > 0) {
        out.push_back(letzte);
    }
    return out;
}

// Four upper-case hex digits, as the block requests carry start and length: 0x2020 gives "2020"
// and 34 gives "0022". The buffer holds the four digits and the terminating zero.
std::string Hex4(int v) {
    char b[5];
    std::snprintf(b, sizeof b, "%04X", static_cast<unsigned>(v));
    return b;
}

// The sum the box checks, counted here: 1 + bytes 2..8223 of a slot, modulo 65536.
template <class Bytes>
int Summe(const Bytes& slot) {
    // Bytes 0 and 1 hold the sum itself and stay out of it; 8222 bytes of at most 255 each stay
    // far inside unsigned, so the modulo can come once at the end.
    unsigned summe = 1;
    for (std::size_t i = 2; i < 8224; ++i) {
        summe += slot[i];
    }
    return static_cast<int>(summe % 65536);
}

// Entry x of the table as a big-endian 16-bit number from byte 32 on; entry 4095 is bytes 8222 and
// 8223, the last two of the slot.
int Eintrag(const std::vector<std::uint8_t>& slot, int x) {
    return slot[32 + 2 * static_cast<std::size_t>(x)] * 256 +
           slot[33 + 2 * static_cast<std::size_t>(x)];
}

// Fixture for writes from the window; all it adds is putting box 1 into mode 0x02 before a case.
class KennlinieZurBox : public kennltest::Kennlinienzugriff {
  protected:
    // The box holds characteristic curves already: no blanking.
    void Kennlinienmodus() {
        Box().WithBox('1', [](sim::BoxState& b) { b.mode = 0x02; });
    }
};

TEST_F(KennlinieZurBox, TabelleImSlot) {
    struct Fall {
        const char* name;
        std::vector<KurvenPunkt> punkte;
        std::vector<int> anfang;
        int letzter;
    };
    // Points are (Y, length): P(0, 2) then P(4095, 1) rises from 0 to 4095 over two entries, so
    // entry 1 is the midpoint 2047.5, stored as 2048, and every entry after it holds 4095; P(0,
    // 4095) climbs one digit per entry up to 4095.
    const Fall faelle[] = {
        {"new curve", {P(4095, 0)}, {4095, 4095, 4095}, 4095},
        {"0, 2048, 4095", {P(0, 2), P(4095, 1)}, {0, 2048, 4095, 4095}, 4095},
        {"4096 entries", {P(0, 4095), P(4095, 1)}, {0, 1, 2, 3}, 4095},
    };
    OeffnenMitBox();
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        // Each case starts in mode 0x02 with an empty request log, so no case blanks the other
        // slots and each write is judged alone.
        Kennlinienmodus();
        Box().ClearRequests();
        Kurve(f.punkte);
        Klick(k_, KENNLPNL_SCHREIBEN);
        ErwarteAnzeige(0);
        const std::vector<std::uint8_t> slot = Slotinhalt(1);
        for (std::size_t x = 0; x < f.anfang.size(); ++x) {
            EXPECT_EQ(Eintrag(slot, static_cast<int>(x)), f.anfang[x]) << x;
        }
        EXPECT_EQ(Eintrag(slot, 4095), f.letzter);
        // The checksum stands big-endian in bytes 0 and 1 and must equal the sum recounted here.
        EXPECT_EQ(slot[0] * 256 + slot[1], Summe(slot));
        // Byte 9 reads 0 after each write, as the Qt test also checks beside the rise-time code.
        EXPECT_EQ(slot[9], 0);
    }
    // A new curve: every entry 0F FF.
    Kurve({P(4095, 0)});
    Klick(k_, KENNLPNL_SCHREIBEN);
    const std::vector<std::uint8_t> slot = Slotinhalt(1);
    // All 4096 entries, not only the first few the table above checks.
    for (int x = 0; x < 4096; ++x) {
        ASSERT_EQ(Eintrag(slot, x), 0x0FFF) << x;
    }
}

TEST_F(KennlinieZurBox, ZuLangeTabelleGehtNichtAufDieLeitung) {
    OeffnenMitBox();
    Box().WithBox('1', [](sim::BoxState& b) { b.mode = 0x04; });  // would blank first
    // A first line of 4000 digits followed by a last point of 97 runs past entry 4095.
    Kurve({P(0, 4000), P(9, 97)});
    // The pop-up is expected before the click because it opens while the click is handled.
    ErwartePopup(kFehlerKennlZuLang);
    Klick(k_, KENNLPNL_SCHREIBEN);
    // The refusal comes before the mode query: the box logs no request and keeps mode 0x04, so no
    // slot was blanked either.
    EXPECT_TRUE(Box().Requests().empty());
    EXPECT_EQ(Box().Box('1').mode, 0x04);
}

TEST_F(KennlinieZurBox, Ausgang2UndAnstiegszeitImKopf) {
    struct Fall {
        const char* name;
        double voutmax;
        bool fallend;  // output 2 scaled 80..0 µA over 2..10 V instead of 0..80
        double eintrag;
        int digital;
    };
    // Output 2: U = (P + 20) / 10, falling U = (100 - P) / 10; D = U x 4095 / full scale.
    const Fall faelle[] = {
        {"within", 10.0, false, 30.0, 2048},                      // 5 V: 2047.5
        {"above P(4095)", 5.0, false, 40.0, 4095},                // P(4095) is 30 µA
        {"below P(4095)", 5.0, false, 10.0, 2457},                // 3 V: 3 x 819
        {"falling scale", 10.0, true, 30.0, 2867},                // 7 V: 2866.5
        {"falling scale, top", 10.0, true, 0.0, 4095},            // 10 V
        {"falling scale, above P(4095)", 5.0, true, 30.0, 4095},  // 7 V of 5
    };
    OeffnenMitBox();
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        // Each case restarts from the test record, so the falling scale of one case is gone in the
        // next; FensterNeuSkalieren then puts the scaling into the window before the entry is set.
        gKonfig = dmv7test::Testkonfiguration();
        gKonfig.voutmax = f.voutmax;
        if (f.fallend) {
            gKonfig.outskalamin[1] = 80.0;
            gKonfig.outskalamax[1] = 0.0;
        }
        FensterNeuSkalieren();
        Kennlinienmodus();
        Setzen(KENNLPNL_BEGRENZUNG, f.eintrag);
        ASSERT_EQ(Zahl(KENNLPNL_BEGRENZUNG), f.eintrag);
        // 1000 ms is stored as the slow code 254, 409.5 x (256 - 254) = 819 ms, which bytes 6..8
        // carry as 0, 0, 254, with 0 in byte 9.
        Setzen(KENNLPNL_ANSTIEGSZEIT, 1000.0);
        Klick(k_, KENNLPNL_SCHREIBEN);
        const std::vector<std::uint8_t> slot = Slotinhalt(1, 32);
        // Output 2 as a big-endian digital value in bytes 4 and 5.
        EXPECT_EQ(slot[4] * 256 + slot[5], f.digital);
        EXPECT_THAT(std::vector<int>(slot.begin() + 6, slot.begin() + 10),
                    ElementsAre(0, 0, 254, 0));
        EXPECT_EQ(Zahl(KENNLPNL_BEGRENZUNG), f.eintrag);  // the entry stays
    }
}

TEST_F(KennlinieZurBox, BloeckeJeSlotDannDieModusbits) {
    struct Fall {
        int slot;
        std::vector<int> laengen;
    };
    // A slot is 8224 bytes and slot n starts at (n - 1) x 0x2020. A write keeps to the box's
    // 64-byte boundaries, so a slot on a boundary goes as 128 x 64 plus 32, while slot 2 at
    // 0x2020, 32 bytes past one, goes as 32 then 128 x 64.
    const Fall faelle[] = {
        {1, Laengen(0, 128, 32)},
        {2, Laengen(32, 128, 0)},
        {3, Laengen(0, 128, 32)},  // 0x4040 is a multiple of 64
        {7, Laengen(0, 128, 32)},
    };
    OeffnenMitBox();
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.slot);
        Kennlinienmodus();
        Box().ClearRequests();
        Slot(f.slot);
        Klick(k_, KENNLPNL_SCHREIBEN);
        EXPECT_EQ(Bloecke("BDW"), Erwartet(KennlSlotAdresse(f.slot), f.laengen));
        std::vector<std::string> r = Box().Requests();
        // One mode query before the blocks and the two mode commands after them, nothing else.
        ASSERT_EQ(r.size(), f.laengen.size() + 3);
        EXPECT_EQ(r.front(), kModusLesen);
        EXPECT_THAT(std::vector<std::string>(r.end() - 2, r.end()),
                    ElementsAre("#1M1C04\r", "#1M1S02\r"));
        // Whatever the mode before, the box ends in mode 0x02.
        EXPECT_EQ(Box().Box('1').mode, 0x02);
    }
}

TEST_F(KennlinieZurBox, GeneratorkurvenWerdenZuerstGeleert) {
    OeffnenMitBox();
    // Mode 0x04: the slots hold generator curves, so all seven are blanked before slot 4 is
    // written.
    Box().WithBox('1', [](sim::BoxState& b) { b.mode = 0x04; });
    Slot(4);
    Kurve({P(100, 0)});
    Klick(k_, KENNLPNL_SCHREIBEN);
    ErwarteAnzeige(0);
    std::vector<std::string> r = Box().Requests();
    ASSERT_FALSE(r.empty());
    EXPECT_EQ(r[0], kModusLesen);
    // Each slot's 34 bytes in the blocks of the 64-byte rule, then its mode commands.
    const KennlinienLeerabbild leer = KennlLeerabbild();
    // Request 0 is the mode query; i walks the log from the first blanking block on.
    std::size_t i = 1;
    // Blanking takes 10 blocks, one each for slots 1, 3, 5 and 7 and two each for 2, 4 and 6; slot
    // 4's own write then adds 129.
    for (int slot = 1; slot <= 7; ++slot) {
        SCOPED_TRACE(slot);
        const int a = KennlSlotAdresse(slot);
        // With slot n at (n - 1) x 0x2020, odd slots start on a 64-byte boundary and take one
        // block of 34, even slots lie 32 bytes past one and take 32 then 2.
        const std::vector<int> laengen = a % 64 == 0 ? std::vector{34} : std::vector{32, 2};
        for (const auto& [start, n] : Erwartet(a, laengen)) {
            ASSERT_LT(i, r.size());
            // Only "#1BDW", the digit 4, start and length are compared, 6 + 4 + 4 = 14 characters;
            // the data after them is not.
            EXPECT_EQ(r[i++].substr(0, 14), "#1BDW4" + Hex4(start) + Hex4(n));
        }
        ASSERT_LT(i + 1, r.size());
        EXPECT_EQ(r[i++], "#1M1C04\r");
        EXPECT_EQ(r[i++], "#1M1S02\r");
        // Slot 4 is left out because its full write follows and replaces the blank image.
        if (slot != 4) {
            EXPECT_THAT(Slotinhalt(slot, 34), ElementsAreArray(leer));
        }
    }
    // Then the slot itself, which the blanking had marked empty.
    EXPECT_EQ(Bloecke("BDW").size(), 10u + 129u);
    EXPECT_EQ(Slotinhalt(4, 10)[9], 0);
    EXPECT_EQ(Box().Box('1').mode, 0x02);
}

TEST_F(KennlinieZurBox, UngueltigerSlotFragtDieBoxNichtEinmal) {
    OeffnenMitBox();
    // The control holds 1..7; widened, the road itself must refuse.
    ui::SetCtrlAttribute(k_, KENNLPNL_KURVENNR, ui::attr::kMinValue, 0);
    ui::SetCtrlAttribute(k_, KENNLPNL_KURVENNR, ui::attr::kMaxValue, 8);
    Box().WithBox('1', [](sim::BoxState& b) { b.mode = 0x04; });
    // For 0 and 8 each button refuses with its own pop-up before any request, although mode 0x04
    // would otherwise call for blanking.
    for (int slot : {0, 8}) {
        SCOPED_TRACE(slot);
        Slot(slot);
        ErwartePopup(kFehlerKennlSendenSlot);
        Klick(k_, KENNLPNL_SCHREIBEN);
        ErwartePopup(kFehlerKennlLesenSlot);
        Klick(k_, KENNLPNL_LESEN);
        EXPECT_TRUE(Box().Requests().empty());
        EXPECT_EQ(Box().Box('1').memory[0], 0xFF);  // nothing blanked
    }
}

TEST_F(KennlinieZurBox, OhnePortAufDerAnzeigeBeimSchreibenImPopupBeimLesen) {
    OeffnenMitBox();
    // The port must close cleanly, so the failures below come from the missing port alone.
    ASSERT_EQ(ComPortSchliessen(), 0);
    Klick(k_, KENNLPNL_SCHREIBEN);
    // Without a port the write reports on the error display.
    ErwarteAnzeige(kFehlerKennlModusKeinPort);
    // The display is cleared and a file title set, so the read can be seen to leave the display at
    // 0, report in a pop-up instead and still drop the file title.
    ComFehlerSetzen(0);
    KennlFenstertitelSetzen("/tmp/x.dme");
    ErwartePopup(kFehlerKennlModusKeinPort);
    Klick(k_, KENNLPNL_LESEN);
    ErwarteAnzeige(0);
    EXPECT_EQ(d_->Title(k_), "Kennlinienregler");
    EXPECT_TRUE(Box().Requests().empty());
}

TEST_F(KennlinieZurBox, FehlgeschlageneBloeckeAufDerAnzeige) {
    struct Fall {
        const char* name;
        int modus;
        sim::FaultOrder fehler;
        int code;
        std::size_t bloecke;
    };
    const Fall faelle[] = {
        {"NAK at block 100", 0x02, sim::FaultOrder(sim::Fault::kNak).Command("BDW").Skip(99),
         -402127, 100},
        {"silence at block 100", 0x02,
         sim::FaultOrder(sim::Fault::kSilence).Command("BDW").Skip(99), -403129, 100},
        // Slot 2's 34 bytes are two blocks (0x2020 lies 32 bytes past a boundary).
        {"NAK while blanking slot 2", 0x04,
         sim::FaultOrder(sim::Fault::kNak).Command("BDW").Skip(2), -402127, 3},
    };
    OeffnenMitBox();
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        // Faults and mode of the previous case are replaced before this case's fault goes in.
        Box().ClearFaults();
        Box().WithBox('1', [&](sim::BoxState& b) { b.mode = f.modus; });
        Box().InjectFault(f.fehler);
        Box().ClearRequests();
        Klick(k_, KENNLPNL_SCHREIBEN);
        ErwarteAnzeige(f.code);
        // Skip(n) lets n block writes pass, so the failing block is the last one sent: block 100
        // in the first two cases; while blanking, slot 1's single block goes, then slot 2's first,
        // and its second fails as the third.
        EXPECT_EQ(Anfragen("BDW").size(), f.bloecke);
        // Only the blanked slots before the failure set their bits.
        EXPECT_EQ(Anfragen("M1C").size() + Anfragen("M1S").size(), f.modus == 0x04 ? 2u : 0u);
        // Nothing follows the failed block, not even the mode commands.
        EXPECT_EQ(Box().Requests().back().substr(2, 3), "BDW");

        // The port serves the next write at once.
        Kennlinienmodus();
        Box().ClearRequests();
        Klick(k_, KENNLPNL_SCHREIBEN);
        ErwarteAnzeige(0);
        // The next write, in mode 0x02 with no blanking, sends all 129 blocks of slot 1.
        EXPECT_EQ(Anfragen("BDW").size(), 129u);
    }
}

TEST_F(KennlinieZurBox, KeineStatusabfrageZwischenDenBloecken) {
    OeffnenMitBox();
    Kennlinienmodus();
    // Status polling is switched on, so a poll could come due during the write.
    StatusabfrageSchalten(1);
    ASSERT_EQ(StatusabfrageLaeuft(), 1);
    std::vector<int> prozente;
    std::string titel, text;
    // At each draw while a progress dialog is open, its percent, title and label are recorded and
    // Advance(0.6) is called, so the run moves on between blocks.
    d_->OnDraw([&] {
        if (const ui::ProgressDialog* p = ui::FindProgressDialog(d_->ActivePopup())) {
            prozente.push_back(p->percent);
            titel = p->title;
            text = p->label;
            d_->Advance(0.6);
        }
    });
    Klick(k_, KENNLPNL_SCHREIBEN);
    // Runs what the click left queued, up to the end of the write.
    d_->RunPending();
    EXPECT_EQ(titel, "Daten senden");
    EXPECT_EQ(text, "Daten senden");
    ASSERT_FALSE(prozente.empty());
    // The last draw shows the dialog at 100 percent.
    EXPECT_EQ(prozente.back(), 100);
    const std::vector<std::string> r = Box().Requests();
    const auto modus = std::find(r.begin(), r.end(), "#1M1S02\r");
    ASSERT_NE(modus, r.end());
    // A status query has 'S' right after "#1", where the mode commands carry 'M' and so are not
    // counted: none may come before the final mode command, at most one after it.
    EXPECT_EQ(std::count_if(r.begin(), modus, [](const std::string& a) { return a[2] == 'S'; }), 0);
    EXPECT_LE(std::count(modus, r.end(), "#1S1R\r"), 1);
    // The progress dialog is closed at the end.
    EXPECT_EQ(d_->ActivePopup(), 0);
}

// ---- reading back ---------------------------------------------------------------

class KennlinieVonDerBox : public kennltest::Kennlinienzugriff {
  protected:
    // A slot written by hand: the checksum, output 2 at 4, the rise-time code at 6..8,
    // then the 4096 entries from 32, the last one given repeated to the end.
    static KennlinienSpeicherabbild Bild(const std::vector<int>& eintraege, int ausgang2,
                                         int code) {
        // a{} starts all zero, so bytes 2, 3 and 9..31 stay 0.
        KennlinienSpeicherabbild a{};
        a[4] = static_cast<std::uint8_t>(ausgang2 >> 8);
        a[5] = static_cast<std::uint8_t>(ausgang2);
        a[6] = static_cast<std::uint8_t>(code >> 16);
        a[7] = static_cast<std::uint8_t>(code >> 8);
        a[8] = static_cast<std::uint8_t>(code);
        for (std::size_t x = 0; x < 4096; ++x) {
            // Index x is capped at the last given entry, so the list must hold at least one;
            // Bild({5}, ...) fills every entry with 5.
            const int e = eintraege[std::min(x, eintraege.size() - 1)];
            a[32 + 2 * x] = static_cast<std::uint8_t>(e >> 8);
            a[33 + 2 * x] = static_cast<std::uint8_t>(e);
        }
        // The sum is taken after the table is filled and covers bytes 2 on, so writing it into
        // bytes 0 and 1 does not change it.
        const int summe = Summe(a);
        a[0] = static_cast<std::uint8_t>(summe >> 8);
        a[1] = static_cast<std::uint8_t>(summe);
        return a;
    }
    static KennlinienSpeicherabbild Leer() {
        // Everything 0xFF first, then the blank image over the start of the slot.
        KennlinienSpeicherabbild a;
        a.fill(0xFF);
        const KennlinienLeerabbild l = KennlLeerabbild();
        std::copy(l.begin(), l.end(), a.begin());
        return a;
    }
    // The state a failed read must leave.
    void Vorher() {
        Kurve({P(10, 20), P(30, 0)});
        Setzen(KENNLPNL_BEGRENZUNG, 2.5);
        Setzen(KENNLPNL_ANSTIEGSZEIT, 5.0);
        KennlFenstertitelSetzen("/tmp/alt.dme");
        sgKennlGeaendert = 1;
    }
    void ErwarteVorher() {
        EXPECT_EQ(Punkte(), (std::vector<std::pair<int, int>>{{10, 20}, {30, 0}}));
        EXPECT_EQ(Zahl(KENNLPNL_BEGRENZUNG), 2.5);
        EXPECT_EQ(Zahl(KENNLPNL_ANSTIEGSZEIT), 5.0);
        EXPECT_EQ(sgKennlGeaendert, 1);
        // Whatever the result: no file any more.
        EXPECT_EQ(d_->Title(k_), "Kennlinienregler");
        EXPECT_EQ(sgKennlDateiname, "");
    }
};

TEST_F(KennlinieVonDerBox, GeschriebenUndZurueckgelesen) {
    OeffnenMitBox();
    Slot(5);
    // Slot 5 gets entries 0, 2048 and 4095, then 4095 to the end, output 2 at 2048 and rise-time
    // code 254.
    InDieBox(5, Bild({0, 2048, 4095}, 2048, 254));
    Vorher();
    Klick(k_, KENNLPNL_LESEN);
    ErwarteAnzeige(0);
    const std::vector<std::pair<int, int>> p = Punkte();
    // Each of the 4096 entries comes back as a point of length 1, the repeated last entries
    // included.
    ASSERT_EQ(p.size(), 4096u);
    EXPECT_EQ(p[0], std::make_pair(0, 1));
    EXPECT_EQ(p[1], std::make_pair(2048, 1));
    EXPECT_EQ(p[4095], std::make_pair(4095, 1));
    EXPECT_DOUBLE_EQ(Zahl(KENNLPNL_BEGRENZUNG), 2048 / 409.5 * 10 - 20);  // µA of output 2
    // Code 254 is the slow time 409.5 x 2 = 819 ms.
    EXPECT_EQ(Zahl(KENNLPNL_ANSTIEGSZEIT), 819.0);
    EXPECT_EQ(sgKennlGeaendert, 1);  // no snapshot, no changed flag
    EXPECT_EQ(d_->Title(k_), "Kennlinienregler");
    // Slot 5 starts at 0x8080, on a boundary, so it is read as 128 x 64 plus 32.
    EXPECT_EQ(Bloecke("BDR"), Erwartet(0x8080, Laengen(0, 128, 32)));
    EXPECT_EQ(Anfragen("M1R").size(), 2u);  // the road's check and the reader's
}

// A slot is read in blocks of 64 from its start, also where that start lies between
// the box's 64-byte boundaries (slot 2 at 0x2020); only the write keeps to them.
TEST_F(KennlinieVonDerBox, BloeckeZu64AbDemSlotanfang) {
    struct Fall {
        int slot;
        std::vector<std::string> anfang;  // the first two blocks
        std::string letzter;
        int start;
    };
    // Slot 2's blocks follow from 0x2020 in steps of 0x40, so the last, 32 bytes long, starts at
    // 0x2020 + 128 x 64 = 0x4020.
    const Fall faelle[] = {
        {1, {"#1BDR400000040\r", "#1BDR400400040\r"}, "#1BDR420000020\r", 0x0000},
        {2, {"#1BDR420200040\r", "#1BDR420600040\r"}, "#1BDR440200020\r", 0x2020},
    };
    OeffnenMitBox();
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.slot);
        Slot(f.slot);
        InDieBox(f.slot, Bild({0, 2048, 4095}, 2048, 254));
        Box().ClearRequests();
        Klick(k_, KENNLPNL_LESEN);
        ErwarteAnzeige(0);
        const std::vector<std::string> r = Box().Requests();
        ASSERT_EQ(r.size(), 2u + 129u);  // the road's mode check, the reader's, the blocks
        EXPECT_THAT(std::vector<std::string>(r.begin(), r.begin() + 4),
                    ElementsAre(kModusLesen, kModusLesen, f.anfang[0], f.anfang[1]));
        EXPECT_EQ(r.back(), f.letzter);
        // 128 blocks of 64 end to end, then the last 32 bytes.
        EXPECT_EQ(Bloecke("BDR"), Erwartet(f.start, Laengen(0, 128, 32)));
        const std::vector<std::pair<int, int>> p = Punkte();
        ASSERT_EQ(p.size(), 4096u);
        EXPECT_EQ(p[1], std::make_pair(2048, 1));
    }
    // The write of slot 2 still starts with the 32 bytes up to the boundary.
    Box().ClearRequests();
    Klick(k_, KENNLPNL_SCHREIBEN);
    ErwarteAnzeige(0);
    const std::vector<std::pair<int, int>> geschrieben = Bloecke("BDW");
    ASSERT_EQ(geschrieben.size(), 129u);
    EXPECT_EQ(geschrieben.front(), std::make_pair(0x2020, 32));
    EXPECT_EQ(geschrieben[1], std::make_pair(0x2040, 64));
    // The last full block starts at 0x2040 + 127 x 64 = 0x4000 and ends the slot at 0x4040.
    EXPECT_EQ(geschrieben.back(), std::make_pair(0x4000, 64));
    EXPECT_EQ(geschrieben, Erwartet(0x2020, Laengen(32, 128, 0)));
}

TEST_F(KennlinieVonDerBox, LeererSlot) {
    OeffnenMitBox();
    InDieBox(1, Leer());
    Vorher();
    Klick(k_, KENNLPNL_LESEN);
    ErwarteAnzeige(0);
    // A blank slot reads back as a single point.
    EXPECT_EQ(Punkte(), (std::vector<std::pair<int, int>>{{205, 1}}));
    EXPECT_EQ(Zahl(KENNLPNL_BEGRENZUNG), 0.0);
    // 104422.5 ms is the slowest time, 409.5 x (256 - 1).
    EXPECT_EQ(Zahl(KENNLPNL_ANSTIEGSZEIT), 104422.5);
}

TEST_F(KennlinieVonDerBox, FehlerAufDerAnzeigeLassenDieKennlinie) {
    KennlinienSpeicherabbild falsch = Bild({5}, 0, 1);
    // Flipping a bit of byte 100, inside the table, after the sum was written leaves the stored
    // sum wrong.
    falsch[100] ^= 1;
    struct Fall {
        const char* name;
        KennlinienSpeicherabbild bild;
        int modus;
        sim::FaultOrder fehler;
        int code;
    };
    const Fall faelle[] = {
        {"generator curves", Bild({5}, 0, 1), 0x04, sim::FaultOrder(), kFehlerKennlKeineKennlinien},
        {"both bits", Bild({5}, 0, 1), 0x06, sim::FaultOrder(), kFehlerKennlKeineKennlinien},
        {"wrong checksum", falsch, 0x02, sim::FaultOrder(), kFehlerKennlPruefsumme},
        {"wrong sum on block 50", Bild({5}, 0, 1), 0x02,
         sim::FaultOrder(sim::Fault::kWrongSum).Command("BDR").Skip(49), -406114},
        {"silence on block 3", Bild({5}, 0, 1), 0x02,
         sim::FaultOrder(sim::Fault::kSilence).Command("BDR").Skip(2), -403101},
    };
    OeffnenMitBox();
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        Box().ClearFaults();
        // The third argument sets the box's mode for this case.
        InDieBox(1, f.bild, f.modus);
        Box().InjectFault(f.fehler);
        Vorher();
        Klick(k_, KENNLPNL_LESEN);
        ErwarteAnzeige(f.code);
        // The curve, both fields and the changed flag are kept, yet the file title is gone.
        ErwarteVorher();
        // These failures go to the error display only; no pop-up is left open.
        EXPECT_EQ(d_->ActivePopup(), 0);
    }
}

TEST_F(KennlinieVonDerBox, Ausgang2AusserhalbNimmtKurveUndAnstiegszeit) {
    OeffnenMitBox();
    // Output 2 at 5000 is beyond the 4095 the digital values reach; rise-time code 0xFFF00 is the
    // fast k = 4095, 409.5 / 4095 = 0.1 ms.
    InDieBox(1, Bild({7}, 5000, 0xFFF00));
    Vorher();
    Klick(k_, KENNLPNL_LESEN);
    // The read reports the output-2 error but still takes the curve and the rise time; output 2
    // keeps the 2.5 set by Vorher.
    ErwarteAnzeige(kFehlerKennlAusgang2);
    EXPECT_EQ(Punkte().size(), 4096u);
    EXPECT_EQ(Punkte()[100], std::make_pair(7, 1));
    EXPECT_EQ(Zahl(KENNLPNL_BEGRENZUNG), 2.5);
    EXPECT_EQ(Zahl(KENNLPNL_ANSTIEGSZEIT), 0.1);
}

TEST_F(KennlinieVonDerBox, KeinSpeicherFuersDekodierenEinmalImPopup) {
    OeffnenMitBox();
    InDieBox(1, Bild({7}, 100, 1));
    // Count the allocations of a read, then fail each in turn through the button.
    Vorher();
    // A read that succeeds counts how many allocations it makes.
    util::ResetAllocationSeam();
    Klick(k_, KENNLPNL_LESEN);
    const long long schritte = util::AllocationCount();
    ASSERT_GE(schritte, 2);
    std::vector<int> codes;
    // Then each of them fails in turn, n = 1 up to that count.
    for (long long n = 1; n <= schritte; ++n) {
        SCOPED_TRACE(n);
        Vorher();
        d_->ExpectMessage(::testing::StartsWith("Fehler #6005"),
                          "Speicherreservierung fehlgeschlagen");
        util::ResetAllocationSeam();
        util::FailAllocation(static_cast<int>(n));
        Klick(k_, KENNLPNL_LESEN);
        util::ResetAllocationSeam();
        ASSERT_TRUE(d_->ScriptDone());
        // The pop-up title is "Fehler #" followed by the number, so its first 8 characters are
        // skipped.
        codes.push_back(std::stoi(d_->PopupsShown().back().title.substr(8)));
        ErwarteVorher();
        ErwarteAnzeige(0);
    }
    // Two allocations, each with its own error number.
    EXPECT_THAT(codes, ElementsAre(600527, 600528));
}

TEST_F(KennlinieVonDerBox, RueckgaengigNachDemLesen) {
    OeffnenMitBox();
    InDieBox(1, Leer());
    Kurve({P(1, 5), P(2, 0)});
    // An edit as every tool makes it: the snapshot, then the change.
    KennlRueckgaengigSichern();
    Kurve({P(3, 7), P(4, 0)});
    // The read takes no snapshot, so undo goes back past it and past the second hand-made curve to
    // the snapshot saved before it; redo brings the read curve back.
    Klick(k_, KENNLPNL_LESEN);
    ASSERT_EQ(Punkte(), (std::vector<std::pair<int, int>>{{205, 1}}));
    Menue(k_, KENNLI_BEARBEITEN_RUECKGAENGIG);
    EXPECT_EQ(Punkte(), (std::vector<std::pair<int, int>>{{1, 5}, {2, 0}}));
    Menue(k_, KENNLI_BEARBEITEN_WIEDERHERST);
    EXPECT_EQ(Punkte(), (std::vector<std::pair<int, int>>{{205, 1}}));
}

// ---- slot selection and rise time --------------------------------------------------

TEST_F(KennlinieZurBox, Ausgang4WaehltDenSlot) {
    OeffnenMitBox();
    Slot(7);
    Klick(k_, KENNLPNL_AUSGANG4SETZEN);
    // The request sets output 4 to 7.000 for slot 7, and the box's outputs[3] holds it.
    EXPECT_THAT(Box().Requests(), ElementsAre("#1V4W7.000\r"));
    EXPECT_EQ(Box().Box('1').outputs[3], 7.0);
    ErwarteAnzeige(0);

    // The error display shows a failure; the button shows nothing more.
    Box().InjectFault(sim::Fault::kNak);
    // A NAK answers the next request.
    Klick(k_, KENNLPNL_AUSGANG4SETZEN);
    EXPECT_NE(IntWert(k_, KENNLPNL_FEHLERNR), 0);
    EXPECT_EQ(d_->ActivePopup(), 0);

    ASSERT_EQ(ComPortSchliessen(), 0);
    // The log is cleared so the last check sees only what this click sends.
    Box().ClearRequests();
    Klick(k_, KENNLPNL_AUSGANG4SETZEN);
    ErwarteAnzeige(kFehlerKennlAuswahlKeinPort);
    EXPECT_TRUE(Box().Requests().empty());
}

TEST_F(KennlinieZurBox, AnstiegszeitZeigtNachDerEingabeDenGespeichertenWert) {
    struct Fall {
        double eingabe;
        double gezeigt;
    };
    // Fast times are 409.5 / k: 10 ms gives k = 40 and 10.2375 ms. Slow times are 409.5 x (256 -
    // d): 50000 ms gives d = 134, 409.5 x 122 = 49959 ms; 410 ms comes back as 409.5, as in the Qt
    // test.
    const Fall faelle[] = {{1.0, 409.5 / 409}, {10.0, 10.2375}, {1000.0, 819.0},
                           {50000.0, 49959.0}, {410.0, 409.5},  {0.1, 0.1}};
    OeffnenMitBox();
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.eingabe);
        d_->EnterNumber(k_, KENNLPNL_ANSTIEGSZEIT, f.eingabe);
        EXPECT_NEAR(Zahl(KENNLPNL_ANSTIEGSZEIT), f.gezeigt, 1e-9 * f.gezeigt);
    }
    // The slide's steps while it is dragged change its value only; the release
    // (the commit) quantises.
    ui::InputEvent schritt;
    schritt.kind = ui::InputEvent::Kind::kEnterValue;
    schritt.panel = k_;
    schritt.control = KENNLPNL_ANSTIEGSZEIT;
    schritt.number = 1000.0;
    schritt.commit = false;
    d_->Post(schritt);
    d_->RunPending();
    // Still 1000.0, not the quantised 819.
    EXPECT_EQ(Zahl(KENNLPNL_ANSTIEGSZEIT), 1000.0);
    // Turning the slide from 1000 to 50000 ends with a release, which quantises to 49959.
    d_->Turn(k_, KENNLPNL_ANSTIEGSZEIT, {1000.0, 50000.0});
    EXPECT_EQ(Zahl(KENNLPNL_ANSTIEGSZEIT), 49959.0);
    // Direct help: the text, and the value stays as it is.
    Setzen(KENNLPNL_ANSTIEGSZEIT, 1000.0);
    // With direct help on, a click on a control shows its help text instead of acting.
    DirekthilfeSetzen(1);
    hilfetexte_.clear();
    Klick(k_, KENNLPNL_ANSTIEGSZEIT);
    Klick(k_, KENNLPNL_AUSGANG4SETZEN);
    ASSERT_EQ(hilfetexte_.size(), 2u);
    EXPECT_EQ(hilfetexte_[0],
              "Der Kennlinienausgang wird so verzögert, daß er\ndie hier eingestellte Zeit "
              "benötigt, um von 0 auf\n100% anzusteigen (oder abzufallen).\nDiese Einstellung "
              "dient zur Unterdrückung von\nSchwingungen.");
    EXPECT_EQ(hilfetexte_[1],
              "Setzt Ausgang 4 der DMV-7 auf die Auswahlspannung,\nfür die in 'Kurve Nr.' "
              "eingestellte Kennlinie.\nDamit wird diese Kennlinie ausgewählt, falls an\nder "
              "DMV-7 Ausgang 4 mit dem Kennlinienauswahl-\nEingang (Eingang 3) verbunden wurde.");
    // The rise time keeps 1000 and output 4 was not set: the box logged no request.
    EXPECT_EQ(Zahl(KENNLPNL_ANSTIEGSZEIT), 1000.0);
    EXPECT_TRUE(Box().Requests().empty());
}

}  // namespace
