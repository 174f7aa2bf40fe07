/*
 * Holds the channel state of the direct window and moves values between the box, that state and
 * the controls. The state is the input percentages last read, the output percentages last accepted
 * by the box, the input extremes in volts, a pending reset flag and the mode of input 4. A read
 * converts box value to volts and from volts to physical units and percent. A write converts
 * physical units to volts and volts to a box value, and stores the percentage only once the box
 * accepted it. DatenerfassungStarten reads the mode of input 4 before enabling the timer whose
 * ticks read the inputs. The Skalieren functions redraw the controls from the stored values with
 * the current configuration.
 */
#include "direct/DirektPanel.h"

#include <array>
#include <string>

#include "device/QELPWL4.h"
#include "direct/DirektEinstellungen.h"
#include "direct/DirektPanelIntern.h"
#include "direct/DirektUmrechnung.h"
#include "direct/Protokolldatei.h"
#include "dmv7rsteuerung_direkt.h"
#include "frame/ComPanel.h"
#include "frame/Fehleranzeige.h"
#include "frame/Fehlerpopup.h"
#include "frame/Geraetezugriff.h"
#include "frame/KonfigDaten.h"
#include "frame/Steuerung.h"
#include "platform/ui/graph_api.h"
#include "platform/ui/ui.h"

namespace {

constexpr auto kEin = KonfigSeite::Eingang;
constexpr auto kAus = KonfigSeite::Ausgang;

// Per channel: input percent from the last read and output percent from the last accepted write.
// The strip chart plots the inputs, and DirektMesswerte hands out both.
std::array<double, kKanaele> sgEingangProzent{};
std::array<double, kKanaele> sgAusgangProzent{};
// Extremes in volts since the last reset, and whether a reading has set each.
std::array<double, kKanaele> sgEingangMin{};
std::array<double, kKanaele> sgEingangMax{};
std::array<bool, kKanaele> sgMinGesetzt{};
std::array<bool, kKanaele> sgMaxGesetzt{};
// Starts at 1, so the first reading initialises the extremes.
char sgMinMaxZuruecksetzen = 1;
// 0 while input 4 is the start/stop input; set by DatenerfassungStarten from the box mode.
char sgEingang4Analog = 0;

// Codes returned, and mostly shown, when OffenerComPort reports no open port.
constexpr int kLesenOhnePort = -122301;
constexpr int kSchreibenOhnePort = -122303;
constexpr int kModusOhnePort = -122315;

// Channel names passed to the box calls, indexed by channel.
constexpr const char* kEingaenge[kKanaele] = {"e1", "e2", "e3", "e4"};
constexpr const char* kAusgaenge[kKanaele] = {"a1", "a2", "a3", "a4"};
constexpr int kEingang4 = 3;
// Mode bit that, when set, makes input 4 the start/stop input, so it is not read as analog.
constexpr int kModusStartStopp = 0x01;

// Range and decimals of a display or knob; a range with a non-finite end leaves the
// control's range as it was.
void BereichSetzen(int control, KonfigSeite seite, int kanal) {
    // AnzeigebereichVon gives nothing for a non-finite range, so only the precision is set then.
    if (const auto b = AnzeigebereichVon(seite, kanal)) {
        ui::SetCtrlAttribute(gDirektpanel, control, ui::attr::kMinValue, b->min);
        ui::SetCtrlAttribute(gDirektpanel, control, ui::attr::kMaxValue, b->max);
    }
    ui::SetCtrlAttribute(gDirektpanel, control, ui::attr::kPrecision,
                         KanalNachkommastellen(gKonfig, seite, kanal));
}

// Sends physical value `wert` to output `kanal`; its percentage is taken only when the
// box took the value.
[[nodiscard]] int AusgangSenden(int port, int kanal, double wert) {
    // The physical value is converted to volts and then to the box value.
    const double boxwert = AusgangBoxwertAusSpannung(AusgangSpannungAusPhysikalisch(wert, kanal));
    GeraeteZugriff zugriff;
    const int r = QELPWL4_AusgangSchreiben(port, ComAdresse(), kAusgaenge[kanal], boxwert);
    // On failure the stored percentage keeps the last accepted value, so
    // AusgangsreglerZeigtGesendetenWert can put the knob back.
    if (r != 0) {
        ComFehlerSetzen(r);
        return r;
    }
    // The box value is 0.1 of the percentage.
    sgAusgangProzent[kanal] = boxwert * (100.0 / kBoxwertMax);
    return 0;
}

double Knopfwert(int kanal) {
    double wert = 0.0;
    // Read anew at each call, so it sees a clamp made just before.
    ui::GetCtrlVal(gDirektpanel, kAusgangKnopf[kanal], &wert);
    return wert;
}

void Eingang4Dimmen(int dimmen) {
    // Dims or undims every control of input 4 together.
    for (int c : {DIREKTPNL_PLOT4, DIREKTPNL_MIN4, DIREKTPNL_MAX4, DIREKTPNL_EINGANG4}) {
        ui::SetCtrlAttribute(gDirektpanel, c, ui::attr::kDimmed, dimmen);
    }
}

void StreifenPunkt() {
    // Plots one point carrying all four input percentages.
    ui::PlotStripChart(gDirektpanel, DIREKTPNL_STRIPCHART, sgEingangProzent.data(), kKanaele);
}

}  // namespace

