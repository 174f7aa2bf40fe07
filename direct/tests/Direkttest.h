// The direct window as a user meets it: the program started with the direct module in
// a temporary folder, COM1 open to the stand-in box, the window shown, driven through
// the test driver on its virtual clock. Test code only.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "direct/DirektPanel.h"
#include "direct/Direktmodul.h"
#include "direct/Protokolldatei.h"
#include "dmv7rsteuerung_direkt.h"
#include "frame/KonfigDaten.h"
#include "tests/support/Programmtest.h"

namespace direkttest {

class Direktfenster : public dmv7test::Programmtest {
  protected:
    Direktfenster() : Programmtest({{DirektmodulAnmelden, DirektmodulZuruecksetzen}}) {}

    // Starts with COM1 open to the stand-in box (settings `ini` added) and shows the
    // direct window; the requests of the start are forgotten.
    void StartenMitBox(const std::string& ini = "");
    // Starts without an open port.
    void StartenOhnePort(const std::string& ini = "");

    // What the box reports: input n (0..3) on its 0..10 scale, its mode byte.
    void EingangSetzen(int n, double boxwert);
    void ModusSetzen(int modus);

    double Zahl(int control) const { return d_->Number(gDirektpanel, control); }
    bool Gedimmt(int control) const { return d_->Dimmed(gDirektpanel, control); }
    std::vector<std::string> Anfragen() { return Box().Requests(); }
    void AnfragenLeeren() { Box().ClearRequests(); }
    // The requests that read input n + 1 ("#1V2R\r" for n = 1).
    int Lesungen(int n);

    // Switches the log on and answers its dialog with the file (result 1 or 2 as the
    // file exists), or with `dialog` when it is 0 or negative.
    void ProtokollWaehlen(const std::string& pfad, int dialog = 1);
    // The toggle pressed as the user presses it.
    void AbfragenKlicken() { Klick(gDirektpanel, DIREKTPNL_ABFRAGEN); }
    bool ErfasstGerade() const;
    // Idle: timer off, toggle off, log closed and its LED off, log switch undimmed.
    void ErwarteLeerlauf() const;
    // The direct window's error display.
    void ErwarteDirektFehler(int code) const;

    // The latest point of the strip chart, one value per trace; empty without points.
    std::vector<double> LetzterPunkt() const;
    std::size_t Punkte() const;
    int TraceSichtbar(int trace) const;

    std::string Pfad(const std::string& name) const { return (verzeichnis_ / name).string(); }
    // The lines of a log (each without its CR LF; a last line without one is left
    // out), and the tab-separated fields of a line.
    static std::vector<std::string> Zeilen(const std::string& bytes);
    static std::vector<std::string> Felder(const std::string& zeile);
    // The fields of the log's last line.
    std::vector<std::string> LetzteZeile(const std::string& pfad) const;
};

}  // namespace direkttest
