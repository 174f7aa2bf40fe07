// The pixel-for-pixel tests of the curve and the characteristic window: the window's
// graphs drawn as the view's rules describe them (every plot a record of its own, drawn
// segment by segment, every tick of every staircase) and as built (runs, pixel columns,
// thinned staircases), and the two pictures compared. Test code only.
#pragma once

#include <QImage>
#include <string>

#include "curves/editor/Ansicht.h"
#include "platform/ui/graph.h"
#include "tests/support/QtFenster.h"

namespace dmv7test {

// Every pixel of the two pictures alike; otherwise the first few that differ, to name
// them.
inline void BildGleich(const QImage& alt, const QImage& neu, const std::string& was) {
    ASSERT_EQ(alt.size(), neu.size()) << was;
    int anders = 0;
    std::string wo;
    for (int y = 0; y < alt.height(); ++y) {
        for (int x = 0; x < alt.width(); ++x) {
            if (alt.pixel(x, y) != neu.pixel(x, y) && ++anders <= 8) {
                wo += " (" + std::to_string(x) + "," + std::to_string(y) + ")";
            }
        }
    }
    EXPECT_EQ(anders, 0) << was << ": pixels differ at" << wo;
}

class QtBildtest : public QtFenstertest {
  protected:
    using QtFenstertest::QtFenstertest;
    void TearDown() override {
        Alt(false);
        QtFenstertest::TearDown();
    }

    // The drawing as described (alt) or as built.
    static void Alt(bool alt) {
        ui::SetPlotRunsEnabled(!alt);
        StufenAusduennenSetzen(!alt);
    }
};

}  // namespace dmv7test
