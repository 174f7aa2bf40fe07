// The undo ring on its own: a panel with an undo and a redo item and their toolbar
// buttons, and a point array as an editor holds it.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "curves/editor/Rueckgaengig.h"
#include "platform/ui/testing/driver.h"
#include "platform/ui/toolbar.h"
#include "platform/ui/ui.h"
#include "platform/util/allocation.h"

namespace {

class Rueckgaengig : public ::testing::Test {
  protected:
    void SetUp() override {
        util::ResetAllocationSeam();
        panel = ui::NewPanel(0, "Editor", 10, 10, 300, 400);
        ASSERT_GT(panel, 0);
        bar = ui::NewMenuBar(panel);
        ASSERT_GT(bar, 0);
        const int menu = ui::NewMenu(bar, "Bearbeiten", -1);
        ASSERT_GT(menu, 0);
        undo = ui::NewMenuItem(bar, menu, "Rückgängig", -1, 0, nullptr, nullptr);
        redo = ui::NewMenuItem(bar, menu, "Wiederherstellen", -1, 0, nullptr, nullptr);
        ASSERT_GT(redo, undo);
        toolbar = ui::Toolbar_New(panel, bar);
        ASSERT_GT(toolbar, 0);
        for (int item : {undo, redo}) {
            ASSERT_GT(ui::Toolbar_InsertItem(toolbar, ui::kToolbarEnd, ui::ToolbarItemKind::kButton,
                                             1, "", ui::ToolbarCallbackType::kMenuItem, item,
                                             nullptr, nullptr, ""),
                      0);
        }
        bedienung = {bar, toolbar, undo, redo};
        for (RueckgaengigSlot& slot : ring.slots) {
            slot.punkte.assign(1, KurvenPunkt{.y = 0, .laenge = 1, .zeitbasis = 5});
            slot.anzahl = 1;
        }
        Setzen({{.y = 0, .laenge = 1, .zeitbasis = 5}});
    }
    void TearDown() override {
        EXPECT_TRUE(d.ScriptDone());
        util::ResetAllocationSeam();
    }

    void Setzen(const std::vector<KurvenPunkt>& p) {
        punkte.assign(p.begin(), p.end());
        anzahl = static_cast<std::int32_t>(p.size());
    }
    Punktfeld Feld() { return {anzahl, punkte}; }
    // The state as a user would tell it: the values, lengths and time bases in order.
    std::vector<int> Zustand() const {
        std::vector<int> z;
        for (int i = 0; i < anzahl; ++i) {
            const KurvenPunkt& p = punkte[static_cast<std::size_t>(i)];
            z.insert(z.end(), {p.y, p.laenge, p.zeitbasis});
        }
        return z;
    }
    // Edit number n: a snapshot, then n + 1 points of value n.
    void Bearbeiten(int n) {
        RingSichern(ring, Feld(), geaendert, bedienung);
        Setzen(std::vector<KurvenPunkt>(static_cast<std::size_t>(n + 1),
                                        KurvenPunkt{.y = n, .laenge = n + 1, .zeitbasis = 4}));
    }
    void Undo() { RingRueckgaengig(ring, Feld(), bedienung); }
    void Redo() { RingWiederherstellen(ring, Feld(), bedienung); }

    bool Gedimmt(int item) const {
        const ui::Toolbar* t = ui::FindToolbar(toolbar);
        const bool knopf =
            t->items[static_cast<std::size_t>(ui::Toolbar_GetIndexFromMenu(toolbar, item) - 1)]
                .dimmed;
        int menue = 0;
        ui::GetMenuBarAttribute(bar, item, ui::attr::kMenuDimmed, &menue);
        // The button and its item always together.
        EXPECT_EQ(knopf, menue != 0) << item;
        return knopf;
    }
    void ErwarteZaehler(int undoSchritte, int redoSchritte) const {
        EXPECT_EQ(ring.rueckgaengigAnzahl, undoSchritte);
        EXPECT_EQ(ring.wiederherstellenAnzahl, redoSchritte);
        EXPECT_EQ(Gedimmt(undo), undoSchritte == 0);
        EXPECT_EQ(Gedimmt(redo), redoSchritte == 0);
    }

