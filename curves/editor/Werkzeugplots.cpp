/*
 * Draws and deletes the tools' plots on the graph in Werkzeuggraph's colour, keeping each new plot
 * handle in Werkzeugplots so the matching removal can delete it. Drawing does not remove what is
 * already there, so callers remove the old preview or highlight before drawing it anew.
 */
#include "curves/editor/Werkzeugplots.h"

#include "platform/ui/graph_api.h"

namespace {

int Linie(const Werkzeuggraph& g, Graphpunkt a, Graphpunkt b) {
    return ui::PlotLine(g.panel, g.graph, a.x, a.y, b.x, b.y, g.farbe);
}

}  // namespace

void WerkzeugplotEntfernen(const Werkzeuggraph& g, int* handle) {
    // Handles of 0 or -1 are skipped; setting -1 afterwards makes a second removal do nothing.
    if (*handle > 0) {
        ui::DeleteGraphPlot(g.panel, g.graph, *handle, ui::kDrawImmediate);
    }
    *handle = -1;
}

int WerkzeugpunktZeichnen(const Werkzeuggraph& g, Graphpunkt p) {
    return ui::PlotPoint(g.panel, g.graph, p.x, p.y, ui::kPointSolidSquare, g.farbe);
}

void VorschauEntfernen(const Werkzeuggraph& g, Werkzeugplots* plots) {
    WerkzeugplotEntfernen(g, &plots->vorschauLinie);
    WerkzeugplotEntfernen(g, &plots->vorschauPunkt);
}

void VorschauZeichnen(const Werkzeuggraph& g, Werkzeugplots* plots, Graphpunkt von,
                      Graphpunkt nach) {
    plots->vorschauLinie = Linie(g, von, nach);
    plots->vorschauPunkt = WerkzeugpunktZeichnen(g, nach);
}

void HervorhebungEntfernen(const Werkzeuggraph& g, Werkzeugplots* plots) {
    WerkzeugplotEntfernen(g, &plots->verschiebePunkt);
    WerkzeugplotEntfernen(g, &plots->linieDavor);
    WerkzeugplotEntfernen(g, &plots->linieDanach);
}

void HervorhebungZeichnen(const Werkzeuggraph& g, Werkzeugplots* plots,
                          std::optional<Graphpunkt> davor, Graphpunkt punkt,
                          std::optional<Graphpunkt> danach) {
    // Without a neighbour its handle stays as the removal left it (-1), e.g. the first point has
    // no line before it.
    if (davor) {
        plots->linieDavor = Linie(g, *davor, punkt);
    }
    if (danach) {
        plots->linieDanach = Linie(g, punkt, *danach);
    }
    plots->verschiebePunkt = WerkzeugpunktZeichnen(g, punkt);
}
