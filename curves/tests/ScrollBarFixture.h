// A panel with a horizontal (200 x 16) and a vertical (16 x 200) scroll bar, driven
// through the user-interface test driver, and an application callback that records
// every scroll event and answers as the test says.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "curves/ScrollBar.h"
#include "platform/ui/graph_api.h"
#include "platform/ui/model.h"
#include "platform/ui/testing/driver.h"
#include "platform/ui/ui.h"

namespace scrollbartest {

struct Seen {
    int control;
    int event;
    std::intptr_t proposal;
    bool operator==(const Seen&) const = default;
};

// The application callback's data: what it saw and how it answers.
struct Recorder {
    std::vector<Seen> seen;
    // Result for an event and, through *slot, a value written back; default 0.
    std::function<int(int event, int* slot)> answer;

    std::vector<int> Events() const {
        std::vector<int> out;
        for (const Seen& s : seen)
            out.push_back(s.event);
        return out;
    }
    std::vector<std::pair<int, std::intptr_t>> EventsAndProposals() const {
        std::vector<std::pair<int, std::intptr_t>> out;
        for (const Seen& s : seen)
            out.emplace_back(s.event, s.proposal);
        return out;
    }
};

inline int Record(int, int control, int event, void* data, std::intptr_t proposal,
                  std::intptr_t slot) {
    // Plain controls also get the layer's discard at the end of a test, when a
    // recorder of their own may be gone already.
    if (event == ui::event::kDiscard)
        return 0;
    auto* r = static_cast<Recorder*>(data);
    r->seen.push_back({control, event, proposal});
    return r->answer ? r->answer(event, reinterpret_cast<int*>(slot)) : 0;
}

class ScrollBarTest : public ::testing::Test {
  protected:
    void SetUp() override { MakePanel(); }

    // A fresh panel with both bars converted, the recorder as their callback.
    void MakePanel() {
        if (panel > 0)
            (void)ui::DiscardPanel(panel);
        rec = Recorder{};
        panel = ui::NewPanel(0, "Rollbalken", 40, 40, 300, 300);
        ASSERT_GT(panel, 0);
        hbar = Graph(20, 20, 200, 16);
        vbar = Graph(60, 240, 16, 200);
        ASSERT_EQ(ScrollBar_ConvertFromGraph(panel, hbar, Record, &rec), hbar);
        ASSERT_EQ(ScrollBar_ConvertFromGraph(panel, vbar, Record, &rec), vbar);
    }

    int Graph(int top, int left, int width, int height) {
        int g = ui::NewCtrl(panel, ui::ControlKind::kGraph, "Graph", top, left);
        EXPECT_GT(g, 0);
        EXPECT_EQ(ui::SetCtrlAttribute(panel, g, ui::attr::kWidth, width), 0);
        EXPECT_EQ(ui::SetCtrlAttribute(panel, g, ui::attr::kHeight, height), 0);
        return g;
    }

    bool Vertical(int bar) const {
        scrollbar::ScrollBarRef s = scrollbar::GetScrollBarPtr(panel, bar);
        return s && s->vertical();
    }
    int ActiveControl() const {
        int v = 0;
        EXPECT_EQ(ui::GetPanelAttribute(panel, ui::attr::kActiveControl, &v), 0);
        return v;
    }

    void Set(int bar, int attribute, int value) {
        ASSERT_EQ(ScrollBar_SetAttribute(panel, bar, attribute, value), 0)
            << "attribute " << attribute << " = " << value;
    }
    int Get(int bar, int attribute) {
        int v = -12345;
        EXPECT_EQ(ScrollBar_GetAttribute(panel, bar, attribute, &v), 0)
            << "attribute " << attribute;
        return v;
    }
    const scrollbar::ScrollBarInfo& Info(int bar) {
        ref_ = scrollbar::GetScrollBarPtr(panel, bar);
        EXPECT_TRUE(ref_) << "control " << bar << " is no scroll bar";
        static const scrollbar::ScrollBarInfo none;
        return ref_ ? *ref_ : none;
    }

    // The mouse at pixel c along the bar (X of a horizontal bar, Y of a vertical one).
    std::pair<double, double> At(int bar, double c) const {
        return Vertical(bar) ? std::pair{7.0, c} : std::pair{c, 8.0};
    }
    void Mouse(ui::InputEvent::Kind kind, int bar, double c) {
        ui::InputEvent e;
        e.kind = kind;
        e.panel = panel;
        e.control = bar;
        std::tie(e.x, e.y) = At(bar, c);
        d.Post(e);
    }
    void Press(int bar, double c) { Mouse(ui::InputEvent::Kind::kGraphPress, bar, c); }
    void MoveTo(int bar, double c) { Mouse(ui::InputEvent::Kind::kGraphMove, bar, c); }
    void Release(int bar, double c) { Mouse(ui::InputEvent::Kind::kGraphRelease, bar, c); }
    // Press at the first place, move through the others, release at the last.
    void Drag(int bar, const std::vector<double>& places) {
        std::vector<std::pair<double, double>> points;
        for (double c : places)
            points.push_back(At(bar, c));
        d.DragGraphCursor(panel, bar, points);
    }

    std::vector<int> Handles(int bar) const {
        std::vector<int> out;
        for (const ui::Plot& p : d.Plots(panel, bar))
            out.push_back(p.handle);
        return out;
    }

    ui::testing::Driver d;
    int panel = 0, hbar = 0, vbar = 0;
    Recorder rec;

  private:
    scrollbar::ScrollBarRef ref_;
};

}  // namespace scrollbartest