int DirektpanelInit() {
    // The X zoom starts at half the plot width in points; for example, a width of 600 gives 300
    // points, and DIREKTPNL_ZOOMX shows the same number.
    sgEingangProzent.fill(0.0);
    sgAusgangProzent.fill(0.0);
    int breite = 0;
    ui::GetCtrlAttribute(gDirektpanel, DIREKTPNL_STRIPCHART, ui::attr::kPlotAreaWidth, &breite);
    ui::SetCtrlAttribute(gDirektpanel, DIREKTPNL_STRIPCHART, ui::attr::kPointsPerScreen,
                         breite / 2);
    ui::SetCtrlVal(gDirektpanel, DIREKTPNL_ZOOMX, breite / 2);
    DirektElementeSkalieren();
    return 0;
}

void DirektpanelClear() {
    ProtokolldateiSchliessen();
}

void Direktpanel_SkaliereElemente() {
    DirektElementeSkalieren();
}

// Always 0: nothing in this window counts as unsaved.
int AbbruchWeilDirektpanelNichtGespeichert() {
    return 0;
}

int ReadIniDirektpanel(ini::IniText ini) {
    const DirektEinstellungen e = DirektEinstellungenLesen(ini);
    for (int n = 0; n < kKanaele; ++n) {
        if (e.kurve[n]) {
            // The value is already 0 or 1, because DirektEinstellungenLesen normalises it.
            ui::SetCtrlVal(gDirektpanel, kPlotBox[n], *e.kurve[n]);
            // A trace hidden before stays hidden: 1 only ticks the box.
            if (*e.kurve[n] == 0) {
                ui::SetTraceAttribute(gDirektpanel, DIREKTPNL_STRIPCHART, n + 1,
                                      ui::kAttrTraceVisible, 0);
            }
        }
        if (e.grenze[n]) {
            ui::SetCtrlVal(gDirektpanel, kGrenzfeld[n], *e.grenze[n]);
        }
    }
    return 0;
}

// Every key is written, taken from the controls as they stand.
int WriteIniDirektpanel(ini::IniText ini) {
    DirektEinstellungen e;
    for (int n = 0; n < kKanaele; ++n) {
        int kurve = 0;
        double grenze = 0.0;
        ui::GetCtrlVal(gDirektpanel, kPlotBox[n], &kurve);
        ui::GetCtrlVal(gDirektpanel, kGrenzfeld[n], &grenze);
        e.kurve[n] = kurve;
        e.grenze[n] = grenze;
    }
    DirektEinstellungenSchreiben(ini, e);
    return 0;
}

// Meters get their unit label, the min and max fields do not, and then the knobs and limit fields
// are redone.
void DirektElementeSkalieren() {
    for (int n = 0; n < kKanaele; ++n) {
        EingangsanzeigeSkalieren(n, kEingangMeter[n], 1);
    }
    for (int n = 0; n < kKanaele; ++n) {
        EingangsanzeigeSkalieren(n, kMinFeld[n], 0);
    }
    for (int n = 0; n < kKanaele; ++n) {
        EingangsanzeigeSkalieren(n, kMaxFeld[n], 0);
    }
    for (int n = 0; n < kKanaele; ++n) {
        AusgangsreglerSkalieren(n, kAusgangKnopf[n], kGrenzfeld[n]);
    }
}

