/*
 * Holds the direct-help texts of the characteristic window as fixed German string literals. There
 * is one text for the main graph, one switch over KENNLPNL control ids and one over KENNLI menu
 * ids, with the ids coming from the included panel header. Each function returns a pointer to a
 * literal of static storage, so the caller never frees it. The nullptr from either default tells
 * the caller that the id has no text of its own.
 */
#include "characteristic/KennlinienHilfetexte.h"

#include "dmv7rsteuerung_kennlinie.h"

// The texts stand as the window has always shown them, spelling included.

const char* const kKennlHilfeGraph =
    "Graphische Darstellung der Kennlinie, die das DMV-7 ausgeben soll.\n"
    "Rote Linien      = intern gespeicherte Geraden. \n"
    "Blaue Linien    = digitalisierte Geraden wie sie tatsächlich ausgegeben werden.\n"
    "Hellrote Linie   = ggf. Ergänzungsstück bis zum Bereichsende\n"
    "Hellblaue Linie = digitalisiertes Ergänzungsstück";

// Maps a control id to its text. Ids not listed, the main graph among them, fall to nullptr; the
// graph's text is kKennlHilfeGraph.
const char* KennlControlHilfetext(int control) {
    switch (control) {
        case KENNLPNL_KOMMENTARVORSCHAU:
            return "Die erste Zeile des Kurvenkommentars.";
        case KENNLPNL_KOMMENTAR:
            return "Öffnet das Kommentarfeld.";
        // The X and Y displays share one text.
        case KENNLPNL_X:
        case KENNLPNL_Y:
            return "Anzeige der Punktkoordinaten.";
        // The X raster's unit is the one set for input 2, the axis the curve runs over.
        case KENNLPNL_XRASTER:
            return "Raster zum Zeichnen der Punkte in X-Richtung.\n"
                   "Die Einheit ist die im Fenster 'Konfiguration'\n"
                   "für Eingang 2 eingestellte Einheit.";
        // The Y raster's unit is the one set for output 1, the axis the curve's values lie on.
        case KENNLPNL_YRASTER:
            return "Raster zum Zeichnen der Punkte in Y-Richtung.\n"
                   "Die Einheit ist die im Fenster 'Konfiguration'\n"
                   "für Ausgang 1 eingestellte Einheit.";
        // Both zoom limits of the Y axis share one text.
        case KENNLPNL_YZOOMMAX:
        case KENNLPNL_YZOOMMIN:
            return "Skaliert die Y-Achse des Graphen.";
        // The fixed value of output 2 is entered in the unit the configuration window sets for
        // output 2.
        case KENNLPNL_BEGRENZUNG:
            return "Dem Ausgang 2 kann ein fester Wert zugewiesen werden,\n"
                   "der während der Kennlinienregelung ausgegeben wird\n"
                   "(z.B. zur Strombegrenzung). Der Wert muß in der Einheit\n"
                   "angegeben werden, die im Fenster 'Konfiguration' für\n"
                   "den Ausgang 2 eingestellt wurde.";
        // The spaces after the last line break indent the continuation under the text after the
        // "=".
        case KENNLPNL_GRAPHKLEIN:
            return "Ansicht der Kennlinie in volle Länge.\n"
                   "Roter Rahmen = Ausschnitt der in der großen\n"
                   "                           Grafik dargestellt wird.";
        // Writing to the device uses the memory slot given in the "Kurve Nr." field; reading,
        // below, uses the same field.
        case KENNLPNL_SCHREIBEN:
            return "Überträgt die Kennlinie zur DMV-7\n"
                   "in den Speicherplatz der im Feld\n"
                   "'Kurve Nr.' angegeben ist.";
        case KENNLPNL_LESEN:
            return "Ließt eine Kennlinie, aus dem im Feld 'Kurve Nr.'\n"
                   "angegebenen Speicherplatz, aus der DMV-7 aus.";
        case KENNLPNL_KURVENNR:
            return "Die Nummer des Speicherplatzes der bei den Vorgängen\n"
                   "'zu DMV-7 schreiben' und 'von DMV-7 lesen' beschrieben\n"
                   "bzw. gelesen werden soll.";
        default:
            return nullptr;
    }
}

