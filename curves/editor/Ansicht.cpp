#include "curves/editor/Ansicht.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <new>
#include <stdexcept>

#include "curves/ScrollBar.h"
#include "platform/ui/graph_api.h"
#include "platform/ui/ui.h"
#include "platform/util/allocation.h"

namespace {

constexpr double kYMax = 4095.0;
constexpr int kMarkierungsfarbe = ui::color::kDarkGreen;

// std::floor without the library call: a redraw takes it for thousands of lines.
double Abrunden(double v) {
    if (!(std::fabs(v) < 4.0e15)) {
        return std::floor(v);  // beyond the whole numbers an int64 holds exactly, or NaN
    }
    const double t = static_cast<double>(static_cast<long long>(v));
    return t > v ? t - 1.0 : t;
}

// Truncation toward zero into an int, for values already held in range.
int Ganzzahl(double v) {
    return static_cast<int>(std::trunc(v));
}

}  // namespace

double AnsichtBreite(XAnsicht a) {
    const double w = a.max - a.min + 1.0;
    return w >= 1.0 ? w : 1.0;
}

XAnsicht ZoomPlus(XAnsicht a) {
    const double breite = AnsichtBreite(a);
    const double w = std::max(breite / 1.5, 1.0);
    const double links = a.min + (breite - w) / 2.0;
    const double rechts = links + w;
    return {std::floor(links), std::floor(rechts) - 1.0};
}

XAnsicht ZoomMinus(XAnsicht a, std::optional<double> rechteGrenze) {
    const double w = 1.5 * AnsichtBreite(a);
    const double links = std::max(a.min - w / 6.0, 0.0);
    double rechts = links + w;
    if (rechteGrenze) {
        rechts = std::min(rechts, *rechteGrenze);
    }
    if (std::floor(links + 1.0) >= std::floor(rechts)) {
        rechts += 1.0;
    }
    return {std::floor(links), std::floor(rechts) - 1.0};
}

XAnsicht ZoomMarkierung(XAnsicht a, const Markierung& m) {
    if (m.ende > m.start) {
        return {m.start, m.ende - 1.0};
    }
    return a;
}

XAnsicht GanzeAnsicht(double dauer) {
    return {0.0, (dauer >= 1.0 ? dauer : 1.0) - 1.0};
}

int ScrollbarSeite(XAnsicht a, double dauer) {
    if (!(dauer > 0.0)) {
        return 100;  // a curve of no length fits whole
    }
    const double seite = std::trunc(100.0 * AnsichtBreite(a) / dauer + 0.5);
    return Ganzzahl(std::clamp(seite, 1.0, 100.0));
}

int ScrollbarPosition(XAnsicht a, double dauer) {
    if (!(dauer > 0.0)) {
        return 0;
    }
    const double rest = std::trunc(dauer - AnsichtBreite(a));
    if (!(rest > 0.0)) {
        return 0;  // the view holds the whole curve: no division by zero
    }
    const double position = std::trunc(100.0 * a.min / rest);
    return Ganzzahl(std::clamp(std::isnan(position) ? 0.0 : position, 0.0, 100.0));
}

void ScrollbarAbgleichen(int panel, int scrollbar, XAnsicht a, double dauer,
                         ScrollbarStand* stand) {
    (void)ScrollBar_SetAttribute(panel, scrollbar, scrollbar::kAttrPage, ScrollbarSeite(a, dauer));
    (void)ScrollBar_SetAttribute(panel, scrollbar, scrollbar::kAttrPosition,
                                 ScrollbarPosition(a, dauer));
    if (stand != nullptr) {
        *stand = {a, dauer};
    }
}

void ScrollbarNachfuehren(int panel, int scrollbar, XAnsicht a, double dauer,
                          ScrollbarStand* stand) {
    if (a.min != stand->sicht.min || a.max != stand->sicht.max || dauer != stand->dauer) {
        ScrollbarAbgleichen(panel, scrollbar, a, dauer, stand);
    }
}

XAnsicht AnsichtBeiScrollposition(XAnsicht a, int position, double dauer) {
    double links = std::floor(position * (dauer - AnsichtBreite(a)) / 100.0 + 0.5);
    if (!(links >= 0.0)) {
        links = 0.0;
    }
    return {links, a.max + (links - a.min)};
}

XAnsicht AnsichtGescrollt(XAnsicht a, int position, double dauer, ScrollbarStand* stand) {
    const XAnsicht neu = AnsichtBeiScrollposition(a, position, dauer);
    *stand = {neu, dauer};
    return neu;
}

void XAchseSetzen(int panel, int graph, XAnsicht a) {
    (void)ui::SetAxisRange(panel, graph, ui::kAxisManual, a.min, a.min + AnsichtBreite(a),
                           ui::kAxisUnchanged, 0.0, 0.0);
}

void UebersichtXAchseSetzen(int panel, int graph, double dauer) {
    (void)ui::SetAxisRange(panel, graph, ui::kAxisManual, 0.0, dauer >= 1.0 ? dauer : 1.0,
                           ui::kAxisUnchanged, 0.0, 0.0);
}