    ui::testing::Driver d;
    int panel = 0, bar = 0, undo = 0, redo = 0, toolbar = 0;
    RueckgaengigBedienung bedienung;
    RueckgaengigRing ring;
    std::int32_t anzahl = 0;
    util::SeamVector<KurvenPunkt> punkte;
    char geaendert = 0;
};

TEST_F(Rueckgaengig, ZehnSchritteTiefUndDerElfteUeberschreibtDenAeltesten) {
    std::vector<std::vector<int>> vorher;  // vorher[n - 1]: the state before edit n
    for (int n = 1; n <= 11; ++n) {
        vorher.push_back(Zustand());
        Bearbeiten(n);
        ErwarteZaehler(std::min(n, 10), 0);
    }
    const std::vector<int> zuletzt = Zustand();
    EXPECT_EQ(ring.ringIndex, 1);  // 11 snapshots: the ring went round once
    for (int u = 1; u <= 10; ++u) {
        Undo();
        EXPECT_EQ(Zustand(), vorher[static_cast<std::size_t>(11 - u)]) << u;
        ErwarteZaehler(10 - u, u);
    }
    // Back before the second edit; the state before the first is gone.
    EXPECT_EQ(Zustand(), vorher[1]);
    Undo();
    EXPECT_EQ(Zustand(), vorher[1]);
    ErwarteZaehler(0, 10);
    // All ten redone in order, and an eleventh redo does nothing.
    for (int r = 1; r <= 10; ++r) {
        Redo();
        ErwarteZaehler(r, 10 - r);
    }
    Redo();
    ErwarteZaehler(10, 0);
    EXPECT_EQ(Zustand(), zuletzt);
}

TEST_F(Rueckgaengig, UndoRedoUndBearbeitenNachUndo) {
    struct Fall {
        const char* was;
        std::string schritte;  // u = undo, r = redo, e = edit
        int undoSchritte, redoSchritte;
        int wert;  // the value the points hold afterwards
    };
    // Three edits first (values 1, 2, 3).
    const Fall faelle[] = {
        {"two undos, two redos: as before", "uurr", 3, 0, 3},
        {"undo, redo, undo", "uru", 2, 1, 2},
        {"an edit after an undo clears redo", "uue", 2, 0, 9},
        {"redo without a step does nothing", "r", 3, 0, 3},
        {"undo to the start", "uuu", 0, 3, 0},
        {"undo to the start, then an edit", "uuue", 1, 0, 9},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.was);
        ring = {};
        for (RueckgaengigSlot& slot : ring.slots) {
            slot.punkte.assign(1, KurvenPunkt{});
            slot.anzahl = 1;
        }
        Setzen({{.y = 0, .laenge = 1, .zeitbasis = 5}});
        RingDimmen(ring, bedienung);
        for (int n = 1; n <= 3; ++n) {
            Bearbeiten(n);
        }
        for (char c : f.schritte) {
            if (c == 'u') {
                Undo();
            } else if (c == 'r') {
                Redo();
            } else {
                Bearbeiten(9);
            }
        }
        ErwarteZaehler(f.undoSchritte, f.redoSchritte);
        EXPECT_EQ(punkte[0].y, f.wert);
        EXPECT_EQ(anzahl, f.wert + 1);
        EXPECT_LE(ring.rueckgaengigAnzahl + ring.wiederherstellenAnzahl, 10);
    }
}

TEST_F(Rueckgaengig, NurDieSicherungSetztDasAenderungsflag) {
    Bearbeiten(1);
    EXPECT_EQ(geaendert, 1);
    Bearbeiten(2);
    geaendert = 0;  // as a save clears it
    Undo();
    Undo();
    Redo();
    EXPECT_EQ(geaendert, 0);
    Bearbeiten(3);
    EXPECT_EQ(geaendert, 1);
}