void EingangsanzeigeSkalieren(int kanal, int control, int mitLabel) {
    BereichSetzen(control, kEin, kanal);
    // An extremes field shows its extreme, held in volts, in today's units; the last
    // reading only while no reading has set it.
    double wert = ProzentZuPhysik(gKonfig, kEin, kanal, sgEingangProzent[kanal]);
    if (control == kMinFeld[kanal] && sgMinGesetzt[kanal]) {
        wert = EingangPhysikalischAusSpannung(sgEingangMin[kanal], kanal);
    } else if (control == kMaxFeld[kanal] && sgMaxGesetzt[kanal]) {
        wert = EingangPhysikalischAusSpannung(sgEingangMax[kanal], kanal);
    }
    ui::SetCtrlVal(gDirektpanel, control, wert);
    if (mitLabel != 0) {
        ui::SetCtrlAttribute(gDirektpanel, control, ui::attr::kLabelText,
                             KonfigEinheit(gKonfig, kEin, kanal));
    }
}

void AusgangsreglerSkalieren(int kanal, int knopf, int grenze) {
    BereichSetzen(knopf, kAus, kanal);
    // The knob is redrawn from the last accepted percentage, so a position that was never sent is
    // dropped.
    AusgangsreglerZeigtGesendetenWert(kanal);
    // The limit field gets the output precision but no range.
    ui::SetCtrlAttribute(gDirektpanel, grenze, ui::attr::kPrecision,
                         KanalNachkommastellen(gKonfig, kAus, kanal));
    ui::SetCtrlAttribute(gDirektpanel, knopf, ui::attr::kLabelText,
                         KonfigEinheit(gKonfig, kAus, kanal));
}

int DirektEingangLesen(int kanal) {
    const int port = OffenerComPort();
    // -1 means no port is open.
    if (port == -1) {
        ComFehlerSetzen(kLesenOhnePort);
        return kLesenOhnePort;
    }
    // The start/stop input is not read; its place in the chart stays at 0.
    if (kanal == kEingang4 && sgEingang4Analog == 0) {
        // The chart point is plotted when channel 4 is reached in both branches, so each tick adds
        // one point after the first three reads.
        StreifenPunkt();
        sgEingangProzent[kEingang4] = 0.0;
        return 0;
    }
    double boxwert = 0.0;
    {
        // This access object covers only the box call.
        GeraeteZugriff zugriff;
        const int r = QELPWL4_EingangLesen(port, ComAdresse(), kEingaenge[kanal], &boxwert);
        if (r != 0) {
            ComFehlerSetzen(r);
            return r;
        }
    }
    const double volt = EingangSpannungAusBoxwert(boxwert);
    const double physik = EingangPhysikalischAusSpannung(volt, kanal);
    ui::SetCtrlVal(gDirektpanel, kEingangMeter[kanal], physik);
    sgEingangProzent[kanal] = EingangProzentAusSpannung(volt);
    // Plotting after channel 4 puts all four fresh values into the same point.
    if (kanal == kEingang4) {
        StreifenPunkt();
    }
    // The reset runs on the first read after a request and covers all channels. Min starts at
    // vinmax and max at 0; for example, with vinmax 10, a first reading of 2.5 V sets both. A
    // reading of exactly 0 V leaves max unset.
    if (sgMinMaxZuruecksetzen != 0) {
        sgEingangMin.fill(gKonfig.vinmax);
        sgEingangMax.fill(0.0);
        sgMinGesetzt.fill(false);
        sgMaxGesetzt.fill(false);
        sgMinMaxZuruecksetzen = 0;
    }
    // Comparisons are made in volts; the field shows the physical value of this reading.
    if (volt > sgEingangMax[kanal]) {
        sgEingangMax[kanal] = volt;
        sgMaxGesetzt[kanal] = true;
        ui::SetCtrlVal(gDirektpanel, kMaxFeld[kanal], physik);
    }
    if (volt < sgEingangMin[kanal]) {
        sgEingangMin[kanal] = volt;
        sgMinGesetzt[kanal] = true;
        ui::SetCtrlVal(gDirektpanel, kMinFeld[kanal], physik);
    }
    return 0;
}

int DirektAusgangSchreiben(int kanal) {
    const int port = OffenerComPort();
    if (port == -1) {
        ComFehlerSetzen(kSchreibenOhnePort);
        return kSchreibenOhnePort;
    }
    double grenze = 0.0;
    ui::GetCtrlVal(gDirektpanel, kGrenzfeld[kanal], &grenze);
    // Only an upper clamp: with a limit of 5 and the knob at 7, the knob is set to 5 and 5 is
    // sent.
    if (Knopfwert(kanal) > grenze) {
        ui::SetCtrlVal(gDirektpanel, kAusgangKnopf[kanal], grenze);
    }
    // What the knob holds now: the layer keeps a value within the knob's range.
    return AusgangSenden(port, kanal, Knopfwert(kanal));
}

