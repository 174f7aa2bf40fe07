/*
 * Draws the curve window from the shared curve state. KurvenNeuZeichnen clears both graphs, then
 * draws the checked background curves and the current curve sgak through KurveZeichnen. It then
 * adds the time-base markers, the mark rectangles, the overview frame and the fields below. The
 * plot ids this file keeps (markers, mark rectangles) are dropped whenever all plots are deleted,
 * so a later single delete never meets a stale id. The visible range is
 * sgXAnsichtMin/sgXAnsichtMax: scrolling and "whole curve" only change it, and the scroll bar
 * follows through sgScrollbarStand.
 */
#include "curves/KurvenAnsicht.h"

#include <algorithm>
#include <new>
#include <string>

#include "curves/KurvenPanel.h"
#include "curves/KurvenPanel_Dither.h"
#include "curves/KurvenWerkzeuge.h"
#include "curves/Zeitbasis.h"
#include "curves/editor/Bedienelemente.h"
#include "dmv7rsteuerung_kurven.h"
#include "frame/KonfigDaten.h"
#include "frame/Steuerung.h"
#include "platform/ui/graph_api.h"
#include "platform/ui/ui.h"
#include "platform/util/allocation.h"

Markierung sgMarkierung;
// Ids of the mark rectangles; KurvenNeuZeichnen resets this record after deleting every plot and
// before drawing the mark again.
Markierungsplots sgMarkierungsplots;

namespace {

// Top of the Y range in digital units; marker lines and the overview frame span 0 to this value.
constexpr double kYMax = 4095.0;
// Memory display: the total the display measures against, and below it the fixed share counted
// before any curve.
constexpr int kSpeicherGesamt = 32768;
constexpr int kSpeicherKopf = 96;

// The plots of the time-base markers now on the main graph.
util::SeamVector<int> sgZeitbasismarken;
// One scroll-bar record passed to every scroll-bar helper, so following the range and moving by
// the user work on the same state.
ScrollbarStand sgScrollbarStand;

// Throughout this file a colour of ui::kTransparent means "draw nothing".
bool Sichtbar(int farbe) {
    return farbe != ui::kTransparent;
}

// sgDarstellung 1 is lines only, 2 steps only, 3 both; any other value draws neither on the main
// graph.
bool MitLinien() {
    return sgDarstellung == 1 || sgDarstellung == 3;
}

bool MitStufen() {
    return sgDarstellung == 2 || sgDarstellung == 3;
}

// The background items have consecutive menu ids from KURVEN_ANSICHT_HINTERGRUND_K1, so curve k
// reads item K1 + k.
bool ImHintergrund(int k) {
    int an = 0;
    ui::GetMenuBarAttribute(sgMenuBar, KURVEN_ANSICHT_HINTERGRUND_K1 + k, ui::attr::kChecked, &an);
    return an != 0;
}

// No bounds check: callers keep i in 0..n-1, with the closing line wrapping to index 0.
const KurvenPunkt& Punkt(const KurvenDaten& kurve, int i) {
    return kurve.punkte[static_cast<std::size_t>(i)];
}

// Plots that draw nothing are left out: the picture is the same and a background curve
// of thousands of points costs no invisible plots.
void Linie(int graph, double x0, double y0, double x1, double y1, int farbe) {
    if (Sichtbar(farbe)) {
        (void)ui::PlotLine(gKurvenpanel, graph, x0, y0, x1, y1, farbe);
    }
}

void Speichermangel() {
    ui::MessagePopup("Fehler", "Speicherreservierung fehlgeschlagen");
}

}  // namespace

XAnsicht Sichtbereich() {
    return {sgXAnsichtMin, sgXAnsichtMax};
}

void SichtbereichSetzen(XAnsicht a) {
    sgXAnsichtMin = a.min;
    sgXAnsichtMax = a.max;
}

