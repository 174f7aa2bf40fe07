#include "curves/KurvenPanel_Dither.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "curves/DitherRechnung.h"
#include "curves/KurvenHilfetexte.h"
#include "curves/KurvenpanelZugriff.h"
#include "dmv7rsteuerung_kurven.h"
#include "frame/Direkthilfe.h"
#include "frame/KonfigDaten.h"
#include "frame/Steuerung.h"
#include "platform/ui/graph_api.h"
#include "platform/ui/ui.h"

namespace {

constexpr int kFarbeDither = 0xFF0000;

DitherDaten Nullsatz() {
    DitherDaten d;
    d.form = 0;
    d.frequenz = 0.0;
    d.amplitude = 0;
    d.ditherAktiv = 0;
    d.schritte = 0;
    d.teiler = 0;
    d.tabelle.fill(0);
    return d;
}

// What the pop-up computed and OK commits; all zero at program start.
DitherDaten sgDitherArbeit = Nullsatz();
// The amplitude of the last computation, digital.
int sgAmplitudeDigital = 100;

DitherDaten& Dither() {
    DitherDaten* d = nullptr;
    (void)Kurvenpanel_GetDitherStructPointer(&d);
    return *d;
}

// An amplitude is a difference of output values: converted with the image of zero taken
// off, so that an offset in the channel's scaling does not enter it.
double AmplitudePhysikalisch(int k, double digital) {
    return Kurvenpanel_YPhysikalischAusYDigital(k, digital) -
           Kurvenpanel_YPhysikalischAusYDigital(k, 0.0);
}

double AmplitudeDigital(int k, double physikalisch) {
    return Kurvenpanel_YDigitalAusYPhysikalisch(k, physikalisch) -
           Kurvenpanel_YDigitalAusYPhysikalisch(k, 0.0);
}

// In direct-help mode the button and the switch show their text on every event they
// get, apart from their discard when the window goes.
bool HilfeStattDither(int event, const char* text) {
    if (gHilfeAktiv == 0) {
        return false;
    }
    if (event != ui::event::kDiscard) {
        Hilfetext(text);
    }
    return true;
}

}  // namespace

int Ditherbutton_Callback(int, int, int event, void*, std::intptr_t, std::intptr_t) {
    if (HilfeStattDither(event, kHilfeDitherknopf) || event != ui::event::kCommit) {
        return 0;
    }
    (void)DitherpanelWerteLaden();
    ui::InstallPopup(Kurvenpanel_Ditherpanelhandle());
    return 0;
}

int Ditheraktiv_Callback(int, int control, int event, void*, std::intptr_t, std::intptr_t) {
    if (HilfeStattDither(event, kHilfeDitheraktiv) || event != ui::event::kCommit) {
        return 0;
    }
    int an = 0;
    ui::GetCtrlVal(gKurvenpanel, control, &an);
    Kurvenpanel_SetDitherAktiv(an);
    return 0;
}

int Ditherpanel_Callback(int, int control, int event, void*, std::intptr_t, std::intptr_t) {
    if (event == ui::event::kClose && control == 0) {
        ui::RemovePopup(0);
    }
    return 0;
}

int Dither_Callback(int, int control, int event, void*, std::intptr_t, std::intptr_t) {
    if (event != ui::event::kCommit) {
        return 0;
    }
    switch (control) {
        case DITHERPNL_FORM:
        case DITHERPNL_AMPLITUDESOLL:
        case DITHERPNL_FREQUENZSOLL:
            (void)DitherBerechnen();
            break;
        case DITHERPNL_OK:
            (void)DitherUebernehmen();
            ui::RemovePopup(0);
            break;
        case DITHERPNL_ABBRUCH:
            ui::RemovePopup(0);
            break;
        default:
            break;
    }
    return 0;
}

int DitherpanelWerteLaden() {
    const int p = Kurvenpanel_Ditherpanelhandle();
    const int k = Kurvenpanel_GetSgak();
    const DitherDaten& d = Dither();
    ui::SetCtrlAttribute(p, DITHERPNL_GRAPH, ui::kAttrGraphYFixedPrecision, 1);
    ui::SetCtrlAttribute(p, DITHERPNL_GRAPH, ui::kAttrGraphYPrecision, 2);
    // The ring holds the seven forms only; any other counts as the square.
    ui::SetCtrlVal(p, DITHERPNL_FORM, d.form >= 0 && d.form < kDitherFormen ? d.form : 0);
    ui::SetCtrlVal(p, DITHERPNL_FREQUENZSOLL, d.frequenz);
    ui::SetCtrlVal(p, DITHERPNL_AMPLITUDESOLL, AmplitudePhysikalisch(k, d.amplitude));
    return DitherBerechnen();
}

