/*
 * Draws the characteristic in sgKennlinie[sgKennlak] onto gKennlinienpanel: a main graph limited
 * to the visible X range in sgKennlXAnsichtMin/Max, and an overview graph of the whole range with
 * a frame round the visible part. KennlinieNeuZeichnen is the full redraw. It empties both graphs,
 * sets the axes, then calls KennlinieZeichnen, KennlMarkierungZeichnen, the memory figure and the
 * scroll bar in that order. The mark, the tool plots and the scroll state live in file-level
 * globals. sgKennlDarstellung chooses lines, staircases or both.
 */
#include "characteristic/KennlinienAnsicht.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "characteristic/KennlinienPanel.h"
#include "curves/editor/Bedienelemente.h"
#include "dmv7rsteuerung_kennlinie.h"
#include "frame/KonfigDaten.h"
#include "frame/Ressource.h"
#include "frame/Steuerung.h"
#include "platform/ui/graph_api.h"
#include "platform/ui/ui.h"

Markierung sgKennlMarkierung;
Markierungsplots sgKennlMarkierungsplots;
Werkzeugplots sgKennlWerkzeugplots;

namespace {

constexpr double kYMax = 4095.0;
// The slot image: a header of 32 bytes and 4 bytes a point, of 8224 bytes.
constexpr double kSlotKopf = 32.0;
constexpr double kSlotBytes = 8224.0;

ScrollbarStand sgKennlScrollbarStand;

// Display modes 1 and 3 draw lines between points, and modes 2 and 3 draw staircases. So mode 3
// gives both, and any other value gives neither.
bool MitLinien() {
    return sgKennlDarstellung == 1 || sgKennlDarstellung == 3;
}

bool MitStufen() {
    return sgKennlDarstellung == 2 || sgKennlDarstellung == 3;
}

void Linie(int graph, double x0, double y0, double x1, double y1, int farbe) {
    (void)ui::PlotLine(gKennlinienpanel, graph, x0, y0, x1, y1, farbe);
}

// The points the record really holds, whatever its count says.
int Punktzahl(const KennlinienDaten& kurve) {
    // A negative count gives 0 and nothing is drawn. A count beyond the vector is cut to its size,
    // so no index passes the stored points.
    return std::clamp(kurve.anzahl, 0, static_cast<int>(kurve.punkte.size()));
}

}  // namespace

XAnsicht KennlSichtbereich() {
    return {sgKennlXAnsichtMin, sgKennlXAnsichtMax};
}

void KennlSichtbereichSetzen(XAnsicht a) {
    sgKennlXAnsichtMin = a.min;
    sgKennlXAnsichtMax = a.max;
}

void KennlinieNeuZeichnen() {
    // Deleting every plot makes the handles in the mark and tool plot records stale, so those
    // records are emptied before anything draws again.
    ui::DeleteGraphPlot(gKennlinienpanel, KENNLPNL_GRAPH, ui::kAllPlots, ui::kDrawImmediate);
    ui::DeleteGraphPlot(gKennlinienpanel, KENNLPNL_GRAPHKLEIN, ui::kAllPlots, ui::kDrawImmediate);
    sgKennlMarkierungsplots = {};
    sgKennlWerkzeugplots = {};
    XAchseSetzen(gKennlinienpanel, KENNLPNL_GRAPH, KennlSichtbereich());
    KennlYAchseSkalieren(0);
    KennlXAchseSkalieren(1);
    KennlinieZeichnen(sgKennlinie[static_cast<std::size_t>(sgKennlak)], kKennlFarbeLinie,
                      kKennlFarbeLinie, kKennlFarbeStufe, kKennlFarbeSchlusslinie,
                      kKennlFarbeSchlussstufe);
    // The mark is drawn after the curve so its rectangles lie on top. The overview frame then
    // spans the visible width from the left edge.
    KennlMarkierungZeichnen();
    (void)ui::PlotRectangle(gKennlinienpanel, KENNLPNL_GRAPHKLEIN, sgKennlXAnsichtMin, 0.0,
                            sgKennlXAnsichtMin + AnsichtBreite(KennlSichtbereich()), kYMax,
                            kKennlFarbeRahmen, ui::kTransparent);
    KennlSpeicherbedarfAnzeigen();
    // The scroll bar follows last, once the visible range is final.
    ScrollbarNachfuehren(gKennlinienpanel, KENNLPNL_SCROLLBAR, KennlSichtbereich(),
                         KennlXEnde(sgKennlak), &sgKennlScrollbarStand);
}