void KurvenNeuZeichnen() {
    // The markers are deleted one by one before the delete-all, so their id list is emptied
    // instead of keeping ids of plots already gone.
    ZeitbasismarkenZeichnen(0);
    ui::DeleteGraphPlot(gKurvenpanel, KURVENPNL_GRAPH, ui::kAllPlots, ui::kDrawImmediate);
    ui::DeleteGraphPlot(gKurvenpanel, KURVENPNL_GRAPHKLEIN, ui::kAllPlots, ui::kDrawImmediate);
    // Same reason for the mark rectangles: their plots were just deleted.
    sgMarkierungsplots = {};
    WerkzeugplotsVergessen();  // the rubber band and highlight went with the rest
    XAchseSetzen(gKurvenpanel, KURVENPNL_GRAPH, Sichtbereich());
    for (int k = 0; k < kKurven; ++k) {
        // The current curve is skipped here and drawn last, after every background curve.
        if (k == sgak || !ImHintergrund(k)) {
            continue;
        }
        const KurvenDaten& kurve = sgKurven[static_cast<std::size_t>(k)];
        // Lines only: a background curve shows its lines and closing line in the background
        // colour. Every other mode shows only its steps, with lines and closing line transparent.
        if (sgDarstellung == 1) {
            KurveZeichnen(kurve, kFarbeHintergrund, ui::kTransparent, kFarbeHintergrund,
                          kFarbeHintergrund, kFarbeHintergrund);
        } else {
            KurveZeichnen(kurve, ui::kTransparent, ui::kTransparent, kFarbeHintergrund,
                          ui::kTransparent, kFarbeHintergrund);
        }
    }
    // The Y axis is set for the current curve before that curve is drawn.
    YAchseSkalieren(sgak);
    KurveZeichnen(sgKurven[static_cast<std::size_t>(sgak)], kFarbeLinie, kFarbeLinie, kFarbeStufe,
                  kFarbeSchlusslinie, kFarbeSchlussstufe);
    if (sgZeitbasismarkenAn != 0) {
        ZeitbasismarkenZeichnen(1);
    }
    // Drawn after the curves; the overview then gets a frame from the left edge of the view across
    // its width, at full height.
    MarkierungZeichnen();
    (void)ui::PlotRectangle(gKurvenpanel, KURVENPNL_GRAPHKLEIN, sgXAnsichtMin, 0.0,
                            sgXAnsichtMin + AnsichtBreite(Sichtbereich()), kYMax, kFarbeRahmen,
                            ui::kTransparent);
    SpeicherbedarfAnzeigen();
    ui::SetCtrlVal(gKurvenpanel, KURVENPNL_ZYKLEN, sgZyklen[static_cast<std::size_t>(sgak)]);
    // The rest value is stored in digital units and shown converted to the output's physical unit.
    ui::SetCtrlVal(gKurvenpanel, KURVENPNL_RUHEZUSTAND,
                   YPhysikalischAusYDigital(sgak, sgRuhezustand[static_cast<std::size_t>(sgak)]));
    ScrollbarNachfuehren(gKurvenpanel, KURVENPNL_SCROLLBAR, Sichtbereich(), KurvenGesamtdauer(sgak),
                         &sgScrollbarStand);
}

