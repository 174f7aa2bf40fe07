// A started frame in a temporary directory of its own, with a stand-in box linked as
// ports/com1, a virtual clock and a backend that records pop-ups and plays the user.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "frame/ComPanel.h"
#include "frame/Direkthilfe.h"
#include "frame/Fenstermodule.h"
#include "frame/Ressource.h"
#include "frame/Steuerung.h"
#include "platform/ui/backend.h"
#include "platform/ui/model.h"
#include "platform/ui/ui.h"
#include "sim/sim.h"

namespace frametest {

// Title and text of one message pop-up, as the backend received them.
struct Popup {
    std::string titel;
    std::string text;
};

// Records every message pop-up and help text; while the model waits for input it runs
// the next scripted user action; the help pop-up's mouse poll sees one click.
class TestOberflaeche : public ui::HeadlessBackend {
  public:
    // Filled in order of arrival. hilfetexte gets one entry per help pop-up, taken at that
    // pop-up's first mouse poll.
    std::vector<Popup> popups;
    std::vector<std::string> hilfetexte;
    // Where each help pop-up stood: top, left, width, height.
    std::vector<std::array<int, 4>> popupLage;
    // Scripted user actions, run one per wait, front first.
    std::deque<std::function<void()>> beimWarten;
    int mausX = 0, mausY = 0;  // relative to the main window

    // Runs one queued action per call and ignores the timeout argument. An empty queue answers
    // kExhausted, so the loop learns that no more input will come.
    Wait WaitForInput(int) override {
        if (beimWarten.empty()) {
            return Wait::kExhausted;
        }
        auto aktion = std::move(beimWarten.front());
        beimWarten.pop_front();
        aktion();
        return Wait::kDone;
    }
    // Only records the pop-up and returns at once, so the program goes on as if the user had
    // closed it.
    void MessagePopup(const std::string& titel, const std::string& text) override {
        popups.push_back({titel, text});
    }
    // Any panel other than the top of the pop-up stack gets the stored mouse position with no
    // button down. The top pop-up runs a three-poll cycle: poll 1 records its text and position
    // with the button down, poll 2 shows the button up, poll 3 shows it down again and resets the
    // counter. The next pop-up then starts recording afresh.
    ui::MouseState GetMouseState(int panel, int control) override {
        ui::MouseState m;
        const auto& stapel = ui::PopupStack();
        if (stapel.empty() || panel != stapel.back()) {
            m.x = mausX;
            m.y = mausY;
            return m;
        }
        // The help pop-up polls: first the opening click is still held, then it is
        // released, then the user clicks again.
        if (hilfePoll_ == 0) {
            hilfetexte.push_back(PopupText(panel));
            // If the panel is not found, no position is stored, so popupLage can be shorter than
            // hilfetexte.
            if (const ui::Panel* p = ui::FindPanel(panel)) {
                popupLage.push_back({p->top, p->left, p->width, p->height});
            }
        }
        ++hilfePoll_;
        m.leftDown = hilfePoll_ != 2;
        if (hilfePoll_ >= 3) {
            hilfePoll_ = 0;
        }
        (void)control;
        return m;
    }

