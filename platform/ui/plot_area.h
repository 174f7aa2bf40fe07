// The plot-area size of a graph or strip chart: the backend's measured one once it
// has said so, else derived from the control size less the margins around the plot.
#pragma once

#include <algorithm>

namespace ui {

struct PlotAreaSize {
    int controlWidth = 0, controlHeight = 0;
    int plotWidth = 0, plotHeight = 0;  // 0: not set, derive from the control
    bool plotSizeSet = false;

    // True when the size changed, so the caller redraws.
    bool SetControlSize(int width, int height) {
        if (controlWidth == width && controlHeight == height) {
            return false;
        }
        controlWidth = width;
        controlHeight = height;
        return true;
    }
    bool SetPlotAreaSize(int width, int height) {
        plotSizeSet = true;
        width = std::max(width, 1);
        height = std::max(height, 1);
        if (plotWidth == width && plotHeight == height) {
            return false;
        }
        plotWidth = width;
        plotHeight = height;
        return true;
    }
    // margins: what the control has beyond the plot area in that direction;
    // fallback: the size while the control's own is not known yet.
    int Width(int margins, int fallback) const {
        return Side(plotWidth, controlWidth, margins, fallback);
    }
    int Height(int margins, int fallback) const {
        return Side(plotHeight, controlHeight, margins, fallback);
    }

  private:
    int Side(int plot, int control, int margins, int fallback) const {
        if (plotSizeSet) {
            return plot;
        }
        if (control <= 0) {
            return fallback;
        }
        return std::max(control - margins, 1);
    }
};

}  // namespace ui