void KurveZeichnen(const KurvenDaten& kurve, int farbeLinie, int farbePunkt, int farbeStufe,
                   int farbeSchluss, int farbeSchlussstufe) {
    const int n = Punktzahl(kurve);
    // Main graph: from the first line that ends at or after the left edge to the first
    // that ends after the right edge.
    double start = 0.0;
    int erste = 0;
    while (erste < n && start + GeradenDauer(Punkt(kurve, erste)) < sgXAnsichtMin) {
        start += GeradenDauer(Punkt(kurve, erste));
        ++erste;
    }
    double t = start;
    for (int i = erste; i < n; ++i) {
        const KurvenPunkt& p = Punkt(kurve, i);
        // The last point's line runs to point 0, so the curve closes on its start; a one-point
        // curve runs to itself.
        const KurvenPunkt& naechster = Punkt(kurve, i + 1 < n ? i + 1 : 0);
        const double d = GeradenDauer(p);
        const bool schluss = i == n - 1;
        if (MitLinien()) {
            Linie(KURVENPNL_GRAPH, t, p.y, t + d, naechster.y, schluss ? farbeSchluss : farbeLinie);
        }
        if (Sichtbar(farbePunkt)) {
            (void)ui::PlotPoint(gKurvenpanel, KURVENPNL_GRAPH, t, p.y, ui::kPointSolidSquare,
                                farbePunkt);
        }
        const int stufenfarbe = schluss ? farbeSchlussstufe : farbeStufe;
        if (MitStufen() && Sichtbar(stufenfarbe)) {
            GeradeStufenZeichnen(t, p.y, t + d, naechster.y, p.zeitbasis, stufenfarbe);
        }
        t += d;
        if (t > sgXAnsichtMax) {
            break;  // this line ends after the right edge: the last one in view
        }
    }
    // Overview: the whole curve as lines.
    UebersichtXAchseSetzen(gKurvenpanel, KURVENPNL_GRAPHKLEIN, KurvenGesamtdauer(sgak));
    // The overview draws every line in farbeStufe whatever the mode, so background curves appear
    // there in the background colour and the current one in the step colour.
    t = 0.0;
    for (int i = 0; i < n; ++i) {
        const KurvenPunkt& p = Punkt(kurve, i);
        const double d = GeradenDauer(p);
        Linie(KURVENPNL_GRAPHKLEIN, t, p.y, t + d, Punkt(kurve, i + 1 < n ? i + 1 : 0).y,
              farbeStufe);
        t += d;
    }
}

void GeradeStufenZeichnen(double x0, double y0, double x1, double y1, int zeitbasis, int farbe) {
    // The time-base code becomes a tick length in microseconds, the width of each step.
    StufenZeichnen(gKurvenpanel, KURVENPNL_GRAPH, x0, y0, x1, y1,
                   ZeitbasisInMikrosekunden(zeitbasis), farbe);
}

void MarkierungZeichnen() {
    MarkierungsrechteckeZeichnen(gKurvenpanel, KURVENPNL_GRAPH, KURVENPNL_GRAPHKLEIN, sgMarkierung,
                                 &sgMarkierungsplots);
}

void ZeitbasismarkenZeichnen(int zeigen) {
    for (int plot : sgZeitbasismarken) {
        ui::DeleteGraphPlot(gKurvenpanel, KURVENPNL_GRAPH, plot, ui::kDrawImmediate);
    }
    // Swapping with a fresh vector releases the storage, not just the size.
    util::SeamVector<int>().swap(sgZeitbasismarken);
    if (zeigen == 0) {
        return;
    }
    const KurvenDaten& kurve = sgKurven[static_cast<std::size_t>(sgak)];
    // An empty curve gets no markers, not even the label at 0.
    if (Punktzahl(kurve) < 1) {
        return;
    }
    try {
        // Reserving before each push_back means the push itself needs no allocation, so a shortage
        // is caught here before a plot is made whose id could not be kept.
        sgZeitbasismarken.reserve(1);
    } catch (const std::bad_alloc&) {
        Speichermangel();
        return;
    }
    auto name = [](double t, int code) {
        return ui::PlotText(gKurvenpanel, KURVENPNL_GRAPH, t, 0.0, ZeitbasisText(code),
                            ui::kApplicationFont, kFarbeZeitbasismarke, ui::kTransparent);
    };
    // Codes 5, 5, 7 with durations 10 each: label "5" at 0, then at i = 2 (t = 20) a vertical line
    // and label "7".
    int zeitbasis = Punkt(kurve, 0).zeitbasis;
    sgZeitbasismarken.push_back(name(0.0, zeitbasis));
    double t = 0.0;
    for (int i = 0; i < Punktzahl(kurve); ++i) {
        const KurvenPunkt& p = Punkt(kurve, i);
        if (p.zeitbasis != zeitbasis) {
            try {
                sgZeitbasismarken.reserve(sgZeitbasismarken.size() + 2);
            } catch (const std::bad_alloc&) {
                Speichermangel();
                return;  // the markers drawn so far stay
            }
            sgZeitbasismarken.push_back(ui::PlotLine(gKurvenpanel, KURVENPNL_GRAPH, t, 0.0, t,
                                                     kYMax, kFarbeZeitbasismarke));
            sgZeitbasismarken.push_back(name(t, p.zeitbasis));
            zeitbasis = p.zeitbasis;
        }
        t += GeradenDauer(p);
    }
}