void KennlinieZeichnen(const KennlinienDaten& kurve, int farbeLinie, int farbePunkt, int farbeStufe,
                       int farbeSchluss, int farbeSchlussstufe) {
    // With no point, neither graph gets a curve, and the overview's X axis is left as it was.
    const int n = Punktzahl(kurve);
    if (n < 1) {
        return;
    }
    auto punkt = [&](int i) -> const KurvenPunkt& {
        return kurve.punkte[static_cast<std::size_t>(i)];
    };
    const double ende = KennlXEnde(sgKennlak);
    // Main graph: from the first line that ends at or after the left edge; the last
    // point's extension piece always reaches the end of the range.
    double x = 0.0;
    // Skips lines lying wholly left of the view and sums their lengths into x. Example: with
    // lengths of 100 and a left edge of 250, the loop stops at point 2 with x = 200, and that line
    // reaches 300. The loop never passes point n-1, so the last point and its extension are drawn
    // even when the view starts beyond the curve.
    int erste = 0;
    while (erste < n - 1 && x + KennlGeradenLaenge(punkt(erste)) < sgKennlXAnsichtMin) {
        x += KennlGeradenLaenge(punkt(erste));
        ++erste;
    }
    for (int i = erste; i < n; ++i) {
        const KurvenPunkt& p = punkt(i);
        (void)ui::PlotPoint(gKennlinienpanel, KENNLPNL_GRAPH, x, p.y, ui::kPointSolidSquare,
                            farbePunkt);
        if (i == n - 1) {
            // Flat at the last value up to the end of the range.
            if (MitLinien()) {
                Linie(KENNLPNL_GRAPH, x, p.y, ende, p.y, farbeSchluss);
            }
            // x < ende skips a staircase of no width when the last point already sits at or past
            // the end of the range.
            if (MitStufen() && x < ende) {
                KennlGeradeStufenZeichnen(x, p.y, ende, p.y, p.zeitbasis, farbeSchlussstufe);
            }
            break;
        }
        const KurvenPunkt& naechster = punkt(i + 1);
        const double d = KennlGeradenLaenge(p);
        if (MitLinien()) {
            Linie(KENNLPNL_GRAPH, x, p.y, x + d, naechster.y, farbeLinie);
        }
        if (MitStufen()) {
            KennlGeradeStufenZeichnen(x, p.y, x + d, naechster.y, p.zeitbasis, farbeStufe);
        }
        x += d;
        // Once x passes the right edge by more than one digit, the line just drawn already crosses
        // it, so every later line is out of view.
        if (x > sgKennlXAnsichtMax + 1.0) {
            break;  // this line ends beyond the right edge: the last one in view
        }
    }
    // Overview: the whole range as lines.
    UebersichtXAchseSetzen(gKennlinienpanel, KENNLPNL_GRAPHKLEIN, ende);
    x = 0.0;
    // The overview always starts at point 0, with no skip and no early stop. It draws only lines,
    // in the staircase colour, whatever the display mode.
    for (int i = 0; i < n; ++i) {
        const KurvenPunkt& p = punkt(i);
        if (i == n - 1) {
            Linie(KENNLPNL_GRAPHKLEIN, x, p.y, ende, p.y, farbeStufe);
            break;
        }
        const double d = KennlGeradenLaenge(p);
        Linie(KENNLPNL_GRAPHKLEIN, x, p.y, x + d, punkt(i + 1).y, farbeStufe);
        x += d;
    }
}

void KennlGeradeStufenZeichnen(double x0, double y0, double x1, double y1, int code, int farbe) {
    StufenZeichnen(gKennlinienpanel, KENNLPNL_GRAPH, x0, y0, x1, y1, KennlCodeFaktor(code), farbe);
}

void KennlMarkierungZeichnen() {
    MarkierungsrechteckeZeichnen(gKennlinienpanel, KENNLPNL_GRAPH, KENNLPNL_GRAPHKLEIN,
                                 sgKennlMarkierung, &sgKennlMarkierungsplots);
}

