/*
 * Holds the direct-help texts of the curve window and two lookups that hand out a text by control
 * id or by menu-item id. Ids that a lookup does not cover get nullptr. The KURVENPNL and KURVEN
 * ids come from the included panel header. Texts that only the lookups serve are file-local
 * constants. Four texts declared extern in KurvenHilfetexte.h are defined here for other modules.
 * Every returned pointer points to static storage, so a caller may keep it for the whole run.
 */
#include "curves/KurvenHilfetexte.h"

#include "dmv7rsteuerung_kurven.h"

// The texts stand as the window has always shown them, spelling included.

const char* const kHilfeKommentarvorschau = "Die erste Zeile des Kurvenkommentars.";
// This text is not declared in the header. As a const object at namespace scope it therefore has
// internal linkage and is reachable only through KurvenControlHilfetext. The same holds for every
// text here except the four that the header declares.
const char* const kHilfeKommentar = "Öffnet das Kommentarfeld zu der aktuellen Kurve.";
// The zero that stands for endless repetition matches sgZyklen, where 0 means endless.
const char* const kHilfeZyklen =
    "Gibt an, wie oft die DMV-7 die Kurve hintereinander ausgeben soll.\n"
    "Wird hier Null eingegeben, wird die Kurve endlos wiederholt (bis\n"
    "die Stopp-Taste gedrückt wird).\n"
    "Die Zyklenzahl kann für jede Kurve unabhängig eingestellt werden.";
// The text speaks of the configured unit, while sgRuhezustand keeps the value as a digital
// 0..4095.
const char* const kHilfeRuhezustand =
    "Der Wert, auf dem der Ausgang der DMV-7\n"
    "stehenbleibt, wenn die Kurve beendet ist,\n"
    "in der Einheit, die im Fenster 'Konfiguration'\n"
    "eingestellt wurde.";
// The header included above declares this extern, so this definition gets external linkage.
// Without that earlier declaration, a const object here would be file-local and other modules
// could not link to it. The same goes for kHilfeDitherknopf, kHilfeGraph and kHilfeZeitbasisring.
const char* const kHilfeDitheraktiv = "Aktiviert/deaktiviert den Dither auf allen vier Kurven.";
const char* const kHilfeDitherknopf =
    "Ruft das Einstellungsfenster für den Dither auf.\n"
    "Der Dither ist eine Signalform, die allen vier\n"
    "Kurven gleichzeitig überlagert wird.";
const char* const kHilfeAnzeige =
    "Anzeige der Punktkoordinaten und der Zeitbasis für\n"
    "'Punkt setzen', 'Punkt verschieben', und 'Koordinaten\n"
    "und Zeitbasis anzeigen'.";
const char* const kHilfeYRaster =
    "Raster zum Zeichnen der Punkte\n"
    "in Y-Richtung.";
const char* const kHilfeYZoom = "Skaliert die Y-Achse des Graphen.";
const char* const kHilfeSpeicherbedarf =
    "Zeigt an, wieviel Speicher die aktuellen Kurven im\n"
    "DMV-7 belegen, wenn man sie dorthin überträgt.";
const char* const kHilfeModus =
    "Gibt an, wieviel Kurven\n"
    "ausgegeben werden sollen.";
const char* const kHilfeGraphKlein =
    "Ansicht der Kurven in volle Länge.\n"
    "Roter Rahmen = Ausschnitt der in der großen\n"
    "                           Grafik dargestellt wird.";
const char* const kHilfeSchreiben =
    "Überträgt die Kurven zur DMV-7.\n"
    "Die bis dahin in der DMV-7 gespeicherten\n"
    "Kurven werden damit überschrieben.";
const char* const kHilfeLesen =
    "Ließt die in der DMV-7 gespeicherten Kurven aus.\n"
    "Die aktuellen Kurven in DMV7-Steuerung werden\n"
    "damit überschrieben.";
// Only the graph's own callback can serve this text: KurvenControlHilfetext has no case for the
// main graph. The closing line it describes is the model's last line, which leads from the last
// point back to point 0.
const char* const kHilfeGraph =
    "Graphische Darstellung der Kurven, die die DMV-7 ausgeben soll.\n"
    "Rote Linien      = intern gespeicherte Geraden. \n"
    "Blaue Linien    = digitalisierte Geraden wie sie tatsächlich ausgegeben werden.\n"
    "Hellrote Linie   = letztes Geradenstück (siehe unten)\n"
    "Hellblaue Linie = digitalisiertes letztes Geradenstück (siehe unten)\n"
    "\n"
    "Das 'letzte Geradenstück':\n"
    "Am Ende der Gesammtkurve ist immer ein Geradenstück mit der\n"
    "Länge Eins und der Zeitbasis des letzten gezeichneten Punktes\n"
    "(Zeitbasis kann mit 'Zeitbasis ändern' geändert werden). Es\n"
    "dient dazu, den letzten Punkt  mit dem ersten Punkt zu verbinden\n"
    "wegen der zyklischen Abarbeitung der Kurven muß das Kurvenende\n"
    "immer in den Kurvenanfang übergehen).\n"
    "Dieses Geradenstück wird wie der Rest der der Kurve von der DMV-7\n"
    "ausgegeben, es wird jedoch beim Zeichnen eines neuen Kurvenabschnitts\n"
    "automatisch gelöscht und in evtl. veränderter Form neu erstellt.";