void YAchseSkalieren(int k) {
    // The clamped index is used only for the Y zoom arrays.
    const std::size_t i = static_cast<std::size_t>(std::clamp(k, 0, kKurven - 1));
    AchseBeschriften(gKurvenpanel, KURVENPNL_GRAPH, ui::Axis::Y, KonfigSeite::Ausgang, k);
    const std::string einheit = KonfigEinheit(gKonfig, KonfigSeite::Ausgang, k);
    ui::SetCtrlAttribute(gKurvenpanel, KURVENPNL_RUHEZUSTAND, ui::attr::kLabelText,
                         "Ruhezustand [" + einheit + "]");
    ui::SetCtrlVal(gKurvenpanel, KURVENPNL_RUHEZUSTAND,
                   YPhysikalischAusYDigital(sgak, sgRuhezustand[static_cast<std::size_t>(sgak)]));
    (void)ui::SetAxisRange(gKurvenpanel, KURVENPNL_GRAPH, ui::kAxisUnchanged, 0.0, 0.0,
                           ui::kAxisManual, sgYZoomMin[i], sgYZoomMax[i]);
    YZoomFelderZeigen(gKurvenpanel, KURVENPNL_YZOOMMIN, KURVENPNL_YZOOMMAX,
                      YPhysikalischAusYDigital, k, sgYZoomMin[i], sgYZoomMax[i]);
    (void)DitherpanelYAchseSkalieren();
}

void SpeicherbedarfAnzeigen() {
    // The mode control holds the number of curves counted; the clamp keeps the loop within
    // 0..kKurven.
    int n = 4;
    ui::GetCtrlVal(gKurvenpanel, KURVENPNL_MODUS, &n);
    int bytes = kSpeicherKopf;
    for (int k = 0; k < std::clamp(n, 0, kKurven); ++k) {
        bytes += KurveSpeicherbedarf(k);
    }
    // 96 header bytes plus one curve of 3000 bytes: 3096 / 32768 = 9.45 %.
    const double prozent = 100.0 * bytes / kSpeicherGesamt;
    // The added 0.05 lifts the value by half of one decimal place before it is shown.
    ui::SetCtrlVal(gKurvenpanel, KURVENPNL_SPEICHERBEDARF, prozent + 0.05);
    // Red once the curves need more than the total.
    ui::SetCtrlAttribute(gKurvenpanel, KURVENPNL_SPEICHERBEDARF, ui::attr::kTextBgColor,
                         prozent > 100.0 ? ui::color::kRed : ui::color::kGray);
}

void ScrollbarAktualisieren() {
    ScrollbarAbgleichen(gKurvenpanel, KURVENPNL_SCROLLBAR, Sichtbereich(), KurvenGesamtdauer(sgak),
                        &sgScrollbarStand);
}

void XAchseScrollen(int position) {
    // The position is turned into a new range start by the shared helper, which also updates
    // sgScrollbarStand.
    SichtbereichSetzen(
        AnsichtGescrollt(Sichtbereich(), position, KurvenGesamtdauer(sgak), &sgScrollbarStand));
}

void GanzeKurveZeigen() {
    SichtbereichSetzen(GanzeAnsicht(KurvenGesamtdauer(sgak)));
}

void KurvenAnsichtZuruecksetzen() {
    // Only forgets ids and state; no plot on the panel is deleted.
    sgMarkierung = {};
    sgMarkierungsplots = {};
    util::SeamVector<int>().swap(sgZeitbasismarken);
    sgScrollbarStand = {};
}
