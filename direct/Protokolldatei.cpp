/*
 * Holds one log file open across ticks in a file-scope util::LogFile. ProtokolldateiOeffnen reads
 * the save switch and asks for a path. It then closes any earlier log, opens the new file and
 * writes the block header. ProtokollzeileSchreiben appends one data line per call while the log is
 * open. A failed header or data line closes the log and returns its code; a failed free text
 * leaves it open.
 */
#include "direct/Protokolldatei.h"

#include <string>

#include "direct/DirektPanel.h"
#include "direct/Messprotokoll.h"
#include "dmv7rsteuerung_direkt.h"
#include "frame/KonfigDaten.h"
#include "frame/Steuerung.h"
#include "platform/ui/ui.h"
#include "platform/util/textfile.h"
#include "platform/util/util.h"

namespace {

// The module's only state; open means an acquisition is being logged.
util::LogFile sgProtokolldatei;

constexpr int kDialogFehler = -317305;
constexpr int kOeffnenFehler = -308306;
constexpr int kStartFehler = -301307;
constexpr int kEingangszeileFehler = -301308;
constexpr int kAusgangszeileFehler = -301309;
constexpr int kSpaltenzeileFehler = -301310;
constexpr int kTextFehler = -301314;

void LedSetzen(int an) {
    // Skipped while gDirektpanel is not above 0, so closing also works without a loaded window.
    if (gDirektpanel > 0) {
        ui::SetCtrlVal(gDirektpanel, DIREKTPNL_DATEISPEICHERNLED, an);
    }
}

// One header line; a failure closes the log with the line's code.
[[nodiscard]] int Kopfzeile(std::string_view text, int fehler) {
    if (!sgProtokolldatei.Append(text).ok()) {
        ProtokolldateiSchliessen();
        return fehler;
    }
    return 0;
}

[[nodiscard]] int KopfSchreiben() {
    // The header goes in order: the start text, four input ranges, four output ranges, then the
    // column line. The first line that fails ends it with its code.
    if (int r = Kopfzeile(kProtokollStart, kStartFehler)) {
        return r;
    }
    for (const auto& [seite, fehler] : {std::pair{KonfigSeite::Eingang, kEingangszeileFehler},
                                        std::pair{KonfigSeite::Ausgang, kAusgangszeileFehler}}) {
        for (int n = 0; n < kKonfigKanaele; ++n) {
            if (int r = Kopfzeile(ProtokollBereichszeile(gKonfig, seite, n), fehler)) {
                return r;
            }
        }
    }
    return Kopfzeile(ProtokollSpaltenzeile(gKonfig), kSpaltenzeileFehler);
}

}  // namespace

int ProtokolldateiOeffnen() {
    int speichern = 0;
    ui::GetCtrlVal(gDirektpanel, DIREKTPNL_DATEISPEICHERN, &speichern);
    if (speichern == 0) {
        return ProtokolldateiSchliessen();
    }
    std::string pfad;
    const int wahl = ui::FileSelectPopup("", "*.txt", "", "Datei zum Speichern/Erweitern",
                                         ui::FileButton::kOk, 1, 0, 1, 1, &pfad);
    // A failed dialog returns before closing, so a log that is already open stays open.
    if (wahl < 0) {
        return kDialogFehler;
    }
    // Closed before the new file opens, and also on cancel (wahl 0), which ends logging with 0.
    ProtokolldateiSchliessen();
    if (wahl == 0) {
        return 0;
    }
    // The old log is already closed, so a failed open leaves no log and the LED off.
    if (sgProtokolldatei.Open(pfad) != util::WriteStatus::kOk) {
        return kOeffnenFehler;
    }
    // KopfSchreiben has already closed the file on failure, so the LED is never lit.
    if (int r = KopfSchreiben()) {
        return r;
    }
    LedSetzen(1);
    return 0;
}

int ProtokolldateiSchliessen() {
    sgProtokolldatei.Close();
    LedSetzen(0);
    return 0;
}

int ProtokollzeileSchreiben() {
    if (!sgProtokolldatei.IsOpen()) {
        return 0;
    }
    // Date and time of one day: a midnight between the two readings shows as a
    // changed date, and both are read again.
    std::string datum, zeit;
    for (;;) {
        datum = util::DateStr();
        zeit = util::TimeStr();
        if (util::DateStr() == datum) {
            break;
        }
    }
    const ProtokollDatenzeile zeile =
        ProtokollDatenzeileBauen(gKonfig, datum, zeit, DirektMesswerte());
    const util::WriteResult r = sgProtokolldatei.Append(zeile.text);
    if (!r.ok()) {
        ProtokolldateiSchliessen();
        // bytesWritten picks the time, input or output code of the field where the write stopped.
        return ProtokollzeileFehlercode(zeile, r.bytesWritten);
    }
    return 0;
}

int ProtokollTextSchreiben(std::string_view text) {
    if (!sgProtokolldatei.IsOpen()) {
        return 0;
    }
    // Unlike the header and data lines, a failed text keeps the log open.
    return sgProtokolldatei.Append(text).ok() ? 0 : kTextFehler;
}

bool ProtokolldateiOffen() {
    return sgProtokolldatei.IsOpen();
}

void ProtokolldateiZuruecksetzen() {
    sgProtokolldatei.Close();
}