// The toolbar ring has no KURVENPNL case below, which is why this text is exported rather than
// kept file-local.
const char* const kHilfeZeitbasisring =
    "Die Zeitbasis, mit der ein neuer Punkt erstellt wird.\n"
    "Kleine Zeitbasen erlauben schnellere Signalwechsel.\n"
    "Mit großen Zeitbasen können Signalverläufe über größere\n"
    "Zeiträume realisiert werden.";

// Maps a control id to its text with a switch. The six controls of the coordinate and time-base
// display share kHilfeAnzeige, and both zoom limits share kHilfeYZoom. Case labels must be
// distinct constants, so two ids with equal values would stop the build rather than one silently
// shadowing the other.
const char* KurvenControlHilfetext(int control) {
    switch (control) {
        case KURVENPNL_KOMMENTARVORSCHAU:
            return kHilfeKommentarvorschau;
        case KURVENPNL_KOMMENTAR:
            return kHilfeKommentar;
        case KURVENPNL_ZYKLEN:
            return kHilfeZyklen;
        case KURVENPNL_RUHEZUSTAND:
            return kHilfeRuhezustand;
        case KURVENPNL_XSTUNDEN:
        case KURVENPNL_XMINUTEN:
        case KURVENPNL_XSEKUNDEN:
        case KURVENPNL_XMILISEKUNDEN:
        case KURVENPNL_Y:
        case KURVENPNL_ZEITBASISINDICATOR:
            return kHilfeAnzeige;
        case KURVENPNL_YRASTER:
            return kHilfeYRaster;
        case KURVENPNL_YZOOMMAX:
        case KURVENPNL_YZOOMMIN:
            return kHilfeYZoom;
        case KURVENPNL_SPEICHERBEDARF:
            return kHilfeSpeicherbedarf;
        case KURVENPNL_MODUS:
            return kHilfeModus;
        case KURVENPNL_GRAPHKLEIN:
            return kHilfeGraphKlein;
        case KURVENPNL_SCHREIBEN:
            return kHilfeSchreiben;
        case KURVENPNL_LESEN:
            return kHilfeLesen;
        // Every control not listed gets nullptr, including the graph, time-base ring and dither
        // controls whose texts are exported above.
        default:
            return nullptr;
    }
}

