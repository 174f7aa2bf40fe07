/*
 * Gives the direct-window fixture its actions and checks: it starts the program with COM1 open to
 * the box or with no port, sets the box's inputs and mode, and counts its read requests. It
 * switches the log on and answers the file dialog, reads the panel's controls and the strip chart,
 * and parses log bytes. Only StartenMitBox clears the recorded requests, so Lesungen afterwards
 * counts only requests made after the start. Zeilen and Felder turn log bytes into lines and tab
 * fields, and LetzteZeile chains them on a file.
 */
#include "direct/tests/Direkttest.h"

#include <filesystem>

#include "frame/ComPanel.h"
#include "frame/Steuerung.h"
#include "platform/ui/graph_api.h"

namespace direkttest {

void Direktfenster::StartenMitBox(const std::string& ini) {
    Box();
    SchreibeIni("[com]\nport = 1\nlport = 1\n" + ini);
    ASSERT_EQ(Starten(), 0);
    ASSERT_EQ(OffenerComPort(), 1);
    ASSERT_GT(gDirektpanel, 0);
    ui::DisplayPanel(gMainpanel);
    ZeigeChildpanel(gDirektpanel);
    AnfragenLeeren();
}

void Direktfenster::StartenOhnePort(const std::string& ini) {
    SchreibeIni("[com]\nport = -1\n" + ini);
    ASSERT_EQ(Starten(), 0);
    ASSERT_EQ(OffenerComPort(), -1);
    ui::DisplayPanel(gMainpanel);
    ZeigeChildpanel(gDirektpanel);
}

void Direktfenster::EingangSetzen(int n, double boxwert) {
    Box().WithBox('1', [&](sim::BoxState& b) { b.inputs[n] = boxwert; });
}

void Direktfenster::ModusSetzen(int modus) {
    Box().WithBox('1', [&](sim::BoxState& b) { b.mode = modus; });
}

int Direktfenster::Lesungen(int n) {
    // Only exact matches count; for n = 0 the request must be "#1V1R\r".
    const std::string frage = "#1V" + std::to_string(n + 1) + "R\r";
    int zahl = 0;
    for (const std::string& a : Anfragen()) {
        zahl += a == frage ? 1 : 0;
    }
    return zahl;
}

void Direktfenster::ProtokollWaehlen(const std::string& pfad, int dialog) {
    // The switch is clicked only when it reads 0, so a log already switched on is not toggled off.
    if (IntWert(gDirektpanel, DIREKTPNL_DATEISPEICHERN) == 0) {
        Klick(gDirektpanel, DIREKTPNL_DATEISPEICHERN);
    }
    // A positive answer becomes 1 if the file exists and 2 otherwise; 0 or a negative value
    // reaches the dialog unchanged.
    if (dialog > 0) {
        dialog = std::filesystem::exists(pfad) ? 1 : 2;
    }
    d_->AnswerFileSelect("Datei zum Speichern/Erweitern", pfad, dialog);
}

bool Direktfenster::ErfasstGerade() const {
    return Attribut(gDirektpanel, DIREKTPNL_TIMER, ui::attr::kEnabled) == 1 &&
           IntWert(gDirektpanel, DIREKTPNL_ABFRAGEN) == 1;
}

void Direktfenster::ErwarteLeerlauf() const {
    EXPECT_EQ(Attribut(gDirektpanel, DIREKTPNL_TIMER, ui::attr::kEnabled), 0);
    EXPECT_EQ(IntWert(gDirektpanel, DIREKTPNL_ABFRAGEN), 0);
    EXPECT_EQ(IntWert(gDirektpanel, DIREKTPNL_DATEISPEICHERNLED), 0);
    EXPECT_FALSE(Gedimmt(DIREKTPNL_DATEISPEICHERN));
    EXPECT_FALSE(ProtokolldateiOffen());
}

void Direktfenster::ErwarteDirektFehler(int code) const {
    EXPECT_EQ(IntWert(gDirektpanel, DIREKTPNL_FEHLERLED), code != 0 ? 1 : 0);
    EXPECT_EQ(IntWert(gDirektpanel, DIREKTPNL_FEHLERNR), -code);
}

std::vector<double> Direktfenster::LetzterPunkt() const {
    const ui::StripChartModel* s = d_->Graph(gDirektpanel, DIREKTPNL_STRIPCHART)->strip();
    std::vector<double> punkt;
    // With no points the result stays empty; otherwise each trace gives its value at index size()
    // - 1.
    if (s->size() > 0) {
        for (int t = 0; t < s->traceCount(); ++t) {
            punkt.push_back(s->Value(s->size() - 1, t));
        }
    }
    return punkt;
}

std::size_t Direktfenster::Punkte() const {
    return d_->Graph(gDirektpanel, DIREKTPNL_STRIPCHART)->strip()->totalPoints();
}

int Direktfenster::TraceSichtbar(int trace) const {
    int sichtbar = -1;
    ui::GetTraceAttribute(gDirektpanel, DIREKTPNL_STRIPCHART, trace, ui::kAttrTraceVisible,
                          &sichtbar);
    return sichtbar;
}

std::vector<std::string> Direktfenster::Zeilen(const std::string& bytes) {
    std::vector<std::string> zeilen;
    // Each pass takes the text up to the next CR LF and resumes two bytes later, so "a\r\nb\r\nc"
    // yields {"a", "b"}.
    for (std::size_t a = 0, e; (e = bytes.find("\r\n", a)) != std::string::npos; a = e + 2) {
        zeilen.push_back(bytes.substr(a, e - a));
    }
    return zeilen;
}

std::vector<std::string> Direktfenster::Felder(const std::string& zeile) {
    // Starting with one empty field makes n tabs give n + 1 fields: "" yields {""} and "x\t"
    // yields {"x", ""}.
    std::vector<std::string> felder(1);
    for (char c : zeile) {
        if (c == '\t') {
            felder.emplace_back();
        } else {
            felder.back() += c;
        }
    }
    return felder;
}

std::vector<std::string> Direktfenster::LetzteZeile(const std::string& pfad) const {
    const std::vector<std::string> zeilen = Zeilen(LiesDatei(pfad));
    // An empty file, or one with no CR LF, yields no fields.
    return zeilen.empty() ? std::vector<std::string>{} : Felder(zeilen.back());
}

}  // namespace direkttest
