// The program on a German desktop: started as main starts it, in the Qt window
// (offscreen), with the real resource copied from next to dmv7r-steuerung and the test
// configuration's settings file, under LC_ALL=de_DE.UTF-8. It opens every window with real clicks,
// shows its numbers with a decimal point and ends through its own end button; and the program
// itself, as a process, comes up in that locale instead of dying on the resource.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QAbstractSpinBox>
#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QTimer>
#include <chrono>
#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "app/Programm.h"
#include "app/tests/ProgramFiles.h"
#include "app/tests/WindowButtons.h"
#include "dmv7rsteuerung.h"
#include "frame/Einstellungsdatei.h"
#include "frame/Steuerung.h"
#include "platform/ui/qt/qt_ui.h"
#include "platform/ui/ui.h"
#include "tests/support/Files.h"
#include "tests/support/TempDir.h"
#include "tests/support/Testkonfiguration.h"

namespace fs = std::filesystem;

namespace {

bool GermanLocaleInstalled() {
    const char* before = std::setlocale(LC_ALL, nullptr);
    const std::string saved = before != nullptr ? before : "C";
    const bool ok = std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr;
    std::setlocale(LC_ALL, saved.c_str());
    return ok;
}

class GermanStart : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!GermanLocaleInstalled()) {
            GTEST_SKIP() << "no German locale installed";
        }
        before_ = fs::current_path();
        fs::current_path(dir_.path());
        dmv7test::CopyProgramFiles(dir_.path());
    }
    void TearDown() override {
        if (!before_.empty()) {
            fs::current_path(before_);
        }
    }

    dmv7test::TempDir dir_{"dmv7-start"};
    fs::path before_;
};

// Steps run one after the other from a timer inside the program's own event loop;
// each returns true when done, false to be asked again at the next tick.
class Script {
  public:
    void Then(std::string what, std::function<bool()> step) {
        steps_.push_back({std::move(what), std::move(step)});
    }
    void Start() {
        QObject::connect(&timer_, &QTimer::timeout, [this] { Tick(); });
        timer_.start(20);
    }
    bool Done() const { return next_ == steps_.size(); }
    std::string Pending() const { return Done() ? "" : steps_[next_].first; }

  private:
    void Tick() {
        if (Done() || running_) {
            return;
        }
        // A step that clicks may enter a modal wait in which the timer ticks again.
        running_ = true;
        if (steps_[next_].second()) {
            ++next_;
            waited_ = 0;
        } else if (++waited_ > 1000) {  // 20 s for one step
            ADD_FAILURE() << "stuck at: " << steps_[next_].first;
            std::abort();  // the event loop would never end
        }
        running_ = false;
    }

    std::vector<std::pair<std::string, std::function<bool()>>> steps_;
    std::size_t next_ = 0;
    int waited_ = 0;
    bool running_ = false;
    QTimer timer_;
};

QWidget* Control(int panel, int control) {
    ui::qt::SyncNow();
    return ui::qt::ControlWidget(panel, control);
}

// A real click on a control of a window that is on the screen.
bool Click(int panel, int control) {
    QWidget* w = Control(panel, control);
    if (w == nullptr || !w->isVisible()) {
        return false;
    }
    QTest::mouseClick(w, Qt::LeftButton);
    return true;
}

// "Fenster" / "Hauptfenster" of a child window's own menu bar.
bool BackToMain(int panel) {
    QWidget* w = ui::qt::PanelWidget(panel);
    if (w == nullptr) {
        return false;
    }
    for (QAction* a : w->findChild<QMenuBar*>()->actions()) {
        if (a->menu() == nullptr || a->text().remove('&') != "Fenster") {
            continue;
        }
        for (QAction* item : a->menu()->actions()) {
            if (item->text().remove('&') == "Hauptfenster") {
                item->trigger();
                return true;
            }
        }
    }
    return false;
}