// Maps a menu item id to its text. Items not listed fall to nullptr.
const char* KennlMenueHilfetext(int item) {
    switch (item) {
        case KENNLI_DATEI_NEU:
            return "Löscht die Kennlinie.";
        case KENNLI_DATEI_LADEN:
            return "Lädt eine Kennlinie aus einer Datei.";
        case KENNLI_DATEI_SPEICHERN:
            return "Speichert die Kennlinie in eine Datei.";
        // The line break inside the literal splits the tooltip into two lines, as in the other
        // multi-line texts.
        case KENNLI_DATEI_SPEICHERNUNTER:
            return "Speichert die Kennlinie unter einem\nneuen Dateinamen.";
        case KENNLI_DATEI_IMPORT:
            return "Importiert eine Kennlinie aus dem Textformat.";
        case KENNLI_DATEI_EXPORT:
            return "Exportiert die Kennlinie ins Textformat.";
        // Undo and redo each have their own text.
        case KENNLI_BEARBEITEN_RUECKGAENGIG:
            return "Macht den letzten Bearbeitungsschritt rückgängig.";
        case KENNLI_BEARBEITEN_WIEDERHERST:
            return "Stellt den letzten rückgängig gemachten\nBearbeitungsschritt wieder her.";
        case KENNLI_BEARBEITEN_MARKIEREN:
            return "Markieren eines Kurventeils.";
        case KENNLI_BEARBEITEN_ZEICHNEN:
            return "Zeichnet einen neuen Kurvenpunkt am Ende der bisherigen Kurve.";
        // Moving a point is limited to the span of the line before it and the line after it.
        case KENNLI_BEARBEITEN_VERSCHIEBEN:
            return "Verschiebt einen bestehenden Kurvenpunkt.\n"
                   "Ein Punkt kann nur innerhalb der vorigen und nächsten\n"
                   "Gerade verschoben werden.";
        // Editing a point's coordinates is held to the same limits as moving it.
        case KENNLI_BEARBEITEN_PUNKTKOORDINAT:
            return "Durch anklicken eines Kurvenpunktes erscheint ein Fenster mit\n"
                   "den Punktkoordinaten. Die Koordinaten können geändert werden,\n"
                   "aber nur innerhalb der gleichen Grenzen wie bei 'Punkt verschieben'.";
        case KENNLI_BEARBEITEN_KOORDINATZEIG:
            return "Wird der Mauszeiger bei gedrückter linker Maustaste über die\n"
                   "Kurvengrafik bewegt, so werden die Koordinaten an der Maus-\n"
                   "position angezeigt.";
        case KENNLI_BEARBEITEN_PUNKTLOESCHEN:
            return "Löscht einen Kurvenpunkt.";
        case KENNLI_BEARBEITEN_GERADETEILEN:
            return "Teilt eine Gerade indem ein zusätzlicher\nPunkt eingefügt wird.";
        // The four zoom items each have their own text.
        case KENNLI_ANSICHT_ZOOMPLUS:
            return "Vergrößert die Grafik.";
        case KENNLI_ANSICHT_ZOOMMINUS:
            return "Verkleinert die Grafik.";
        case KENNLI_ANSICHT_ZOOMMARK:
            return "Vergrößert die Grafik auf den markierten Bereich.";
        case KENNLI_ANSICHT_ZOOMVOLL:
            return "Vergrößert oder verkleinert die Grafik so, daß die\n"
                   "Kennlinie vollständig ins Grafikfenster paßt.";
        // The three display-mode items share one text that explains all three modes together.
        case KENNLI_ANSICHT_DARSTELLUNG_LINST:
        case KENNLI_ANSICHT_DARSTELLUNG_LIN:
        case KENNLI_ANSICHT_DARSTELLUNG_ST:
            return "Darstellungsarten für die Kurven:\n"
                   "- Linien: Nur die intern gespeicherten Geraden (schnellerer\n"
                   "              Grafikaufbau)\n"
                   "- Stufen: Die digitalisierten Geraden, wie sie tatächlich\n"
                   "               von der DMV-7 ausgegeben werden.\n"
                   "- Lin+St: Linien und Geraden gleichzeitig.";
        default:
            return nullptr;
    }
}