  private:
    // Returns the text of the first text-message control in the panel's control order, or an empty
    // string if the panel is missing or has no such control.
    static std::string PopupText(int panel) {
        const ui::Panel* p = ui::FindPanel(panel);
        if (p == nullptr) {
            return {};
        }
        for (const auto& [id, c] : p->controls) {
            if (c->kind == ui::ControlKind::kTextMessage) {
                return c->value.text;
            }
        }
        return {};
    }
    // Counts the polls within the current help pop-up's cycle; it is 0, 1 or 2 between calls.
    int hilfePoll_ = 0;
};

class FrameTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Saved so that TearDown can leave the temporary directory before deleting it.
        altesVerzeichnis_ = std::filesystem::current_path();
        std::string muster =
            (std::filesystem::temp_directory_path() / "dmv7-frame-XXXXXX").string();
        // mkdtemp replaces the XXXXXX in the buffer itself, which is why the string's writable
        // data() is passed, and it creates the directory under that unique name.
        ASSERT_NE(mkdtemp(muster.data()), nullptr);
        verzeichnis_ = muster;
        std::filesystem::current_path(verzeichnis_);
        // The copy lets the frame's start find kRessourcendatei relative to the working directory.
        std::filesystem::copy_file(DMV7_TEST_UIR, verzeichnis_ / kRessourcendatei);
        // The directory in which Box() creates com1.
        std::filesystem::create_directory(verzeichnis_ / "ports");
        // A global outlives each test, so it is reset here and again in TearDown.
        gHilfeAktiv = 0;
        ui::SetBackend(&oberflaeche_);
        ui::SetClock(&uhr_);
    }

    // Panels and modules are reset while the backend is still installed. Only then are backend and
    // clock detached, the box closed and the directory left. The error_code form of remove_all
    // does not throw, so a failed clean-up passes silently.
    void TearDown() override {
        ComPanelZuruecksetzen();
        ui::ResetUserInterface();
        FenstermoduleZuruecksetzen();
        gHilfeAktiv = 0;
        ui::SetBackend(nullptr);
        ui::SetClock(nullptr);
        box_.reset();
        std::filesystem::current_path(altesVerzeichnis_);
        std::error_code ec;
        std::filesystem::remove_all(verzeichnis_, ec);
    }

    // The stand-in box on COM1 (one DMV-7 at '1').
    sim::Line& Box() {
        // Created on first use only; later calls return the same line at ports/com1.
        if (!box_) {
            box_ = std::make_unique<sim::Line>((verzeichnis_ / "ports" / "com1").string());
        }
        return *box_;
    }

    [[nodiscard]] int Starten() {
        // A static char array gives argv a writable name that stays valid after this call returns.
        static char name[] = "dmv7r-steuerung";
        char* argv[] = {name, nullptr};
        return SteuerungStarten(1, argv);
    }

    void SchreibeIni(const std::string& text) { SchreibeIniIn("dmv7Steuerung.ini", text); }
    // Binary mode writes bytes such as \r\n and NUL unchanged. The ASSERT leaves only this
    // function, not the test.
    static void SchreibeIniIn(const std::string& pfad, const std::string& text) {
        FILE* f = std::fopen(pfad.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fwrite(text.data(), 1, text.size(), f);
        std::fclose(f);
    }
    // A missing or unreadable file gives an empty string, the same result as an empty file.
    static std::string LiesDatei(const std::string& pfad) {
        std::string s;
        if (FILE* f = std::fopen(pfad.c_str(), "rb")) {
            char puffer[4096];
            std::size_t n = 0;
            while ((n = std::fread(puffer, 1, sizeof puffer, f)) > 0) {
                s.append(puffer, n);
            }
            std::fclose(f);
        }
        return s;
    }

    void Laufen() { ui::ProcessPendingEvents(); }

    // A click as the user makes it: press (left click) and release (commit).
    void Klick(int panel, int control) {
        // Press and release are both posted before one Laufen handles them, like a single user
        // click.
        ui::InputEvent e;
        e.kind = ui::InputEvent::Kind::kPress;
        e.panel = panel;
        e.control = control;
        ui::PostInput(e);
        e.kind = ui::InputEvent::Kind::kRelease;
        ui::PostInput(e);
        Laufen();
    }
    template <class T>
    void Waehle(int panel, int control, T wert) {
        // Turns the value into the control's list index; the ASSERT ends the test if the value is
        // not in the list.
        int index = -1;
        ASSERT_EQ(ui::GetIndexFromValue(panel, control, &index, wert), 0);
        ui::InputEvent e;
        e.kind = ui::InputEvent::Kind::kSelectIndex;
        e.panel = panel;
        e.control = control;
        e.index = index;
        ui::PostInput(e);
        Laufen();
    }
    void Menue(int panel, int item) {
        ui::InputEvent e;
        e.kind = ui::InputEvent::Kind::kMenu;
        e.panel = panel;
        // Names the panel's menu bar in the event, so the item is taken from that bar.
        e.menuBar = ui::GetPanelMenuBar(panel);
        e.item = item;
        ui::PostInput(e);
        Laufen();
    }
    // Width and height default to 0 for event kinds that do not use them.
    void Panelereignis(int panel, ui::InputEvent::Kind art, int breite = 0, int hoehe = 0) {
        ui::InputEvent e;
        e.kind = art;
        e.panel = panel;
        e.width = breite;
        e.height = hoehe;
        ui::PostInput(e);
        Laufen();
    }
    void Ticken(double sekunden) {
        // Converts seconds to whole microseconds, truncating: 0.25 becomes 250000. Laufen then
        // handles whatever has come due.
        uhr_.AdvanceUs(static_cast<std::int64_t>(sekunden * 1e6));
        Laufen();
    }

    static int IntWert(int panel, int control) {
        // Starts at 0, which is what the caller sees if GetCtrlVal writes nothing.
        int v = 0;
        ui::GetCtrlVal(panel, control, &v);
        return v;
    }
    static char CharWert(int panel, int control) {
        char v = 0;
        ui::GetCtrlVal(panel, control, &v);
        return v;
    }
    static std::string Text(int panel, int control) {
        std::string v;
        ui::GetCtrlVal(panel, control, &v);
        return v;
    }
    static int Attribut(int panel, int control, int attr) {
        int v = 0;
        ui::GetCtrlAttribute(panel, control, attr, &v);
        return v;
    }
    // The error display of the connection window: LED, text, number.
    static void ErwarteFehler(int code, const std::string& text) {
        // The LED is lit exactly when code is nonzero, and the number field shows the code
        // negated: -100003 is shown as 100003. The text is checked only when one is given or when
        // code is 0, in which case it must be empty.
        EXPECT_EQ(IntWert(gCompanel, COMPNL_FEHLERLED), code != 0 ? 1 : 0);
        EXPECT_EQ(IntWert(gCompanel, COMPNL_FEHLERNR), -code);
        if (!text.empty() || code == 0) {
            EXPECT_EQ(Text(gCompanel, COMPNL_FEHLERSTRING), text);
        }
    }

    TestOberflaeche oberflaeche_;
    ui::VirtualClock uhr_;
    std::filesystem::path verzeichnis_;

  private:
    std::filesystem::path altesVerzeichnis_;
    std::unique_ptr<sim::Line> box_;
};

}  // namespace frametest