TEST_F(GermanStart, OpensEveryWindowShowsDecimalPointsAndEndsCleanly) {
    ASSERT_EQ(setenv("LC_ALL", "de_DE.UTF-8", 1), 0);
    static char name[] = "dmv7r-steuerung";
    char* argv[] = {name, nullptr};
    int argc = 1;
    // What main does, step by step.
    ASSERT_EQ(ui::qt::Initialize(argc, argv), 0);
    ASSERT_STREQ(std::setlocale(LC_NUMERIC, nullptr), "de_DE.UTF-8")
        << "the window did not take the desktop's locale";
    FenstermoduleAnmelden();
    // The settings a user left, with fractions and units beyond ASCII.
    dmv7test::Spit(kEinstellungsdatei, "[com]\n" + dmv7test::TestkonfigAbschnitt());

    Script script;
    std::vector<int> shown;
    for (const auto& w : dmv7test::kWindowButtons) {
        script.Then("click a main button", [&w] { return Click(gMainpanel, w.button); });
        script.Then("its window", [&w, &shown] {
            const int active = AktivesChildpanel();
            if (active <= 0 && *w.panel > 0) {
                return false;
            }
            shown.push_back(active);
            return true;
        });
        script.Then("back to the main window", [&shown] {
            const int active = shown.back();
            return active <= 0 || (BackToMain(active), true);
        });
        script.Then("the bare main window", [] { return AktivesChildpanel() <= 0; });
    }
    std::string shownValue, shownPoint;
    script.Then("the configuration window once more",
                [] { return Click(gMainpanel, MAINPANEL_KONFIG); });
    script.Then("its numbers", [&shownValue, &shownPoint] {
        auto* box = qobject_cast<QAbstractSpinBox*>(Control(gKonfigpanel, KONFIGPNL_SKALAOUTMAX1));
        auto* point =
            qobject_cast<QAbstractSpinBox*>(Control(gKonfigpanel, KONFIGPNL_SPANNUNG_INMIN1));
        if (AktivesChildpanel() != gKonfigpanel || box == nullptr || !box->isVisible() ||
            point == nullptr) {
            return false;
        }
        shownValue = box->text().toStdString();
        shownPoint = point->text().toStdString();
        for (auto* other : ui::qt::PanelWidget(gKonfigpanel)->findChildren<QAbstractSpinBox*>()) {
            EXPECT_FALSE(other->text().contains(',')) << other->text().toStdString();
        }
        return Click(gKonfigpanel, KONFIGPNL_HAUPTFENSTER);
    });
    script.Then("the info window", [] { return Click(gMainpanel, MAINPANEL_INFO); });
    script.Then("its OK", [] {
        QWidget* ok = Control(gInfopanel, INFOPNL_OK);
        return ok != nullptr && ok->isVisible() && Click(gInfopanel, INFOPNL_OK);
    });
    script.Then("the end button", [] {
        QWidget* ok = Control(gInfopanel, INFOPNL_OK);
        return (ok == nullptr || !ok->isVisible()) && Click(gMainpanel, MAINPANEL_ENDE);
    });
    script.Start();

    const int result = Steuerung_main(argc, argv);
    ui::qt::Shutdown();

    EXPECT_EQ(result, 0);
    EXPECT_TRUE(script.Done()) << "ended before: " << script.Pending();
    ASSERT_GE(shown.size(), 2u);
    EXPECT_EQ(shown[0], gCompanel);
    EXPECT_EQ(shown[1], gKonfigpanel);
    EXPECT_EQ(shownValue, "400.000");
    EXPECT_EQ(shownPoint, "0.500");
    // The settings written at the end carry points too.
    const std::string settings = dmv7test::Slurp(kEinstellungsdatei);
    EXPECT_NE(settings.find("vinmax = 5\n"), std::string::npos) << settings;
    EXPECT_NE(settings.find("inmin0 = 0.5\n"), std::string::npos) << settings;
    EXPECT_NE(settings.find("outeinheit1 = \xB5"
                            "A\n"),
              std::string::npos)
        << settings;
    EXPECT_EQ(settings.find(','), std::string::npos) << settings;
}

// The program itself, as a user starts it on a German desktop: it must reach its first
// window (here the pop-up of the missing settings file) and stay up, where it used to
// end at once with 255 and "property interval needs a number".
TEST_F(GermanStart, TheProgramComesUp) {
    const fs::path log = dir_.path() / "stderr.txt";
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        setenv("LC_ALL", "de_DE.UTF-8", 1);
        setenv("LANG", "de_DE.UTF-8", 1);
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        if (freopen(log.c_str(), "w", stderr) == nullptr) {
            _exit(120);
        }
        execl(DMV7_PROGRAM, "dmv7r-steuerung", static_cast<char*>(nullptr));
        _exit(121);
    }
    int status = 0;
    pid_t ended = 0;
    for (int i = 0; i < 20 && ended == 0; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        ended = waitpid(child, &status, WNOHANG);
    }
    if (ended == 0) {
        kill(child, SIGKILL);
        waitpid(child, &status, 0);
    }
    EXPECT_EQ(ended, 0) << "the program ended with "
                        << (WIFEXITED(status) ? WEXITSTATUS(status) : -1) << ": "
                        << dmv7test::Slurp(log.string());
}

}  // namespace
