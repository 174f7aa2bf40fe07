#include <gtest/gtest.h>

#include "frame/Panelgroesse.h"

namespace {

struct Fall {
    int w, h;           // size the user dragged to, from a start size of 400 x 300
    int breite, hoehe;  // size the window takes
};

TEST(Panelgroesse, AspektRegel) {
    const Fall faelle[] = {
        {800, 300, 400, 300},  // twice the width, same height: s = 1 from the height
        {600, 450, 600, 450},  // 1.5 times both sides stays
        {600, 600, 600, 450},  // 1.5 wide, 2 high: the height follows the width
        {900, 450, 600, 450},  // 2.25 wide, 1.5 high: the width follows the height
        {300, 300, 400, 300},  // narrower than at start: back to the start size
        {400, 200, 400, 300},  // lower than at start
        {200, 100, 400, 300}, {401, 301, 401, 301},  // 400*1.0025 + 0.5 = 401.5 -> 401
        {400, 300, 400, 300},
    };
    for (const Fall& f : faelle) {
        const Panelgroesse g = AspektGroesse(400, 300, f.w, f.h);
        EXPECT_EQ(g.breite, f.breite) << f.w << "x" << f.h;
        EXPECT_EQ(g.hoehe, f.hoehe) << f.w << "x" << f.h;
    }
}

TEST(Panelgroesse, OhneStartgroesseBleibtAlles) {
    const Panelgroesse g = AspektGroesse(0, 0, 640, 480);
    EXPECT_EQ(g.breite, 640);
    EXPECT_EQ(g.hoehe, 480);
    const Panelgroesse g2 = AspektGroesse(400, 0, 640, 480);
    EXPECT_EQ(g2.breite, 640);
    EXPECT_EQ(g2.hoehe, 480);
}

}  // namespace
