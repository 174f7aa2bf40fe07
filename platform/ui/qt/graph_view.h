// Graph and strip-chart controls painted with QPainter from their models.
//
// Graph: three layers. The background (frame, axes, grid, labels) is redrawn only on a
// full change; the plots of the slots below the first changed slot are kept in an
// image; the slots from there to the end (the rubber band, a highlight) and the
// cursor are painted over it on each frame. Into the image a run of one colour goes
// one pixel column at a time: the span its path covers in a column, and the segments
// that cross columns as they are (the same pixels as every plot drawn on its own).
// Strip chart: the trace image scrolls by the points added and only the new columns
// are painted.
#pragma once

#include <QImage>
#include <QRect>
#include <QWidget>
#include <cstddef>
#include <cstdint>

namespace ui {
struct GraphModel;
class StripChartModel;
struct Plot;
}  // namespace ui

namespace ui::qt {

class GraphView : public QWidget {
  public:
    GraphView(int panel, int control, QWidget* parent);
    // The model changed (attributes, plots, cursor): schedule a repaint.
    void ModelChanged();
    QRect PlotRect() const { return plot_; }
    // Counters for the benchmark: full cache rebuilds and painted frames.
    int CacheRebuilds() const { return rebuilds_; }

  protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseMoveEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;
    void keyPressEvent(QKeyEvent*) override;
    bool event(QEvent*) override;

  private:
    GraphModel* Model() const;
    void Layout(const GraphModel& g);
    void DrawBackground(const GraphModel& g);
    void DrawSlots(QPainter& p, const GraphModel& g, std::size_t from, std::size_t to,
                   QImage* image) const;
    QPointF Map(const GraphModel& g, double x, double y) const;
    void ToAxis(const GraphModel& g, QPointF pos, double* x, double* y) const;
    void PostMouse(int kind, QPointF pos);

    int panel_, control_;
    QRect plot_;
    QImage background_, cache_;
    std::size_t cachedSlots_ = 0;
    bool backgroundValid_ = false, cacheValid_ = false;
    bool pressed_ = false;
    int rebuilds_ = 0;
};

class StripChartView : public QWidget {
  public:
    StripChartView(int panel, int control, QWidget* parent);
    void ModelChanged();
    QRect PlotRect() const { return plot_; }

  protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;

  private:
    StripChartModel* Model() const;
    void Redraw(const StripChartModel& s);
    void Scroll(const StripChartModel& s, std::uint64_t newPoints);
    void DrawColumns(QPainter& p, const StripChartModel& s, std::size_t fromPoint) const;
    double PointX(const StripChartModel& s, std::size_t point) const;

    int panel_, control_;
    QRect plot_;
    QImage traces_;
    bool valid_ = false;
    std::uint64_t drawnTotal_ = 0;
};

// Colour of the layer (0xRRGGBB; kTransparent draws nothing).
QColor ToQColor(int rgb);
bool IsTransparent(int rgb);

}  // namespace ui::qt