void AchseBeschriften(int panel, int graph, ui::Axis achse, KonfigSeite seite, int kanal) {
    const KonfigGerade g = KonfigDigitalPhysikGerade(gKonfig, seite, kanal);
    (void)ui::SetAxisGainOffset(panel, graph, achse, g.steigung, g.offset);
    (void)ui::SetAxisName(panel, graph, achse, KonfigEinheit(gKonfig, seite, kanal));
}

namespace {
bool sgStufenAusduennen = true;
}  // namespace

void StufenAusduennenSetzen(bool an) {
    sgStufenAusduennen = an;
}

void StufenZeichnen(int panel, int graph, double x0, double y0, double x1, double y1, double tick,
                    int farbe) {
    if (!(tick > 0.0)) {
        return;
    }
    const double ticks = std::fabs(x1 - x0) / tick + 0.5;
    if (!(ticks >= 1.0) || !std::isfinite(ticks)) {
        return;
    }
    const double n = Abrunden(ticks);  // ticks > 0
    const double m = (y1 - y0) / (x1 - x0);
    const double b = y0 - m * x0;
    auto wert = [&](double c) { return Abrunden(m * (x0 + c * tick) + b + 0.5); };
    // Tick c holds its value from here to the next tick.
    auto stelle = [&](double c) { return x0 + c * tick + tick; };

    // The columns of the graph's plot area, those left and right of it counting as one
    // column each: the ticks between the first and the last of one column draw nothing
    // that these two do not (the line is straight, so the values in between lie
    // between theirs), and the step plot shows the same pixels.
    ui::ColumnMap spalten;
    const bool ausduennen = sgStufenAusduennen && ui::GetGraphColumns(panel, graph, &spalten) == 0;
    auto spalte = [&](double c) {
        return std::clamp(spalten.Column(stelle(c)), -1, spalten.width);
    };
    const double hoechstens = ausduennen ? std::min(n, 2.0 * (spalten.width + 2.0)) : n;
    // One pair of arrays for every staircase of a redraw: they grow, through the
    // allocation seam, only when a staircase needs more than any before.
    static util::SeamVector<double> xs, ys;
    xs.clear();
    ys.clear();
    try {
        xs.reserve(static_cast<std::size_t>(hoechstens));
        ys.reserve(static_cast<std::size_t>(hoechstens));
    } catch (const std::bad_alloc&) {
        ui::MessagePopup("Fehler", "Speicherreservierung fehlgeschlagen");
        return;
    } catch (const std::length_error&) {
        ui::MessagePopup("Fehler", "Speicherreservierung fehlgeschlagen");
        return;
    }
    auto behalten = [&](double c) {
        xs.push_back(stelle(c));
        ys.push_back(wert(c));
    };
    const int spalteDesLetzten = ausduennen ? spalte(n - 1.0) : 0;
    for (double c = 0.0; c < n && xs.size() < static_cast<std::size_t>(hoechstens);) {
        behalten(c);
        if (!ausduennen) {
            c += 1.0;
            continue;
        }
        // The last tick of c's column: strides that double while they stay in it, then
        // halving (the columns never fall as c grows).
        const int hier = spalte(c);
        double letzter = c, schritt = 1.0;
        if (hier == spalteDesLetzten) {
            letzter = n - 1.0;  // the rest of the line lies in this column
        }
        while (letzter + schritt < n && spalte(letzter + schritt) == hier) {
            letzter += schritt;
            schritt *= 2.0;
        }
        double danach = std::min(letzter + schritt, n);
        while (danach - letzter > 1.0) {
            const double mitte = Abrunden((letzter + danach) / 2.0);
            (spalte(mitte) == hier ? letzter : danach) = mitte;
        }
        if (letzter > c) {
            behalten(letzter);
        }
        c = letzter + 1.0;
    }
    (void)ui::PlotLine(panel, graph, x0, y0, x0 + tick, y0, farbe);
    (void)ui::PlotXY(panel, graph, xs.data(), ys.data(), static_cast<int>(xs.size()),
                     ui::kPlotThinStep, farbe);
    (void)ui::PlotLine(panel, graph, x1, wert(n - 1.0), x1, y1, farbe);
}

void MarkierungsrechteckeZeichnen(int panel, int graph, int graphKlein, const Markierung& m,
                                  Markierungsplots* plots) {
    if (plots->gross > 0) {
        ui::DeleteGraphPlot(panel, graph, plots->gross, ui::kDrawImmediate);
    }
    if (plots->klein > 0) {
        ui::DeleteGraphPlot(panel, graphKlein, plots->klein, ui::kDrawImmediate);
    }
    plots->gross = 0;
    plots->klein = 0;
    if (m.aktiv == 0) {
        return;
    }
    plots->gross = ui::PlotRectangle(panel, graph, m.start, 0.0, m.ende, kYMax, kMarkierungsfarbe,
                                     ui::kTransparent);
    plots->klein = ui::PlotRectangle(panel, graphKlein, m.start, 0.0, m.ende, kYMax,
                                     kMarkierungsfarbe, ui::kTransparent);
}
