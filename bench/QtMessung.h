// Frame timing for the Qt benchmarks: the milliseconds of one repaint and the median,
// mean and maximum of a series.
#pragma once

#include <QElapsedTimer>
#include <QWidget>
#include <algorithm>
#include <cstdio>
#include <vector>

struct Stats {
    std::vector<double> ms;
    double Median() {
        std::sort(ms.begin(), ms.end());
        return ms[ms.size() / 2];
    }
    void Print(const char* what) {
        std::sort(ms.begin(), ms.end());
        double sum = 0;
        for (double v : ms)
            sum += v;
        std::printf("%-44s frames %4zu  median %7.3f ms  mean %7.3f ms  max %7.3f ms\n", what,
                    ms.size(), ms[ms.size() / 2], sum / static_cast<double>(ms.size()), ms.back());
    }
};

// Milliseconds since the timer started.
inline double Vergangen(const QElapsedTimer& t) {
    return static_cast<double>(t.nsecsElapsed()) / 1e6;
}

// Milliseconds of one repaint of the widget.
inline double Time(QWidget* w) {
    QElapsedTimer t;
    t.start();
    w->repaint();
    return Vergangen(t);
}