int DitherBerechnen() {
    const int p = Kurvenpanel_Ditherpanelhandle();
    const int k = Kurvenpanel_GetSgak();
    int form = 0;
    double frequenz = 0.0, amplitude = 0.0;
    ui::GetCtrlVal(p, DITHERPNL_FORM, &form);
    ui::GetCtrlVal(p, DITHERPNL_FREQUENZSOLL, &frequenz);
    ui::GetCtrlVal(p, DITHERPNL_AMPLITUDESOLL, &amplitude);
    const Ditherergebnis e = DitherRechnen(form, frequenz, AmplitudeDigital(k, amplitude),
                                           Kurvenpanel_GetSgKurvenanzahl());

    sgAmplitudeDigital = e.amplitude;
    // The field shows the amplitude the box gets.
    ui::SetCtrlVal(p, DITHERPNL_AMPLITUDESOLL, AmplitudePhysikalisch(k, e.amplitude));
    ui::SetCtrlVal(p, DITHERPNL_FREQUENZIST, e.frequenzIst);

    ui::DeleteGraphPlot(p, DITHERPNL_GRAPH, ui::kAllPlots, ui::kDrawImmediate);
    std::array<double, kDitherTabelleMax> werte{};
    for (int j = 0; j < e.schritte; ++j) {
        werte[static_cast<std::size_t>(j)] =
            AmplitudePhysikalisch(k, e.tabelle[static_cast<std::size_t>(j)]);
    }
    (void)DitherZeichnen(p, DITHERPNL_GRAPH, werte.data(), e.schritte);

    // The entries past N keep what an earlier computation left.
    DitherErgebnisEintragen(e, sgDitherArbeit);
    return 0;
}

int DitherZeichnen(int panel, int graph, const double* werte, int n) {
    // The graph shows the one period over its whole width and the steps with room
    // above and below; a dither of a few millivolts would else be a line on the axis.
    double spitze = 0.0;
    for (int j = 0; j < n; ++j) {
        spitze = std::max(spitze, std::abs(werte[j]));
    }
    const double rand = spitze > 0.0 && std::isfinite(spitze) ? 1.2 * spitze : 1.0;
    (void)ui::SetAxisRange(panel, graph, ui::kAxisManual, 0.0, std::max(n, 1), ui::kAxisManual,
                           -rand, rand);
    for (int j = 0; j < n; ++j) {
        const double v = werte[j];
        const double naechster = werte[j + 1 < n ? j + 1 : 0];
        (void)ui::PlotLine(panel, graph, j, v, j + 1, v, kFarbeDither);
        (void)ui::PlotLine(panel, graph, j + 1, v, j + 1, naechster, kFarbeDither);
    }
    return 0;
}

int DitherUebernehmen() {
    Dither() = sgDitherArbeit;
    return 0;
}

int DitherNeuBerechnen() {
    // Not through the pop-up's amplitude field: its unit would round the amplitude, and
    // a scaling without gain would make it 0.
    DitherDaten& d = Dither();
    const Ditherergebnis e = DitherFuerModus(d, Kurvenpanel_GetSgKurvenanzahl());
    DitherErgebnisEintragen(e, d);
    sgDitherArbeit = d;
    sgAmplitudeDigital = e.amplitude;
    return 0;
}

int DitherpanelYAchseSkalieren() {
    const int p = Kurvenpanel_Ditherpanelhandle();
    if (p <= 0) {
        return 0;  // scaled before the pop-up was loaded
    }
    const int k = Kurvenpanel_GetSgak();
    ui::SetCtrlAttribute(p, DITHERPNL_AMPLITUDESOLL, ui::attr::kLabelText,
                         "Amplitude +/- [" + KonfigEinheit(gKonfig, KonfigSeite::Ausgang, k) + "]");
    ui::SetCtrlVal(p, DITHERPNL_AMPLITUDESOLL, AmplitudePhysikalisch(k, sgAmplitudeDigital));
    return 0;
}

void KurvenDitherZuruecksetzen() {
    sgDitherArbeit = Nullsatz();
    sgAmplitudeDigital = 100;
}
