// The program on a desktop as its users meet it: the real resource in the Qt window
// (offscreen), real key and mouse events, a German locale. What is checked is what the
// user sees and what reaches the files.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QFontMetrics>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <clocale>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "app/Programm.h"
#include "dmv7rsteuerung.h"
#include "frame/ComPanel.h"
#include "frame/Direkthilfe.h"
#include "frame/Einstellungsdatei.h"
#include "frame/Fenstermodule.h"
#include "frame/KonfigDaten.h"
#include "frame/Steuerung.h"
#include "platform/ui/model.h"
#include "platform/ui/progress.h"
#include "platform/ui/qt/qt_ui.h"
#include "platform/ui/qt/real_input.h"
#include "platform/ui/ui.h"
#include "tests/support/Files.h"
#include "tests/support/TempDir.h"

namespace fs = std::filesystem;
using namespace ui::qt::testing;

namespace {

// The program's folder as the build leaves it: the resource with its parts and the
// toolbar images, copied into the test's own folder (the program's current directory).
void CopyProgramFiles(const fs::path& to) {
    const fs::path from = fs::path(DMV7_PROGRAM).parent_path();
    for (const auto& entry : fs::directory_iterator(from)) {
        if (entry.path().extension() == ".uir") {
            fs::copy_file(entry.path(), to / entry.path().filename());
        }
    }
    fs::copy(from / "buttons", to / "buttons", fs::copy_options::recursive);
}

class Desktop : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        // Qt takes the desktop's locale from here on, as it does for the program.
        setenv("LC_ALL", "de_DE.UTF-8", 1);
        ASSERT_EQ(ui::qt::Initialize(0, nullptr), 0);
    }

    void SetUp() override {
        before_ = fs::current_path();
        fs::current_path(dir_.path());
        CopyProgramFiles(dir_.path());
        // A settings file, so no pop-up about a missing one comes first.
        dmv7test::Spit(kEinstellungsdatei, "[com]\nport = -1\n");
        FenstermoduleAnmelden();
        static char name[] = "dmv7r-steuerung";
        char* argv[] = {name, nullptr};
        ASSERT_EQ(SteuerungStarten(1, argv), 0);
        ASSERT_EQ(ui::DisplayPanel(gMainpanel), 0);
        Settle();
        ui::qt::PanelWidget(gMainpanel)->activateWindow();
        Settle();
    }

    void TearDown() override {
        if (gMainpanel > 0) {
            SteuerungBeenden();
        }
        ComPanelZuruecksetzen();
        FenstermoduleZuruecksetzen();
        SteuerungZuruecksetzen();
        gHilfeAktiv = 0;
        (void)ui::SetMouseCursor(ui::cursor::kNormal);
        ui::ResetUserInterface();
        fs::current_path(before_);
    }

    static QWidget* Widget(int panel, int control) {
        ui::qt::SyncNow();
        return ui::qt::ControlWidget(panel, control);
    }
    static void ClickOn(int panel, int control) { Click(Widget(panel, control)); }
    static QWindow* MainWindow() { return WindowOf(ui::qt::PanelWidget(gMainpanel)); }

    dmv7test::TempDir dir_{"dmv7-desktop"};
    fs::path before_;
};

// ---- Number fields ----------------------------------------------------------------

// The values a numeric can show that need the most room: its limits with its
// precision, and for an unlimited side (the resource's default limits are beyond any
// value a user types) a value of eight integer digits.
std::vector<double> WidestValues(const ui::Control& c) {
    constexpr double kUnlimited = 1e100;
    const double low = c.hasRange && c.minValue > -kUnlimited ? c.minValue : -99999999.0;
    const double high = c.hasRange && c.maxValue < kUnlimited ? c.maxValue : 99999999.0;
    return {low, high};
}

TEST_F(Desktop, EveryNumberFieldShowsItsWidestValueWhole) {
    std::vector<std::string> cut;
    int measured = 0;
    for (int panel : ui::PanelHandles()) {
        const ui::Panel* p = ui::FindPanel(panel);
        if (p == nullptr || ui::FindProgressDialog(panel) != nullptr) {
            continue;
        }
        // Shown (with the windows it sits in), so every field has its final layout.
        std::vector<int> chain;
        for (const ui::Panel* q = p; q != nullptr; q = ui::FindPanel(q->parent)) {
            chain.insert(chain.begin(), q->handle);
        }
        for (int h : chain) {
            ASSERT_EQ(ui::DisplayPanel(h), 0);
        }
        Settle();
        for (const auto& [id, control] : p->controls) {
            if (control->kind != ui::ControlKind::kNumeric &&
                control->kind != ui::ControlKind::kKnob) {
                continue;
            }
            QWidget* w = Widget(panel, id);
            auto* edit = w != nullptr ? w->findChild<QLineEdit*>() : nullptr;
            ASSERT_NE(edit, nullptr) << p->name << "_" << control->name;
            for (double v : WidestValues(*control)) {
                ASSERT_EQ(ui::SetCtrlVal(panel, id, v), 0);
                Settle();
                const QString text = edit->text();
                const QMargins m = edit->textMargins();
                // A line edit keeps two pixels free either side of its text.
                const int room = edit->contentsRect().width() - m.left() - m.right() - 4;
                const int needed = QFontMetrics(edit->font()).horizontalAdvance(text);
                ++measured;
                if (needed > room) {
                    cut.push_back(p->name + "_" + control->name + " \"" + text.toStdString() +
                                  "\" " + std::to_string(needed) + " > " + std::to_string(room));
                }
            }
        }
        for (int h : chain) {
            if (h != gMainpanel) {
                (void)ui::HidePanel(h);
            }
        }
    }
    EXPECT_GT(measured, 40);
    std::string list;
    for (const std::string& c : cut) {
        list += "\n  " + c;
    }
    EXPECT_TRUE(cut.empty()) << "text wider than its field (pixels needed > room):" << list;
}

}  // namespace
