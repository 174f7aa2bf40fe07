// The frame in a temporary directory of its own, with a stand-in box linked as
// ports/com1, driven through the user-interface test driver.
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
#include "platform/ui/testing/driver.h"
#include "platform/ui/ui.h"
#include "sim/sim.h"
#include "tests/support/TempDir.h"

namespace frametest {

class FrameTest : public ::testing::Test {
  protected:
    void SetUp() override {
        altesVerzeichnis_ = std::filesystem::current_path();
        verzeichnis_ = dmv7test::MakeTempDir("dmv7-frame");
        ASSERT_FALSE(verzeichnis_.empty());
        std::filesystem::current_path(verzeichnis_);
        std::filesystem::copy_file(DMV7_TEST_UIR, verzeichnis_ / kRessourcendatei);
        std::filesystem::create_directory(verzeichnis_ / "ports");
        gHilfeAktiv = 0;
        d_ = std::make_unique<ui::testing::Driver>();
        // What each help pop-up shows, seen when it is drawn.
        d_->OnDraw([this] { HilfeGezeichnet(); });
    }

    void TearDown() override {
        ComPanelZuruecksetzen();
        d_.reset();
        FenstermoduleZuruecksetzen();
        gHilfeAktiv = 0;
        box_.reset();
        std::filesystem::current_path(altesVerzeichnis_);
        dmv7test::RemoveTempDir(verzeichnis_);
    }

    // The stand-in box on COM1 (one DMV-7 at '1').
    sim::Line& Box() {
        if (!box_) {
            box_ = std::make_unique<sim::Line>((verzeichnis_ / "ports" / "com1").string());
        }
        return *box_;
    }

    // Start-up; without a settings file the pop-up that says so is expected.
    [[nodiscard]] int Starten() {
        if (!std::filesystem::exists("dmv7Steuerung.ini")) {
            d_->ExpectMessage("Fehler #802201", "INI-Datei nicht gefunden");
        }
        static char name[] = "dmv7r-steuerung";
        char* argv[] = {name, nullptr};
        return SteuerungStarten(1, argv);
    }

    void SchreibeIni(const std::string& text) { SchreibeIniIn("dmv7Steuerung.ini", text); }
    static void SchreibeIniIn(const std::string& pfad, const std::string& text) {
        FILE* f = std::fopen(pfad.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fwrite(text.data(), 1, text.size(), f);
        std::fclose(f);
    }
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

    // A click as the user makes it: press (left click) and release (commit).
    void Klick(int panel, int control) { d_->Click(panel, control); }
    template <class T>
    void Waehle(int panel, int control, T wert) {
        int index = -1;
        ASSERT_EQ(ui::GetIndexFromValue(panel, control, &index, wert), 0);
        d_->SelectIndex(panel, control, index);
    }
    void Menue(int panel, int item) { d_->ChooseMenu(panel, item); }
    void Ticken(double sekunden) { d_->Advance(sekunden); }

    static int IntWert(int panel, int control) {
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
        EXPECT_EQ(IntWert(gCompanel, COMPNL_FEHLERLED), code != 0 ? 1 : 0);
        EXPECT_EQ(IntWert(gCompanel, COMPNL_FEHLERNR), -code);
        if (!text.empty() || code == 0) {
            EXPECT_EQ(Text(gCompanel, COMPNL_FEHLERSTRING), text);
        }
    }

    std::unique_ptr<ui::testing::Driver> d_;
    std::filesystem::path verzeichnis_;
    std::vector<std::string> hilfetexte_;
    // Where each help pop-up stood: top, left, width, height.
    std::vector<std::array<int, 4>> popupLage_;

  private:
    // A help pop-up is a run-time panel without a title bar holding one text.
    void HilfeGezeichnet() {
        const ui::Panel* p = ui::FindPanel(d_->ActivePopup());
        if (p == nullptr || p->resourceId != 0 || p->titleBarVisible) {
            return;
        }
        for (const auto& [id, c] : p->controls) {
            if (c->kind == ui::ControlKind::kTextMessage) {
                hilfetexte_.push_back(c->value.text);
                popupLage_.push_back({p->top, p->left, p->width, p->height});
                return;
            }
        }
    }

    std::filesystem::path altesVerzeichnis_;
    std::unique_ptr<sim::Line> box_;
};

}  // namespace frametest
