// The resource file: generated constants, loading, instances and errors naming lines.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/ui/resource.h"
#include "platform/ui/testing/driver.h"
#include "platform/ui/ui.h"
#include "sample_uir.h"
#include "tests/support/Locale.h"

namespace {

using ui::testing::Driver;

// These are counted by the callbacks below, and RegisterSample sets them back to zero.
int gCommits = 0;
int gMenus = 0;
int gTicks = 0;
// Counts commits only. It is registered under both the panel name and the control name, so both
// feed gCommits.
int SampleCtrl(int, int, int ev, void*, std::intptr_t, std::intptr_t) {
    if (ev == ui::event::kCommit)
        ++gCommits;
    return 0;
}
int SampleTimer(int, int, int ev, void*, std::intptr_t, std::intptr_t) {
    if (ev == ui::event::kTimerTick)
        ++gTicks;
    return 0;
}
// Counts every menu callback call, whatever the item.
void SampleMenu(int, int, void*, int) {
    ++gMenus;
}

// These are the callback names the sample resource refers to. LoadPanel refuses a panel whose
// callback name is not registered (kUnboundCallback), so call this before loading the sample.
void RegisterSample() {
    ui::RegisterCallback("Sample_Panel", SampleCtrl);
    ui::RegisterCallback("Sample_Ctrl", SampleCtrl);
    ui::RegisterCallback("Sample_Timer", SampleTimer);
    ui::RegisterMenuCallback("Sample_Menu", SampleMenu);
    gCommits = gMenus = gTicks = 0;
}

// The constants come from the generated sample_uir.h. DIALOG sorts before SAMPLE, so it gets 1 and
// SAMPLE gets 2. SAMPLE_OK is the first control in tab order, so it also gets 2.
TEST(Resource, GeneratedConstantsFollowTheNumberingRules) {
    // Panels by alphabetical order of their constants; controls by tab order from 2.
    EXPECT_EQ(DIALOG, 1);
    EXPECT_EQ(SAMPLE, 2);
    EXPECT_EQ(SAMPLE_OK, 2);
    EXPECT_EQ(SAMPLE_GRAPH, 14);
    EXPECT_EQ(DIALOG_WERT, 3);
    // Menu entries from 2 in menu order; separators and submenus take numbers too.
    EXPECT_EQ(SAMPLEBAR_DATEI, 2);
    // The gap between NEU at 3 and BEENDEN at 5 is the entry numbered 4 between them.
    EXPECT_EQ(SAMPLEBAR_DATEI_NEU, 3);
    EXPECT_EQ(SAMPLEBAR_DATEI_BEENDEN, 5);
    EXPECT_EQ(SAMPLEBAR_BEARBEITEN_KURVE, 9);
    // The submenu takes its own number, 10, right after its item KURVE at 9, and its first entry
    // K1 follows at 11.
    EXPECT_EQ(SAMPLEBAR_BEARBEITEN_KURVE_SUBMENU, 10);
    EXPECT_EQ(SAMPLEBAR_BEARBEITEN_KURVE_K1, 11);
    EXPECT_EQ(SAMPLEBAR_BEARBEITEN_HILFE, 13);
}

TEST(Resource, LoadedPanelCarriesEverythingTheFileSays) {
    Driver d;
    RegisterSample();
    // A handle above 0 means success. Failures come back as negative error codes, as the failures
    // test below shows.
    int p = ui::LoadPanel(0, SAMPLE_UIR_PATH, SAMPLE);
    ASSERT_GT(p, 0) << ui::LastErrorMessage();
    EXPECT_EQ(d.Title(p), "Beispiel");
    EXPECT_FALSE(d.PanelVisible(p));
    int v = 0;
    // The file's numbered attribute a618=1 arrives as this panel attribute.
    EXPECT_EQ(ui::GetPanelAttribute(p, ui::attr::kPanel618, &v), 0);
    EXPECT_EQ(v, 1);
    EXPECT_EQ(d.Int(p, SAMPLE_MENGE), 7);
    EXPECT_EQ(d.Number(p, SAMPLE_SPANNUNG), 2.5);
    char c = 0;
    // This is a ring of characters. Its current value '&' has the label "alle", setting '2'
    // selects index 1, and a value that no item holds is refused.
    EXPECT_EQ(ui::GetCtrlVal(p, SAMPLE_ADRESSE, &c), 0);
    EXPECT_EQ(c, '&');
    EXPECT_EQ(d.ItemLabel(p, SAMPLE_ADRESSE), "alle");
    EXPECT_EQ(ui::SetCtrlVal(p, SAMPLE_ADRESSE, '2'), 0);
    EXPECT_EQ(d.Index(p, SAMPLE_ADRESSE), 1);
    {
        // The guard lives only in this block, so the refusal is expected just around the 'x' call.
        auto refused = d.ExpectRefusal("SetCtrlVal", ui::err::kNotInList);
        EXPECT_EQ(ui::SetCtrlVal(p, SAMPLE_ADRESSE, 'x'), ui::err::kNotInList);
    }
    double range = 0;
    EXPECT_EQ(ui::GetCtrlVal(p, SAMPLE_BEREICH, &range), 0);
    // Exact equality holds because the file's text and this literal read to the same double.
    EXPECT_EQ(range, 4.095);
    EXPECT_EQ(d.Text(p, SAMPLE_EINHEIT), "V");
    EXPECT_EQ(d.Text(p, SAMPLE_TEXT), "Suche nach Gerät 1");
    int color = 0;
    ui::GetCtrlAttribute(p, SAMPLE_LED, ui::attr::kOnColor, &color);
    EXPECT_EQ(color, ui::MakeColor(0, 204, 0));
    int style = 0;
    ui::GetCtrlAttribute(p, SAMPLE_GRAPH, ui::attr::kCtrlStyle, &style);
    EXPECT_EQ(style, 440);
    std::string name;
    // kConstantName gives the control's generated constant as text.
    ui::GetCtrlAttribute(p, SAMPLE_ZURUECK, ui::attr::kConstantName, &name);
    EXPECT_EQ(name, "SAMPLE_ZURUECK");

    int bar = ui::GetPanelMenuBar(p);
    ASSERT_GT(bar, 0);
    EXPECT_TRUE(d.Checked(p, SAMPLEBAR_BEARBEITEN_KURVE_K1));
    EXPECT_TRUE(d.MenuDimmed(p, SAMPLEBAR_BEARBEITEN_RUECKGAENGIG));
    EXPECT_EQ(d.MenuLabel(p, SAMPLEBAR_BEARBEITEN_LOESCHEN), "Löschen");

    // Callbacks bound by name, shortcuts from the file, the timer ticks unseen.
    d.Click(p, SAMPLE_OK);
    // Clicking OK makes one commit. Escape reaches a control through a shortcut written in the
    // file and makes the second.
    d.PressKey(p, ui::key::kEscape);
    EXPECT_EQ(gCommits, 2);
    // Of these three, only Delete adds to gMenus. Ctrl+Z's entry is dimmed, and KURVE only opens
    // its submenu.
    d.PressKey(p, ui::key::kDelete);
    d.PressKey(p, ui::key::kCtrl | 'Z');          // dimmed
    d.ChooseMenu(p, SAMPLEBAR_BEARBEITEN_KURVE);  // opens a submenu: no callback
    EXPECT_EQ(gMenus, 1);
    // One simulated second gives exactly two ticks from the file's timer, with no window shown.
    d.Advance(1.0);
    EXPECT_EQ(gTicks, 2);
}

TEST(Resource, EachLoadIsAnIndependentInstance) {
    Driver d;
    RegisterSample();
    int main = ui::LoadPanel(0, SAMPLE_UIR_PATH, SAMPLE);
    int a = ui::LoadPanel(main, SAMPLE_UIR_PATH, DIALOG);
    int b = ui::LoadPanel(main, SAMPLE_UIR_PATH, DIALOG);
    ASSERT_GT(a, 0);
    ASSERT_GT(b, 0);
    EXPECT_NE(a, b);
    // Changing instance a leaves b at the file's default of 3.
    ui::SetCtrlVal(a, DIALOG_WERT, 9);
    EXPECT_EQ(d.Int(b, DIALOG_WERT), 3);
    int parent = 0;
    ui::GetPanelAttribute(b, ui::attr::kParentPanel, &parent);
    EXPECT_EQ(parent, main);
    int m1 = ui::LoadPanel(0, SAMPLE_UIR_PATH, SAMPLE);
    // Each loaded panel has its own menu bar: checking an entry in m1's bar leaves main's bar
    // unchanged.
    ui::SetMenuBarAttribute(ui::GetPanelMenuBar(m1), SAMPLEBAR_DATEI_NEU, ui::attr::kChecked, 1);
    EXPECT_FALSE(d.Checked(main, SAMPLEBAR_DATEI_NEU));
    // DefaultCtrl puts back the file's default, so a reads 3 again after being set to 9.
    EXPECT_EQ(ui::DefaultCtrl(a, DIALOG_WERT), 0);
    EXPECT_EQ(d.Int(a, DIALOG_WERT), 3);
}

class TempFile {
  public:
    // The name joins the test run's random seed with this object's address, so two TempFiles alive
    // at once get different files.
    explicit TempFile(const std::string& text) {
        path_ = std::filesystem::temp_directory_path() /
                ("uimodel_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                 "_" + std::to_string(reinterpret_cast<std::uintptr_t>(this)) + ".uir");
        // The temporary stream is closed at the end of this statement, so the whole text is on
        // disk before any load reads it.
        std::ofstream(path_) << text;
    }
    // The file is removed when the object goes out of scope, including after a failed assertion.
    ~TempFile() { std::filesystem::remove(path_); }
    std::string Path() const { return path_.string(); }

  private:
    std::filesystem::path path_;
};

TEST(Resource, BrokenFilesFailWithFileAndLine) {
    struct Case {
        const char* text;
        const char* message;
    } cases[] = {
        {"panel A\n  control X numeric min=5 max=1\nend\n", ":2: min is above max"},
        {"panel A\n  control X wobble\nend\n", ":2: unknown control kind \"wobble\""},
        {"panel A\n  control X ring type=int\n  item \"a\" 'x' extra\nend\n", ":3: expected: item"},
        {"panel A\n\n  control X numeric default=abc\nend\n", ":3: default needs a number"},
        {"panel A title=\"open\nend\n", ":1: unterminated quoted text"},
        {"panel A\n  control X command\n", ":1: panel A has no \"end\""},
        {"panel A menubar=NONE\nend\n", ":1: menubar NONE is not defined"},
        {"panel A\n  control X command\n  control X led\nend\n", ":3: control X appears twice"},
        {"menubar M\n  menu F \"F\"\n    item I \"I\" shortcut=Ctrl+Nope\n  end\nend\n",
         ":3: unknown key"},
        {"panel A\n  control X ring type=int default=3\n  item \"a\" 1\nend\n",
         ":2: default is not among the items"},
        {"panel A\n  control X string bogus=1\nend\n", ":2: unknown control property \"bogus\""},
        {"panel A\nend\npanel A\nend\n", ":3: panel A appears twice"},
        {"panel A title=\"Ger\xe4t\"\nend\n", ":1: text is not UTF-8"},
        {"panel A\n  control X numeric labelpos=middle\nend\n",
         ":2: labelpos is top, left, right or bottom, not \"middle\""},
        {"panel A\n  control X numeric label=\"bis\" \\\n      labelpos=\"right\"\nend\n",
         ":3: labelpos is top, left, right or bottom"},
        {"panel A\n\n  control X numeric labelpos\nend\n", ":3: labelpos is top, left"},
        {"panel A\n  control X numeric labelpos=Right\nend\n", ":2: labelpos is top"},
    };
    for (const Case& c : cases) {
        ui::res::File f;
        std::string error;
        // Parse must refuse the text and leave in the error the file name, the line and the
        // message.
        EXPECT_FALSE(ui::res::Parse(c.text, "test.uir", &f, &error)) << c.text;
        EXPECT_NE(error.find(std::string("test.uir") + c.message), std::string::npos)
            << error << " / wanted " << c.message;
    }
}

TEST(Resource, LabelPositionIsReadAndReachesTheLoadedControl) {
    const char* text =
        "panel A\n"
        "  control PLAIN numeric\n"
        "  control TOP numeric labelpos=top\n"
        "  control LEFT numeric labelpos=left\n"
        "  control RIGHT numeric label=\"bis\" labelpos=right\n"
        "  control BOTTOM string labelpos=bottom\n"
        "  control LAMP led\n"
        "  control LAMPTOP led labelpos=top\n"
        "end\n";
    ui::res::File f;
    std::string error;
    ASSERT_TRUE(ui::res::Parse(text, "test.uir", &f, &error)) << error;
    using P = ui::LabelPos;
    // PLAIN takes the numeric default, top, and LAMP takes the LED default, right. Only the
    // explicit labelpos values differ.
    const P want[] = {P::kTop, P::kTop, P::kLeft, P::kRight, P::kBottom, P::kRight, P::kTop};
    ASSERT_EQ(f.panels.at(0).controls.size(), std::size(want));
    for (std::size_t i = 0; i < std::size(want); ++i)
        EXPECT_EQ(f.panels[0].controls[i].data.labelPos, want[i])
            << f.panels[0].controls[i].data.name;
    Driver d;
    TempFile file(text);
    // The file has only one panel, so its number is 1.
    int panel = ui::LoadPanel(0, file.Path(), 1);
    ASSERT_GT(panel, 0) << ui::LastErrorMessage();
    // Controls are numbered by tab order from 2, so 5 is the fourth control, RIGHT.
    EXPECT_EQ(ui::FindControl(panel, 5)->labelPos, P::kRight);
    // Controls made by code: the kind's default.
    EXPECT_EQ(
        ui::FindControl(panel, ui::NewCtrl(panel, ui::ControlKind::kLed, "x", 0, 0))->labelPos,
        P::kRight);
    EXPECT_EQ(
        ui::FindControl(panel, ui::NewCtrl(panel, ui::ControlKind::kNumeric, "x", 0, 0))->labelPos,
        P::kTop);
}

// The Qt window puts the process into the desktop's locale before the first panel is
// loaded; a German one must not make "0.5" a broken number.
TEST(Resource, NumbersReadTheSameInAGermanLocale) {
    // The German locale is in force from here, so every parse below runs under it.
    DMV7_GERMAN_LOCALE(german);
    const char* text =
        "panel A\n"
        "  control TAKT timer interval=0.5\n"
        "  control WERT numeric min=-10.25 max=1e3 step=0.001\n"
        "end\n";
    ui::res::File f;
    std::string error;
    ASSERT_TRUE(ui::res::Parse(text, "test.uir", &f, &error)) << error;
    const auto& controls = f.panels.at(0).controls;
    ASSERT_EQ(controls.size(), 2u);
    EXPECT_EQ(controls[0].data.interval, 0.5);
    EXPECT_EQ(controls[1].data.minValue, -10.25);
    EXPECT_EQ(controls[1].data.maxValue, 1000.0);
    EXPECT_EQ(controls[1].data.increment, 0.001);
    // The German form is no number in the resource.
    EXPECT_FALSE(ui::res::Parse("panel A\n  control TAKT timer interval=0,5\nend\n", "test.uir", &f,
                                &error));
    // rfind from position 0 checks that the error starts with this prefix.
    EXPECT_EQ(error.rfind("test.uir:2: ", 0), 0u) << error;
}

TEST(Resource, LoadPanelFailuresAreNegativeAndNamed) {
    Driver d;
    // The guard counts refusals of LoadPanel. Six are made below, at the missing file, precision,
    // missing panel, unbound callback, bad parent and graph loads.
    auto refused = d.ExpectRefusal("LoadPanel");
    // A missing file gives kFile, and the message names the file that was asked for.
    EXPECT_EQ(ui::LoadPanel(0, "/nonexistent/dmv7rsteuerung.uir", 1), ui::err::kFile);
    EXPECT_NE(ui::LastErrorMessage().find("dmv7rsteuerung.uir"), std::string::npos);
    TempFile broken("panel A\n  control X numeric precision=99\nend\n");
    EXPECT_EQ(ui::LoadPanel(0, broken.Path(), 1), ui::err::kResource);
    EXPECT_NE(ui::LastErrorMessage().find(":2: precision is 0..15"), std::string::npos);
    TempFile ok("panel A\n  control X command callback=NotThere\nend\n");
    // The file parses. Panel 2 does not exist, and panel 1 fails only at load time, because its
    // callback name is not registered.
    EXPECT_EQ(ui::LoadPanel(0, ok.Path(), 2), ui::err::kNoSuchPanel);
    EXPECT_EQ(ui::LoadPanel(0, ok.Path(), 1), ui::err::kUnboundCallback);
    EXPECT_NE(ui::LastErrorMessage().find(":2: callback \"NotThere\" is not registered"),
              std::string::npos);
    // Failed loads leave no panel behind.
    EXPECT_TRUE(ui::PanelHandles().empty());
    // 99 is no panel handle, so it cannot be a parent.
    EXPECT_EQ(ui::LoadPanel(99, ok.Path(), 1), ui::err::kInvalidPanel);
    // A graph attribute the graph refuses makes no panel either.
    TempFile graph("panel A\n  control G graph a1098=2\n  control H graph a1098=16\nend\n");
    EXPECT_EQ(ui::LoadPanel(0, graph.Path(), 1), ui::err::kResource);
    EXPECT_NE(ui::LastErrorMessage().find(":3: graph attribute a1098 refuses its value"),
              std::string::npos)
        << ui::LastErrorMessage();
    EXPECT_TRUE(ui::PanelHandles().empty());
    EXPECT_EQ(refused.Count(), 6);
}

// The title bar's buttons (599 minimise, 600 maximise, 601 close box) are the panel's
// flags, 1 unless the resource says 0; text for one makes no panel.
TEST(Resource, TitleBarButtonsComeFromNumberedAttributes) {
    Driver d;
    TempFile file("panel A a599=0 a601=0\nend\npanel B\nend\npanel C a600=\"nein\"\nend\n");
    const int a = ui::LoadPanel(0, file.Path(), 1);
    const int b = ui::LoadPanel(0, file.Path(), 2);
    ASSERT_GT(a, 0) << ui::LastErrorMessage();
    ASSERT_GT(b, 0) << ui::LastErrorMessage();
    const struct {
        int panel, attribute, value;
    } expected[] = {
        {a, ui::attr::kCanMinimize, 0}, {a, ui::attr::kCanMaximize, 1}, {a, ui::attr::kCloseBox, 0},
        {b, ui::attr::kCanMinimize, 1}, {b, ui::attr::kCanMaximize, 1}, {b, ui::attr::kCloseBox, 1},
    };
    for (const auto& e : expected) {
        int v = -1;
        EXPECT_EQ(ui::GetPanelAttribute(e.panel, e.attribute, &v), 0);
        EXPECT_EQ(v, e.value) << "panel " << e.panel << " attribute " << e.attribute;
    }
    // The panel's own fields agree with the attributes read above.
    EXPECT_FALSE(ui::FindPanel(a)->canMinimize);
    EXPECT_TRUE(ui::FindPanel(a)->canMaximize);
    auto refused = d.ExpectRefusal("LoadPanel", ui::err::kResource);
    EXPECT_EQ(ui::LoadPanel(0, file.Path(), 3), ui::err::kResource);
    EXPECT_NE(ui::LastErrorMessage().find(":5: panel attribute a600 needs 0 or 1"),
              std::string::npos)
        << ui::LastErrorMessage();
}

TEST(Resource, RelativePathsWithBackslashesResolveInTheResourceDirectory) {
    Driver d;
    RegisterSample();
    // The resource directory is set two levels above the sample file, and the backslashed relative
    // path below is looked up from it.
    std::string dir = std::filesystem::path(SAMPLE_UIR_PATH).parent_path().parent_path().string();
    ui::SetResourceDirectory(dir);
    EXPECT_GT(ui::LoadPanel(0, "testdata\\sample.uir", DIALOG), 0) << ui::LastErrorMessage();
}

TEST(Resource, KeyNames) {
    // Ctrl combines with the letter by OR, F2 sits 0x100 after F1, and an unknown modifier gives
    // 0.
    EXPECT_EQ(ui::res::ParseKey("Ctrl+X"), ui::key::kCtrl | 'X');
    EXPECT_EQ(ui::res::ParseKey("Del"), 0x0100);
    EXPECT_EQ(ui::res::ParseKey("Shift+Tab"), 0x10400);
    EXPECT_EQ(ui::res::ParseKey("F2"), ui::key::kF1 + 0x100);
    EXPECT_EQ(ui::res::ParseKey("Hyper+X"), 0);
}

}  // namespace
