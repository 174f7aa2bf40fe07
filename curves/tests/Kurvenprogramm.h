// The started program with the curve module, as the curve window's fixtures share it:
// module registered, allocation seam reset and every scripted pop-up used at the end,
// the curve window shown, curves set as a loaded file leaves them. Test code only.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "curves/KurvenModell.h"
#include "curves/KurvenPanel.h"
#include "curves/Kurvenmodul.h"
#include "curves/tests/Kurvenpunkte.h"
#include "platform/util/allocation.h"
#include "tests/support/Programmtest.h"

namespace dmv7test {

class Kurvenprogramm : public Programmtest {
  protected:
    Kurvenprogramm() : Programmtest({{KurvenmodulAnmelden, KurvenmodulZuruecksetzen}}) {}

    void TearDown() override {
        EXPECT_TRUE(d_->ScriptDone());
        util::ResetAllocationSeam();
        Programmtest::TearDown();
    }

    // Starts the program with these settings and shows the curve window.
    void Oeffnen(const std::string& einstellungen = "[com]\n") {
        SchreibeIni(einstellungen);
        ASSERT_EQ(Starten(), 0);
        FensterZeigen();
    }

    // The curve window of the started program, shown in the main window.
    void FensterZeigen() {
        k_ = gKurvenpanel;
        ASSERT_GT(k_, 0);
        ui::DisplayPanel(gMainpanel);
        ZeigeChildpanel(k_);
    }

    // Curve k made of these points, as a loaded file leaves it.
    static void Kurve(int k, const std::vector<KurvenPunkt>& punkte) { dmv7test::Kurve(k, punkte); }

    int k_ = 0;
};

}  // namespace dmv7test