void KennlYAchseSkalieren(int c) {
    AchseBeschriften(gKennlinienpanel, KENNLPNL_GRAPH, ui::Axis::Y, KonfigSeite::Ausgang, c);
    (void)ui::SetAxisRange(gKennlinienpanel, KENNLPNL_GRAPH, ui::kAxisUnchanged, 0.0, 0.0,
                           ui::kAxisManual, sgKennlYZoomMin, sgKennlYZoomMax);
    YZoomFelderZeigen(gKennlinienpanel, KENNLPNL_YZOOMMIN, KENNLPNL_YZOOMMAX,
                      KennlYPhysikalischAusYDigital, c, sgKennlYZoomMin, sgKennlYZoomMax);
}

void KennlXAchseSkalieren(int c) {
    AchseBeschriften(gKennlinienpanel, KENNLPNL_GRAPH, ui::Axis::X, KonfigSeite::Eingang, c);
}

void KennlBegrenzungBeschriften(int c) {
    // c is clamped to 0..kKonfigKanaele-1, so any channel number indexes the scale arrays within
    // their size.
    const int k = std::clamp(c, 0, kKonfigKanaele - 1);
    ui::SetCtrlAttribute(
        gKennlinienpanel, KENNLPNL_BEGRENZUNG, ui::attr::kLabelText,
        "Analogausgang2 [" + KonfigEinheit(gKonfig, KonfigSeite::Ausgang, k) + "]");
    // Between the physical values of the two scale points, whichever way the scale
    // runs; a scale of one value still leaves a range to type in.
    const double a = gKonfig.outskalamin[static_cast<std::size_t>(k)];
    const double b = gKonfig.outskalamax[static_cast<std::size_t>(k)];
    double lo = std::min(a, b);
    double hi = std::max(a, b);
    // A non-finite scale point opens the limits to ±1e300. Equal points widen by one unit each
    // way, so 5 and 5 give 4..6.
    if (!std::isfinite(lo) || !std::isfinite(hi)) {
        lo = -1e300;
        hi = 1e300;
    } else if (lo == hi) {
        lo -= 1.0;
        hi += 1.0;
    }
    ui::SetCtrlAttribute(gKennlinienpanel, KENNLPNL_BEGRENZUNG, ui::attr::kMinValue, lo);
    ui::SetCtrlAttribute(gKennlinienpanel, KENNLPNL_BEGRENZUNG, ui::attr::kMaxValue, hi);
}

void KennlSpeicherbedarfAnzeigen() {
    const double anzahl = sgKennlinie[static_cast<std::size_t>(sgKennlak)].anzahl;
    // Percent of the slot image in use. Example: anzahl 100 gives 100 x (32 + 400) / 8224 ≈ 5.25,
    // plus 0.05 ≈ 5.30.
    ui::SetCtrlVal(gTemppanel, TEMPPNL_SPEICHERBEDARF,
                   100.0 * (kSlotKopf + 4.0 * anzahl) / kSlotBytes + 0.05);
}

void KennlScrollbarAktualisieren() {
    ScrollbarAbgleichen(gKennlinienpanel, KENNLPNL_SCROLLBAR, KennlSichtbereich(),
                        KennlXEnde(sgKennlak), &sgKennlScrollbarStand);
}

void KennlXAchseScrollen(int position) {
    // AnsichtGescrollt maps the position to a new range and receives the scroll state. The scroll
    // bar itself is not set here.
    KennlSichtbereichSetzen(AnsichtGescrollt(KennlSichtbereich(), position, KennlXEnde(sgKennlak),
                                             &sgKennlScrollbarStand));
}

void GanzeKennlinieZeigen() {
    KennlSichtbereichSetzen(GanzeAnsicht(KennlXEnde(sgKennlak)));
}

// Only this view's state is cleared; the visible range, the curve and the plots already on the
// graphs stay.
void KennlinienAnsichtZuruecksetzen() {
    sgKennlMarkierung = {};
    sgKennlMarkierungsplots = {};
    sgKennlWerkzeugplots = {};
    sgKennlScrollbarStand = {};
}