int DirektAusgangAufNull(int kanal) {
    const int port = OffenerComPort();
    if (port == -1) {
        ComFehlerSetzen(kSchreibenOhnePort);
        return kSchreibenOhnePort;
    }
    // The knob is set to the channel's zero value, then read back and sent.
    ui::SetCtrlVal(gDirektpanel, kAusgangKnopf[kanal], AusgangNullwert(kanal));
    return AusgangSenden(port, kanal, Knopfwert(kanal));
}

int Eingang4AnalogLesen(char* analog) {
    const int port = OffenerComPort();
    if (port == -1) {
        // No error display is set here; the caller sets it.
        return kModusOhnePort;
    }
    int modus = 0;
    GeraeteZugriff zugriff;
    const int r = QELPWL4_ModusLesen(port, ComAdresse(), &modus);
    if (r != 0) {
        return r;
    }
    *analog = (modus & kModusStartStopp) != 0 ? 0 : 1;
    return 0;
}

void DatenerfassungStarten() {
    // A failure to open the log shows a popup, but acquisition still starts.
    if (const int r = ProtokolldateiOeffnen()) {
        QEL_Fehlerpopup(r);
    }
    char analog = 0;
    if (const int r = Eingang4AnalogLesen(&analog)) {
        ComFehlerSetzen(r);
        // No acquisition without the mode: back to idle, a log just opened closed.
        DatenerfassungBeenden();
        return;
    }
    // Stored before the timer runs, so every tick reads input 4 in the right mode.
    sgEingang4Analog = analog;
    if (analog != 0) {
        Eingang4Dimmen(0);
    } else {
        // Only the box: trace 4 keeps its visibility.
        ui::SetCtrlVal(gDirektpanel, DIREKTPNL_PLOT4, 0);
        Eingang4Dimmen(1);
    }
    // The error display is cleared, the timer is enabled and the toggle set; file logging is
    // dimmed while acquisition runs.
    ComFehlerSetzen(0);
    ui::SetCtrlAttribute(gDirektpanel, DIREKTPNL_TIMER, ui::attr::kEnabled, 1);
    ui::SetCtrlVal(gDirektpanel, DIREKTPNL_ABFRAGEN, 1);
    ui::SetCtrlAttribute(gDirektpanel, DIREKTPNL_DATEISPEICHERN, ui::attr::kDimmed, 1);
}

void DatenerfassungBeenden() {
    // The log is closed, the timer stopped, the toggle cleared and file logging enabled again.
    ProtokolldateiSchliessen();
    ui::SetCtrlAttribute(gDirektpanel, DIREKTPNL_TIMER, ui::attr::kEnabled, 0);
    ui::SetCtrlVal(gDirektpanel, DIREKTPNL_ABFRAGEN, 0);
    ui::SetCtrlAttribute(gDirektpanel, DIREKTPNL_DATEISPEICHERN, ui::attr::kDimmed, 0);
}

ProtokollMesswerte DirektMesswerte() {
    // The flag is handed out as a bool, true when input 4 is analog.
    return {sgEingangProzent, sgAusgangProzent, sgEingang4Analog != 0};
}

void AusgangsreglerZeigtGesendetenWert(int kanal) {
    ui::SetCtrlVal(gDirektpanel, kAusgangKnopf[kanal],
                   ProzentZuPhysik(gKonfig, kAus, kanal, sgAusgangProzent[kanal]));
}

void MinMaxZuruecksetzenAnfordern() {
    // Acted on by the next DirektEingangLesen.
    sgMinMaxZuruecksetzen = 1;
}

void DirektPanelZuruecksetzen() {
    ProtokolldateiZuruecksetzen();
    sgEingangProzent.fill(0.0);
    sgAusgangProzent.fill(0.0);
    // The extremes are zeroed and the flag raised, so the next reading reinitialises them before
    // comparing.
    sgEingangMin.fill(0.0);
    sgEingangMax.fill(0.0);
    sgMinGesetzt.fill(false);
    sgMaxGesetzt.fill(false);
    sgMinMaxZuruecksetzen = 1;
    sgEingang4Analog = 0;
}
