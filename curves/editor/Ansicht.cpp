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

void StufenZeichnen(int panel, int graph, double x0, double y0, double x1, double y1, double tick,
                    int farbe, XAnsicht sicht) {
    if (!(tick > 0.0)) {
        return;
    }
    const double ticks = std::fabs(x1 - x0) / tick + 0.5;
    if (!(ticks >= 1.0) || !std::isfinite(ticks)) {
        return;
    }
    const double n = std::trunc(ticks);
    const double m = (y1 - y0) / (x1 - x0);
    const double b = y0 - m * x0;
    auto wert = [&](double c) { return std::floor(m * (x0 + c * tick) + b + 0.5); };

    // Tick c holds its value from x0 + (c + 1) tick to the next tick: only those that
    // reach into the view (with one tick to spare on each side) are computed.
    const double links = sicht.min;
    const double rechts = sicht.min + AnsichtBreite(sicht);
    const double erster = std::clamp(std::floor((links - x0) / tick) - 2.0, 0.0, n - 1.0);
    const double letzter = std::clamp(std::ceil((rechts - x0) / tick) + 1.0, erster, n - 1.0);

    int pixel = 0;
    ui::GetCtrlAttribute(panel, graph, ui::attr::kPlotAreaWidth, &pixel);
    const double spalte = (rechts - links) / std::max(pixel, 1);
    const bool verdichten = tick < spalte;
    auto spalteVon = [&](double c) { return std::floor((x0 + (c + 1.0) * tick - links) / spalte); };

    const double sichtbar = letzter - erster + 1.0;
    const double hoechstens =
        verdichten ? std::min(sichtbar, 2.0 * (std::max(pixel, 1) + 4.0)) : sichtbar;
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
    // Where ticks are narrower than a column, the first and the last tick of each
    // column carry the column's whole vertical extent; the columns of a tick and its
    // neighbours roll along, one division per tick.
    double davor = verdichten ? spalteVon(erster - 1.0) : 0.0;
    double hier = verdichten ? spalteVon(erster) : 0.0;
    for (double c = erster; c <= letzter; c += 1.0) {
        const double danach = verdichten ? spalteVon(c + 1.0) : 0.0;
        const bool innen =
            verdichten && c != erster && c != letzter && davor == hier && danach == hier;
        davor = hier;
        hier = danach;
        if (innen) {
            continue;
        }
        if (xs.size() == static_cast<std::size_t>(hoechstens)) {
            break;  // cannot happen: at most two ticks per column are kept
        }
        xs.push_back(x0 + c * tick + tick);
        ys.push_back(wert(c));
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
