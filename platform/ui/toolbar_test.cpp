// The toolbar instrument against a real panel and menu bar.
#include "platform/ui/toolbar.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/ui/backend.h"
#include "platform/ui/model.h"
#include "platform/ui/ui.h"

namespace ui {
namespace {

// One menu callback call as RecordMenu receives it. The tests compare bar, item and panel with the
// ids from SetUp, and data with &gRingData.
struct MenuCall {
    int bar, item, panel;
    void* data;
};
// The callbacks fill these vectors and SetUp empties them, so each test sees only the calls its
// own dispatch made.
std::vector<MenuCall> gMenuCalls;
std::vector<int> gRingEvents;

void RecordMenu(int bar, int item, void* data, int panel) {
    gMenuCalls.push_back({bar, item, panel, data});
}

// Keeps only the event code, so a test can tell a commit from the other events the ring sends. It
// always returns 0.
int RecordRing(int, int, int event, void*, std::intptr_t, std::intptr_t) {
    gRingEvents.push_back(event);
    return 0;
}

// Its address is the callback data of every menu item. The value is never read; the click test
// compares only the pointer.
int gRingData = 0;

class ToolbarTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Starting from an empty interface keeps the panels, bars and queued input of an earlier
        // test out of this one.
        ResetUserInterface();
        gMenuCalls.clear();
        gRingEvents.clear();
        panel = NewPanel(0, "Kurvengenerator", 0, 0, 400, 700);
        ASSERT_GT(panel, 0);
        bar = NewMenuBar(panel);
        ASSERT_GT(bar, 0);
        int menu = NewMenu(bar, "Bearbeiten", -1);
        ASSERT_GT(menu, 0);
        auto item = [&](const char* label) {
            // Every item gets RecordMenu with &gRingData. The toolbar later binds nullptr as its
            // own data, which lets the click test show that the menu item's data is what arrives.
            int id = NewMenuItem(bar, menu, label, -1, 0, RecordMenu, &gRingData);
            EXPECT_GT(id, 0);
            return id;
        };
        neu = item("Neu");
        for (int& t : tools) {
            t = item("Tool");
        }
        for (int& c : curves) {
            c = item("Kurve");
        }
        background = item("Kurve 1 im Hintergrund");
        help = item("Direkthilfe");
        // The resource has the first tool and the first curve checked.
        ASSERT_EQ(SetMenuBarAttribute(bar, tools[0], attr::kChecked, 1), 0);
        ASSERT_EQ(SetMenuBarAttribute(bar, curves[0], attr::kChecked, 1), 0);

        tb = Toolbar_New(panel, bar);
        ASSERT_GT(tb, 0);
        auto insert = [&](ToolbarItemKind kind, int menuItem, const char* description,
                          int active = 1) {
            // Separators bind no callback, and every other item is bound to its menu item. The
            // image path is written with a backslash, and the lookup test expects it back with a
            // forward slash.
            int i = Toolbar_InsertItem(tb, kToolbarEnd, kind, active, description,
                                       kind == ToolbarItemKind::kSeparator
                                           ? ToolbarCallbackType::kNone
                                           : ToolbarCallbackType::kMenuItem,
                                       menuItem, nullptr, nullptr, "buttons\\x.bmp");
            EXPECT_GT(i, 0) << description;
            return i;
        };
        // Appending gives 1-based indexes in order: Neu 1, separator 2, tools 3 to 5, ring 6,
        // curves 7 and 8, background 9, help 10. The dim test relies on this when it clicks index
        // 2 as the separator.
        iNeu = insert(ToolbarItemKind::kButton, neu, "Neu");
        (void)insert(ToolbarItemKind::kSeparator, 0, "");
        for (int k = 0; k < 3; ++k) {
            iTools[k] = insert(ToolbarItemKind::kRadio, tools[k], "Werkzeug");
        }
        // The ring is the only item with its own control callback instead of a menu item. It sits
        // between the two radio groups, which splits them into separate runs.
        iRing = Toolbar_InsertItem(tb, kToolbarEnd, ToolbarItemKind::kRing, 1, "Zeitbasis",
                                   ToolbarCallbackType::kCtrlCallback, 0, RecordRing, nullptr, "");
        ASSERT_GT(iRing, 0);
        for (int k = 0; k < 2; ++k) {
            iCurves[k] = insert(ToolbarItemKind::kRadio, curves[k], "Kurve bearbeiten");
        }
        iBackground = insert(ToolbarItemKind::kToggle, background, "Hintergrund", 0);
        iHelp = insert(ToolbarItemKind::kToggle, help, "Direkthilfe");
        ASSERT_EQ(Toolbar_Display(tb), 0);
    }
    void TearDown() override { ResetUserInterface(); }

    // Returns -1 when the read fails, so a bad id cannot pass as 0 or 1.
    int Checked(int item) {
        int v = -1;
        EXPECT_EQ(GetMenuBarAttribute(bar, item, attr::kChecked, &v), 0);
        return v;
    }
    int Val(int index) {
        int v = -1;
        EXPECT_EQ(Toolbar_GetItemVal(tb, index, &v), 0);
        return v;
    }

