// Values, lists, text boxes, attributes and menus of the model.
#include <gtest/gtest.h>

#include "platform/ui/testing/driver.h"
#include "platform/ui/ui.h"

namespace {

using ui::testing::Driver;

// Checks, through the public calls and a test driver, how the model stores control values, list
// items, text-box lines, panel and control attributes and menu ids. Each test builds panels and
// controls with NewPanel and NewCtrl, changes them from code, and then either reads the result
// back or has the driver act as the user. A call that is expected to fail is first registered with
// the driver by function name and error code, and the test then compares the code it returns.
// Refusal guards that must end before later calls sit in inner blocks, so their scope closes
// first.
TEST(Model, TypedValuesConvertAndStayInRange) {
    Driver d;
    int p = ui::NewPanel(0, "", 0, 0, 100, 100);
    int n = ui::NewCtrl(p, ui::ControlKind::kNumeric, "", 0, 0);
    ui::SetCtrlAttribute(p, n, ui::attr::kMinValue, 0.0);
    ui::SetCtrlAttribute(p, n, ui::attr::kMaxValue, 65535.0);
    // A value above the maximum is accepted with 0 and stored at the limit: 70000 with a range of
    // 0..65535 reads back as 65535.
    EXPECT_EQ(ui::SetCtrlVal(p, n, 70000), 0);
    double v = 0;
    ui::GetCtrlVal(p, n, &v);
    EXPECT_EQ(v, 65535.0);
    {
        auto setRefused = d.ExpectRefusal("SetCtrlVal", ui::err::kWrongType);
        auto getRefused = d.ExpectRefusal("GetCtrlVal", ui::err::kWrongType);
        // A numeric control takes no string value and fills no string output; both directions
        // report kWrongType.
        EXPECT_EQ(ui::SetCtrlVal(p, n, "text"), ui::err::kWrongType);
        std::string s;
        EXPECT_EQ(ui::GetCtrlVal(p, n, &s), ui::err::kWrongType);
    }
    int t = ui::NewCtrl(p, ui::ControlKind::kTextMessage, "", 5, 5);
    // A text message resizes to its text, so two lines of ten and four characters give a larger
    // box than the single "x" set after it.
    EXPECT_EQ(ui::SetCtrlVal(p, t, "Zeile eins\nzwei"), 0);
    int w = 0, h = 0, w1 = 0, h1 = 0;
    ui::GetCtrlAttribute(p, t, ui::attr::kWidth, &w);
    ui::GetCtrlAttribute(p, t, ui::attr::kHeight, &h);
    ui::SetCtrlVal(p, t, "x");
    ui::GetCtrlAttribute(p, t, ui::attr::kWidth, &w1);
    ui::GetCtrlAttribute(p, t, ui::attr::kHeight, &h1);
    EXPECT_GT(w, w1);  // sized to its text
    EXPECT_GT(h, h1);
    // valueRefused is given no error code; the two SetCtrlVal calls below fail with different
    // codes, and its Count is expected to be 2.
    auto valueRefused = d.ExpectRefusal("SetCtrlVal");
    auto attributeRefused = d.ExpectRefusal("SetCtrlAttribute", ui::err::kInvalidAttribute);
    // Handle 99 was given to no panel or control in this test.
    EXPECT_EQ(ui::SetCtrlVal(99, n, 1), ui::err::kInvalidPanel);
    EXPECT_EQ(ui::SetCtrlVal(p, 99, 1), ui::err::kInvalidControl);
    // Attribute id 123456 is expected to be refused as kInvalidAttribute.
    EXPECT_EQ(ui::SetCtrlAttribute(p, n, 123456, 1), ui::err::kInvalidAttribute);
    EXPECT_EQ(valueRefused.Count(), 2);
}

TEST(Model, RingListsRebuildAndKeepTheirIndex) {
    Driver d;
    int p = ui::NewPanel(0, "", 0, 0, 100, 100);
    int r = ui::NewCtrl(p, ui::ControlKind::kRing, "", 0, 0);
    int v = 0;
    {
        auto refused = d.ExpectRefusal("GetCtrlVal", ui::err::kIndex);
        // An empty ring has no current item, so reading its value is refused with kIndex.
        EXPECT_EQ(ui::GetCtrlVal(p, r, &v), ui::err::kIndex);  // empty
    }
    // Index -1 appends, and item i gets the value i + 2, so the values run 2..9 at indexes 0..7.
    for (int i = 0; i < 8; ++i)
        ui::InsertListItem(p, r, -1, "tb" + std::to_string(i), i + 2);
    EXPECT_EQ(ui::SetCtrlIndex(p, r, 2), 0);
    ui::GetCtrlVal(p, r, &v);
    // Index 2 holds the third item, whose value is 2 + 2 = 4.
    EXPECT_EQ(v, 4);
    // Inserting at 0 moves every item up by one, and the current index follows its item from 2 to
    // 3.
    ui::InsertListItem(p, r, 0, "neu", 99);
    int index = 0;
    ui::GetCtrlIndex(p, r, &index);
    EXPECT_EQ(index, 3);  // still on the same item
    int count = 0;
    ui::GetNumListItems(p, r, &count);
    EXPECT_EQ(count, 9);
    std::string label;
    ui::GetLabelFromIndex(p, r, 0, &label);
    EXPECT_EQ(label, "neu");
    // GetIndexFromValue searches by value: 99 is the item just inserted at index 0.
    EXPECT_EQ(ui::GetIndexFromValue(p, r, &index, 99), 0);
    EXPECT_EQ(index, 0);
    {
        auto indexRefused = d.ExpectRefusal("SetCtrlIndex", ui::err::kIndex);
        auto itemRefused = d.ExpectRefusal("InsertListItem", ui::err::kWrongType);
        // With 9 items the valid indexes are 0..8, so 9 is refused; a string value is refused for
        // a ring whose items hold ints.
        EXPECT_EQ(ui::SetCtrlIndex(p, r, 9), ui::err::kIndex);
        EXPECT_EQ(ui::InsertListItem(p, r, -1, "s", std::string("x")), ui::err::kWrongType);
    }
    ui::ClearListCtrl(p, r);
    ui::GetNumListItems(p, r, &count);
    EXPECT_EQ(count, 0);
}

TEST(Model, TextBoxHasHardLinesAndRoundTrips) {
    Driver d;
    int p = ui::NewPanel(0, "", 0, 0, 100, 100);
    int t = ui::NewCtrl(p, ui::ControlKind::kTextBox, "", 0, 0);
    struct Case {
        std::string text;
        int lines;
    } cases[] = {{"", 0}, {"eins", 1}, {"eins\nzwei", 2}, {"eins\n", 2}, {"\n\n", 3}};
    for (const Case& c : cases) {
        ui::ResetTextBox(p, t, c.text);
        int n = -1;
        ui::GetNumTextBoxLines(p, t, &n);
        EXPECT_EQ(n, c.lines) << c.text;
        std::string joined;
        // Joining the lines with "\n" must give back the exact text, which shows that no newline
        // is stored inside a line.
        for (int i = 0; i < n; ++i) {
            std::string line;
            ui::GetTextBoxLine(p, t, i, &line);
            joined += (i ? "\n" : "") + line;
        }
        EXPECT_EQ(joined, c.text);
    }
    // Here "\r\n" ends the first line, and the expected length of 5 counts "Größe" in characters,
    // leaving out both its multi-byte UTF-8 encoding and the "\r".
    ui::ResetTextBox(p, t, "Größe\r\nzwei");
    int len = 0;
    ui::GetTextBoxLineLength(p, t, 0, &len);
    EXPECT_EQ(len, 5);  // characters, not bytes
    {
        auto refused = d.ExpectRefusal("GetTextBoxLineLength", ui::err::kIndex);
        EXPECT_EQ(ui::GetTextBoxLineLength(p, t, 2, &len), ui::err::kIndex);
    }
    // The user types at most the maximum length.
    ui::SetCtrlAttribute(p, t, ui::attr::kMaxEntryLength, 4);
    // The driver types six characters, and only the first four are kept.
    d.EnterText(p, t, "abcdef");
    EXPECT_EQ(d.Text(p, t), "abcd");
}

TEST(Model, PanelsNestAndCentreAndTimersCheckTheirAttributes) {
    Driver d;
    int main = ui::NewPanel(0, "DMV7R-Steuerung", 0, 0, 400, 600);
    int info = ui::NewPanel(main, "Info", 0, 0, 100, 200);
    // Both coordinates are set to kAutoCenter before the panel is shown, and DisplayPanel then
    // centres it in its parent.
    ui::SetPanelAttribute(info, ui::attr::kTop, ui::kAutoCenter);
    ui::SetPanelAttribute(info, ui::attr::kLeft, ui::kAutoCenter);
    ui::DisplayPanel(info);
    int top = 0, left = 0;
    ui::GetPanelAttribute(info, ui::attr::kTop, &top);
    ui::GetPanelAttribute(info, ui::attr::kLeft, &left);
    // Centred in the 400 by 600 parent: top = (400 - 100) / 2 = 150 and left = (600 - 200) / 2 =
    // 200.
    EXPECT_EQ(top, 150);
    EXPECT_EQ(left, 200);
    // Explicit coordinates end the centring, so top reads back as the given 17.
    ui::SetPanelPos(info, 17, 1);
    ui::GetPanelAttribute(info, ui::attr::kTop, &top);
    EXPECT_EQ(top, 17);
    EXPECT_EQ(ui::SetPanelAttribute(info, ui::attr::kTitle, "Punkt 3"), 0);
    EXPECT_EQ(d.Title(info), "Punkt 3");
    // The title bar's buttons, set from code as the pre-computation window sets them.
    for (int a : {ui::attr::kCanMinimize, ui::attr::kCanMaximize, ui::attr::kCloseBox}) {
        int v = -1;
        // Each of these flags starts as 1 and reads back as 0 once it is set to 0.
        EXPECT_EQ(ui::GetPanelAttribute(info, a, &v), 0);
        EXPECT_EQ(v, 1);
        EXPECT_EQ(ui::SetPanelAttribute(info, a, 0), 0);
        EXPECT_EQ(ui::GetPanelAttribute(info, a, &v), 0);
        EXPECT_EQ(v, 0);
    }
    // The attribute call writes the panel's own closeBox field, which FindPanel exposes.
    EXPECT_FALSE(ui::FindPanel(info)->closeBox);
    {
        auto panelRefused = d.ExpectRefusal("SetPanelAttribute", ui::err::kWrongType);
        auto ctrlRefused = d.ExpectRefusal("SetCtrlAttribute");
        // The type is checked per attribute: a title must be text, and a flag must be a number.
        EXPECT_EQ(ui::SetPanelAttribute(info, ui::attr::kTitle, 3), ui::err::kWrongType);
        EXPECT_EQ(ui::SetPanelAttribute(info, ui::attr::kCloseBox, "0"), ui::err::kWrongType);
        int t = ui::NewCtrl(main, ui::ControlKind::kTimer, "", 0, 0);
        // On a timer, an interval of 0.0 is refused as kWrongType; on a command button the
        // interval attribute is refused altogether.
        EXPECT_EQ(ui::SetCtrlAttribute(t == 0 ? 0 : main, t, ui::attr::kInterval, 0.0),
                  ui::err::kWrongType);
        int b = ui::NewCtrl(main, ui::ControlKind::kCommandButton, "", 0, 0);
        EXPECT_EQ(ui::SetCtrlAttribute(main, b, ui::attr::kInterval, 1.0),
                  ui::err::kInvalidAttribute);
    }
    // Discarding the parent also discards its child panel.
    ui::DiscardPanel(main);
    EXPECT_EQ(ui::FindPanel(info), nullptr);
}

TEST(Model, MenusNumberFromTwoAndKeepStates) {
    Driver d;
    int p = ui::NewPanel(0, "", 0, 0, 100, 100);
    int bar = ui::NewMenuBar(p);
    EXPECT_EQ(ui::GetPanelMenuBar(p), bar);
    int m = ui::NewMenu(bar, "Ansicht", -1);
    int item = ui::NewMenuItem(bar, m, "Kurve bearbeiten", -1, 0, nullptr, nullptr);
    int sub = ui::NewSubMenu(bar, item);
    int k1 = ui::NewMenuItem(bar, sub, "Kurve 1", -1, 0, nullptr, nullptr);
    int sep = ui::InsertSeparator(bar, m, -1);
    // Ids in a bar start at 2 and are shared by menus, items, submenus and separators in order of
    // creation: 2, 3, 4, 5, 6.
    EXPECT_EQ(m, 2);
    EXPECT_EQ(item, 3);
    EXPECT_EQ(sub, 4);
    EXPECT_EQ(k1, 5);
    EXPECT_EQ(sep, 6);
    EXPECT_EQ(ui::SetMenuBarAttribute(bar, k1, ui::attr::kChecked, 1), 0);
    int checked = 0;
    ui::GetMenuBarAttribute(bar, k1, ui::attr::kChecked, &checked);
    EXPECT_EQ(checked, 1);
    {
        auto refused = d.ExpectRefusal("SetMenuBarAttribute", ui::err::kInvalidMenu);
        // 99 names no entry of this bar.
        EXPECT_EQ(ui::SetMenuBarAttribute(bar, 99, ui::attr::kChecked, 1), ui::err::kInvalidMenu);
    }
    // A dimmed menu dims its items.
    ui::SetMenuBarAttribute(bar, m, ui::attr::kMenuDimmed, 1);
    // k1 lies in the submenu of item, inside the dimmed menu m.
    d.ChooseMenu(p, k1);
    // Discarding the panel also discards the menu bar it owns.
    ui::DiscardPanel(p);
    EXPECT_EQ(ui::FindMenuBar(bar), nullptr);
}

}  // namespace