TEST_F(Rueckgaengig, UndoUndRedoTauschenOhneSpeicher) {
    for (int n = 1; n <= 4; ++n) {
        Bearbeiten(n * 100);
    }
    const long long vorher = util::AllocationCount();
    // Even a failing allocation would not matter: none is made.
    util::FailAllocation(1);
    Undo();
    Undo();
    Redo();
    EXPECT_EQ(util::AllocationCount(), vorher);
    EXPECT_EQ(punkte[0].y, 300);
    EXPECT_EQ(anzahl, 301);
    util::ResetAllocationSeam();
}

TEST_F(Rueckgaengig, SicherungOhneSpeicherMeldetUndDieAenderungGehtWeiter) {
    Bearbeiten(1);
    geaendert = 0;
    const std::int8_t index = ring.ringIndex;
    d.ExpectMessage("Fehler", "Speicherreservierung fehlgeschlagen");
    util::FailAllocation(1);
    RingSichern(ring, Feld(), geaendert, bedienung);
    EXPECT_EQ(geaendert, 1);  // set all the same
    ErwarteZaehler(1, 0);
    EXPECT_EQ(ring.ringIndex, index);
    // The slot it would have filled is as it was: undo still returns to the start.
    Setzen({{.y = 7, .laenge = 7, .zeitbasis = 7}});
    Undo();
    EXPECT_EQ(punkte[0].y, 0);
    EXPECT_EQ(anzahl, 1);
}

TEST_F(Rueckgaengig, DerRingHaeltNichtMehrAlsSeineZehnSchnappschuesse) {
    // Forty edits of a 3630-point array that changes size in between.
    for (int n = 0; n < 40; ++n) {
        RingSichern(ring, Feld(), geaendert, bedienung);
        Setzen(std::vector<KurvenPunkt>(n % 3 == 0 ? 3000 : 3630, KurvenPunkt{.y = n}));
    }
    std::size_t erwartet = 0;
    for (const RueckgaengigSlot& slot : ring.slots) {
        ASSERT_EQ(slot.punkte.size(), static_cast<std::size_t>(slot.anzahl));
        erwartet += static_cast<std::size_t>(slot.anzahl) * sizeof(KurvenPunkt);
    }
    EXPECT_EQ(RingBytes(ring), erwartet);
    EXPECT_LE(RingBytes(ring), 10u * 3630u * 12u);
}

TEST_F(Rueckgaengig, DimmungFolgtDemGewaehltenRing) {
    RueckgaengigRing zweiter;
    zweiter.rueckgaengigAnzahl = 3;
    RingDimmen(zweiter, bedienung);
    EXPECT_FALSE(Gedimmt(undo));
    EXPECT_TRUE(Gedimmt(redo));
    RingDimmen(ring, bedienung);
    EXPECT_TRUE(Gedimmt(undo));
    EXPECT_TRUE(Gedimmt(redo));
    zweiter.wiederherstellenAnzahl = 1;
    zweiter.rueckgaengigAnzahl = 0;
    RingDimmen(zweiter, bedienung);
    EXPECT_TRUE(Gedimmt(undo));
    EXPECT_FALSE(Gedimmt(redo));
}

TEST_F(Rueckgaengig, OhneFensterBleibtDieBedienungUnberuehrt) {
    const RueckgaengigBedienung ohne{};
    RingSichern(ring, Feld(), geaendert, ohne);
    RingRueckgaengig(ring, Feld(), ohne);
    RingWiederherstellen(ring, Feld(), ohne);
    RingDimmen(ring, ohne);
    EXPECT_EQ(ring.rueckgaengigAnzahl, 1);
    EXPECT_TRUE(d.Refused().empty());
    // The window's items were never touched: still as created, undimmed.
    EXPECT_FALSE(Gedimmt(undo));
    EXPECT_FALSE(Gedimmt(redo));
}

}  // namespace