    // Menu item ids and the toolbar indexes bound to them are kept in parallel: tools[k] belongs
    // to iTools[k], and curves[k] to iCurves[k].
    int panel = 0, bar = 0, tb = 0;
    int neu = 0, tools[3] = {}, curves[2] = {}, background = 0, help = 0;
    int iNeu = 0, iTools[3] = {}, iRing = 0, iCurves[2] = {}, iBackground = 0, iHelp = 0;
};

TEST_F(ToolbarTest, RadioRunMovesCheckMarksAndCallsNothing) {
    // Selecting the third tool clears the other two radios of its run, and the menu check marks
    // follow.
    ASSERT_EQ(Toolbar_SetItemVal(tb, iTools[2], 1), 0);
    EXPECT_EQ(Val(iTools[0]), 0);
    EXPECT_EQ(Val(iTools[1]), 0);
    EXPECT_EQ(Val(iTools[2]), 1);
    EXPECT_EQ(Checked(tools[0]), 0);
    EXPECT_EQ(Checked(tools[1]), 0);
    EXPECT_EQ(Checked(tools[2]), 1);
    // The ring ends the run: the curve group is untouched.
    EXPECT_EQ(Checked(curves[0]), 1);

    ASSERT_EQ(Toolbar_SetItemVal(tb, iCurves[1], 1), 0);
    EXPECT_EQ(Checked(curves[0]), 0);
    EXPECT_EQ(Checked(curves[1]), 1);
    EXPECT_EQ(Checked(tools[2]), 1) << "another run keeps its mark";

    // Toggles keep what they are given; the menu mark stays the caller's.
    ASSERT_EQ(Toolbar_SetItemVal(tb, iBackground, 1), 0);
    EXPECT_EQ(Val(iBackground), 1);
    EXPECT_EQ(Checked(background), 0);
    ASSERT_EQ(Toolbar_SetItemVal(tb, iBackground, 0), 0);
    EXPECT_EQ(Val(iBackground), 0);

    (void)ProcessPendingEvents();
    EXPECT_TRUE(gMenuCalls.empty()) << "SetItemVal calls no callback";
    EXPECT_TRUE(gRingEvents.empty());
    // A plain button has no value to set, so the call is refused with kWrongKind.
    EXPECT_EQ(Toolbar_SetItemVal(tb, iNeu, 1), err::kWrongKind);
}

TEST_F(ToolbarTest, ClickCallsTheBoundMenuCallbackAndChangesNoState) {
    // Clicks are only queued. ProcessPendingEvents runs them in posting order, which is why entry
    // 0 is the tool and entry 1 is the help item.
    Toolbar_PostClick(tb, iTools[1]);
    Toolbar_PostClick(tb, iHelp);
    EXPECT_TRUE(gMenuCalls.empty()) << "nothing runs before dispatch";
    (void)ProcessPendingEvents();
    ASSERT_EQ(gMenuCalls.size(), 2u);
    EXPECT_EQ(gMenuCalls[0].bar, bar);
    EXPECT_EQ(gMenuCalls[0].item, tools[1]);
    EXPECT_EQ(gMenuCalls[0].panel, panel);
    EXPECT_EQ(gMenuCalls[0].data, &gRingData) << "the menu item's own callback data";
    EXPECT_EQ(gMenuCalls[1].item, help);
    // The click runs the callback only: tools[0] keeps its check mark from SetUp, and neither the
    // radio value nor the toggle value changes.
    EXPECT_EQ(Val(iTools[0]), 0);
    EXPECT_EQ(Val(iTools[1]), 0);
    EXPECT_EQ(Checked(tools[0]), 1);
    EXPECT_EQ(Checked(tools[1]), 0);
    EXPECT_EQ(Val(iHelp), 0);
    EXPECT_EQ(Checked(help), 0);
}

TEST_F(ToolbarTest, DimmedInactiveAndModalBlockedItemsTakeNoClicks) {
    // Four clicks must each be dropped: a dimmed button, an item inserted inactive, a separator,
    // and an index past the last item (10).
    ASSERT_EQ(Toolbar_DimItem(tb, iNeu, 1), 0);
    Toolbar_PostClick(tb, iNeu);
    Toolbar_PostClick(tb, iBackground);  // inserted inactive
    Toolbar_PostClick(tb, 2);            // separator
    Toolbar_PostClick(tb, 999);
    (void)ProcessPendingEvents();
    EXPECT_TRUE(gMenuCalls.empty());

    ASSERT_EQ(Toolbar_DimItem(tb, iNeu, 0), 0);
    int popup = NewPanel(0, "Info", 0, 0, 100, 100);
    ASSERT_EQ(InstallPopup(popup), 0);
    // This click is made while the pop-up is installed.
    Toolbar_PostClick(tb, iNeu);
    (void)ProcessPendingEvents();
    EXPECT_TRUE(gMenuCalls.empty()) << "a pop-up is installed";
    ASSERT_EQ(RemovePopup(0), 0);
    Toolbar_PostClick(tb, iNeu);
    (void)ProcessPendingEvents();
    // One call, not two, because the click made under the pop-up was dropped rather than kept for
    // later.
    EXPECT_EQ(gMenuCalls.size(), 1u);
}