// Menu texts are returned as string literals directly rather than through named constants.
// Literals have static storage duration, so these pointers stay valid just like those of the
// constants above.
const char* KurvenMenueHilfetext(int item) {
    switch (item) {
        case KURVEN_DATEI_NEU:
            return "Löscht alle Kurven.";
        case KURVEN_DATEI_LADEN:
            return "Lädt Kurven aus einer Datei.";
        case KURVEN_DATEI_ANHAENGEN:
            return "Lädt Kurven aus einer Datei und hängt sie an die bereits\n"
                   "bestehenden Kurven an.";
        case KURVEN_DATEI_SPEICHERN:
            return "Speichert die Kurven in eine Datei.";
        case KURVEN_DATEI_SPEICHERNUNTER:
            return "Speichert die Kurven unter einem\n"
                   "neuen Dateinamen.";
        case KURVEN_DATEI_IMPORT:
            return "Importiert Kurven aus dem Textformat.";
        case KURVEN_DATEI_EXPORT:
            return "Exportiert die Kurven ins Textformat.";
        case KURVEN_BEARBEITEN_AUSSCHNEIDEN:
            return "Löscht das markierte Kurvenstück und speichert\n"
                   "es im Zwischenspeicher.";
        case KURVEN_BEARBEITEN_KOPIEREN:
            return "Kopiert das markierte Kurvenstück\n"
                   "in den Zwischenspeicher.";
        case KURVEN_BEARBEITEN_EINFUEGEN:
            return "Fügt das Kurvenstück im Zwischenspeicher an der\n"
                   "Position, an der die Markierung steht, in die Kurve\n"
                   "ein. Geht die Markierung vollständig über eine oder\n"
                   "mehrere Geradenabschnitte, so werden diese gelöscht\n";
        case KURVEN_BEARBEITEN_LOESCHEN:
            return "Löscht den markierten Kurvenabschnitt.\n"
                   "Die Länge der Gesammtkurve ändert sich damit";
        case KURVEN_BEARBEITEN_ALLESMARKIEREN:
            return "Markiert die gesammte Kurve.";
        case KURVEN_BEARBEITEN_RUECKGAENGIG:
            return "Macht den letzten Bearbeitungsschritt rückgängig.";
        case KURVEN_BEARBEITEN_WIEDERHERST:
            return "Stellt den letzten rückgängig gemachten\n"
                   "Bearbeitungsschritt wieder her.";
        case KURVEN_BEARBEITEN_MARKIEREN:
            return "Markieren eines Kurventeils.";
        case KURVEN_BEARBEITEN_ZEICHNEN:
            return "Zeichnet einen neuen Kurvenpunkt am Ende der bisherigen Kurve.\n"
                   "Die Zeitbasis des neuen Kurventeils entspricht der in der\n"
                   "Zeitbasis-Liste ausgewählten Zeitbasis.";
        case KURVEN_BEARBEITEN_VERSCHIEBEN:
            return "Verschiebt einen bestehenden Kurvenpunkt.\n"
                   "Ein Punkt kann nur innerhalb der vorigen und nächsten\n"
                   "Gerade verschoben werden, und nur in Schritten, die dem\n"
                   "größeren Zeitraster der angrenzenden Geraden entsprechen.";
        case KURVEN_BEARBEITEN_PUNKTKOORDINAT:
            return "Durch anklicken eines Kurvenpunktes erscheint ein Fenster mit\n"
                   "den Punktkoordinaten. Die Koordinaten können geändert werden,\n"
                   "aber nur innerhalb der gleichen Grenzen wie bei 'Punkt verschieben'.";
        case KURVEN_BEARBEITEN_ZEITBASISZEIG:
            return "Wird der Mauszeiger bei gedrückter linker Maustaste über die\n"
                   "Kurvengrafik bewegt, so werden die Koordinaten und die Zeitbasis\n"
                   "an der Mausposition angezeigt.\n"
                   "Gleichzeitig werden in der Kurvengrafik Linien gezeichnet, die die\n"
                   "Übergänge von einer Zeitbasis in eine andere kennzeichnen.";
        case KURVEN_BEARBEITEN_PUNKTLOESCHEN:
            return "Löscht einen Kurvenpunkt.\n"
                   "Die Gesammtlänge der Kuve bleibt unverändert.";
        case KURVEN_BEARBEITEN_GERADETEILEN:
            return "Teilt eine Gerade indem ein zusätzlicher\n"
                   "Punkt eingefügt wird.";
        case KURVEN_BEARBEITEN_ZEITBASIS:
            return "Für den Kurventeil, der mit der Maus angeklickt wird, kann\n"
                   "eine neue Zeitbasis gewählt werden.\n"
                   "Die Länge der Geraden wird nicht verändert (Ausnahme: letztes\n"
                   "Geradenstück).\n"
                   "Die neue Zeitbasis muß ein ganzzahliges Vielfaches der\n"
                   "Geradenlänge sein (Ausnahme: letztes Geradenstück).";
        case KURVEN_BEARBEITEN_LAENGEAENDERN:
            return "Ändert die Länge einer Geraden, ohne deren Zeitbasis zu verändern.\n"
                   "Die Länge der Gesammtkurve ändert sich dabei.";
        case KURVEN_ANSICHT_ZOOMPLUS:
            return "Vergrößert die Grafik.";
        case KURVEN_ANSICHT_ZOOMMINUS:
            return "Verkleinert die Grafik.";
        case KURVEN_ANSICHT_ZOOMMARK:
            return "Vergrößert die Grafik auf den markierten Bereich.";
        case KURVEN_ANSICHT_ZOOMVOLL:
            return "Vergrößert oder verkleinert die Grafik so, daß die aktuell\n"
                   "aktive Kurve vollständig ins Grafikfenster paßt.";
        // The four curve-selection items share one text, as do the four background items and the
        // three display modes below.
        case KURVEN_ANSICHT_KURVE_K1:
        case KURVEN_ANSICHT_KURVE_K2:
        case KURVEN_ANSICHT_KURVE_K3:
        case KURVEN_ANSICHT_KURVE_K4:
            return "Wählt eine Kurve zum bearbeiten aus.";
        case KURVEN_ANSICHT_HINTERGRUND_K1:
        case KURVEN_ANSICHT_HINTERGRUND_K2:
        case KURVEN_ANSICHT_HINTERGRUND_K3:
        case KURVEN_ANSICHT_HINTERGRUND_K4:
            return "Wählt aus, welche Kurven (außer der aktuellen Kurve)\n"
                   "im Hintergrund der Grafik angezeigt werden sollen.";
        case KURVEN_ANSICHT_DARSTELLUNG_LINST:
        case KURVEN_ANSICHT_DARSTELLUNG_LIN:
        case KURVEN_ANSICHT_DARSTELLUNG_ST:
            return "Darstellungsarten für die Kurven:\n"
                   "- Linien: Nur die intern gespeicherten Geraden (schnellerer\n"
                   "              Grafikaufbau)\n"
                   "- Stufen: Die digitalisierten Geraden, wie sie tatächlich\n"
                   "               von der DMV-7 ausgegeben werden.\n"
                   "- Lin+St: Linien und Geraden gleichzeitig.";
        // Any item without a case, for example one added to the menu later, gets nullptr here.
        default:
            return nullptr;
    }
}