TEST_F(ToolbarTest, RingFoundByDescriptionIsARealRing) {
    int p = 0, ring = 0;
    // Finds the ring's panel and control id from the description it was inserted with.
    ASSERT_EQ(Toolbar_GetCtrlFromDescription(tb, "Zeitbasis", &p, &ring), 0);
    EXPECT_EQ(p, panel);
    EXPECT_EQ(ToolbarOfControl(panel, ring), tb);
    const char* labels[] = {"100us", "200us", "500us", "1ms", "10ms", "100ms", "1sek", "1min"};
    // The codes do not follow label order: index 2 ("500us") carries 9 and index 3 ("1ms") carries
    // 4, so the reads below check the value and not the index.
    const int codes[] = {2, 3, 9, 4, 5, 6, 7, 8};
    for (int i = 0; i < 8; ++i) {
        ASSERT_GE(InsertListItem(p, ring, -1, labels[i], codes[i]), 0);
    }
    ASSERT_EQ(SetCtrlAttribute(p, ring, attr::kWidth, 70), 0);
    ASSERT_EQ(SetCtrlIndex(p, ring, 2), 0);
    int code = 0;
    ASSERT_EQ(GetCtrlVal(p, ring, &code), 0);
    EXPECT_EQ(code, 9);
    EXPECT_TRUE(gRingEvents.empty()) << "set by code";

    // A user selection of index 3 goes through the queue, so the ring callback sees a commit and
    // the value becomes 4.
    InputEvent e;
    e.kind = InputEvent::Kind::kSelectIndex;
    e.panel = p;
    e.control = ring;
    e.index = 3;
    PostInput(e);
    (void)ProcessPendingEvents();
    ASSERT_FALSE(gRingEvents.empty());
    EXPECT_EQ(gRingEvents.back(), event::kCommit);
    ASSERT_EQ(GetCtrlVal(p, ring, &code), 0);
    EXPECT_EQ(code, 4);

    // Neu is a button, not a ring, so the lookup finds no control and returns kIndex.
    EXPECT_EQ(Toolbar_GetCtrlFromDescription(tb, "Neu", &p, &ring), err::kIndex) << "no ring";
    ASSERT_EQ(Toolbar_Discard(tb), 0);
    EXPECT_EQ(FindControl(panel, ring), nullptr) << "the ring goes with the toolbar";
    EXPECT_EQ(FindToolbar(tb), nullptr);
}

TEST_F(ToolbarTest, LookUpsAndRefusals) {
    // Maps a menu item id back to the toolbar index bound to it. An id that no item is bound to
    // yields kIndex.
    EXPECT_EQ(Toolbar_GetIndexFromMenu(tb, tools[2]), iTools[2]);
    EXPECT_EQ(Toolbar_GetIndexFromMenu(tb, 9999), err::kIndex);
    const Toolbar* t = FindToolbar(tb);
    ASSERT_NE(t, nullptr);
    // items is 0-based while toolbar indexes start at 1, hence the -1.
    EXPECT_EQ(t->items[static_cast<std::size_t>(iNeu - 1)].description, "Neu");
    EXPECT_EQ(t->items[static_cast<std::size_t>(iNeu - 1)].imageFile, "buttons/x.bmp");
    EXPECT_FALSE(t->items[static_cast<std::size_t>(iBackground - 1)].active);

    // No panel has this handle, so creating the toolbar is refused.
    EXPECT_LT(Toolbar_New(panel + 100, bar), 0);
    // Menu item 9999 does not exist on the bar, so binding to it fails with kInvalidMenu.
    EXPECT_EQ(Toolbar_InsertItem(tb, kToolbarEnd, ToolbarItemKind::kButton, 1, "x",
                                 ToolbarCallbackType::kMenuItem, 9999, nullptr, nullptr, ""),
              err::kInvalidMenu);
    // Position 99 is past the ten items and is not kToolbarEnd, so it is refused with kIndex.
    EXPECT_EQ(Toolbar_InsertItem(tb, 99, ToolbarItemKind::kSeparator, 1, "",
                                 ToolbarCallbackType::kNone, 0, nullptr, nullptr, ""),
              err::kIndex);
    // Index 0 is out of range because toolbar indexes start at 1.
    EXPECT_EQ(Toolbar_DimItem(tb, 0, 1), err::kIndex);
    EXPECT_EQ(Toolbar_SetItemVal(tb + 100, 1, 1), err::kInvalidToolbar);
}

}  // namespace
}  // namespace ui
