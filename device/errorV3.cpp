/*
 * Turns a Fehlercode into its message text and popup titles, in German or English. A code's class
 * is the code divided by 1000, truncated towards zero. QEL_Fehlermeldung finds the first catalogue
 * row of that class and copies its text into one shared buffer, so each call overwrites the text
 * the previous call returned. The language is one global setting, read on every call, so
 * QEL_Fehlersprache changes only later results. Codes of class -6 are silent: both title builders
 * then leave the title empty and return false.
 */
#include "errorV3.h"

#include <cstddef>
#include <cstdio>
#include <cstring>

namespace {

// One catalogue row: a class and its text in each language.
struct Katalogzeile {
    // The code divided by 1000, e.g. -404 for -404013.
    int klasse;
    const char* deutsch;
    const char* englisch;
};

// The classes this program produces. Classes without a row (and those listed
// without a text of their own, such as -104..-109) give the unknown-error text.
constexpr Katalogzeile kKatalog[] = {
    {0, "Es ist kein Fehler aufgetreten", "No error"},
    {-2, "Ein Fehler ist aufgetreten", "A error occured"},
    {-6, "", ""},  // silent class: never shown
    {-100, "Fehler beim öffnen der seriellen Schnittstelle", "Error opening com-port"},
    {-101, "Fehler beim schreiben auf die serielle Schnittstelle", "Error writing to COM Port"},
    {-103, "Fehler beim schliesen der seriellen Schnittstelle", "Error closing com-port"},
    {-111, "Konnte kein Timeout für die serielle Schnittstelle setzten",
     "Unable to set com-port timeout"},
    {-112, "Fehler beim Leeren des Schreib- oder Leesepuffers der seriellen Schnittstelle",
     "Error flushing read- or writebuffer for com-port"},
    {-114,
     "Keine oder nicht alle Zeichen konnten auf die serielle Schnittstelle geschrieben werden",
     "Was not able to write any or all characters to a com-port"},
    {-122, "Serielle Schnittstelle ist nicht geöffnet", "COM-port not open"},
    {-123, "Fehler beim Leeren des Schreibpuffers der seriellen Schnittstelle",
     "Error flushing writebuffer of com-port"},
    {-124, "Fehler beim Leeren des Lesepuffers der seriellen Schnittstelle",
     "Error flushing readbuffer of com-port"},
    {-125, "Unzulässige Baudrate", "Invalid Baudrate"},
    {-202, "Fehler beim Formatieren der Werte", "Error formating values"},
    {-301, "Fehler beim Schreiben auf Datei", "Error writing to file"},
    {-303, "Die Datei hat die falsche Versionsnummer", "Wrong fileversion"},
    {-304, "Fehler beim Lesen der Datei", "Error reading from file"},
    {-308, "Fehler beim Öffnen der Datei", "Error opening file"},
    {-312, "Aus Datei gelesene Daten haben nicht das erwartete Format",
     "Data read from a File does not have the expected format"},
    {-317, "Fehler beim Aufrufen des Dateiauswahlfensters", "Error calling the fileselect window"},
    {-400, "Unzulässige Geräteadresse", "invalid deviceaddress"},
    {-401, "Unzulässiger Parameter", "invalid parameter"},
    {-402, "Fehlermeldung (NAK) vom Gerät erhalten", "Errormessage (NAK) received from device"},
    {-403, "Keine Antwort vom Gerät", "No answer from device"},
    {-404, "Fehlerhafte Antwort vom Gerät", "Wrong answer from device"},
    {-405, "Befehlsausführung momentan nicht möglich (CAN erhalten)",
     "Command not possible at the moment (CAN received)"},
    {-406, "Checksummenfehler bei der Übertragung", "Checksumm error at transmission"},
    {-500, "Parameter außerhalb der Grenzwerte", "Parameter out of limits"},
    {-510, "Ungültiger Wert.", "Value invalid."},
    {-600, "Speicherreservierung fehlgeschlagen", "Error allocating memory"},
    {-653, "Toolbar konnte nicht erstellt werden", "Could not create toolbar"},
    {-800, "Fehler beim schreiben in die INI-Datei", "Error writing to INI-File"},
    {-801, "Fehler beim lesen der INI-Datei", "Error reading from INI-File"},
    {-802, "INI-Datei nicht gefunden", "INI-File not found"},
    {-894, "Ungültige Startadresse.", "Invalid startingadress."},
    {-895, "Ungültige Speichergröße.", "Invalid memorysize."},
    {-896, "Ungültiger Speichertyp.", "Invalid memorytype."},
    {-897, "Checksummenfehler im EEPROM Speicher.", "Checksummerror in EEPROM memory."},
    {-1018, "In der DMV-7 Box sind keine Kurven gespeichert.",
     "There are no curves in DMV-7 memory."},
    {-1019, "Speicherinhalt fehlerhaft.", "memory content incorect."},
    {-1020, "Die Datei ist keine DMV-7 Kurvendatei.", "File is not a DMV-7 Curvefile."},
    {-1021, "Die Datei ist keine DMV-7 Konfigurationsdatei.",
     "File is not a DMV-7 Configurationfile."},
    {-1023, "Nicht genug Speicherplatz auf der DMV-7.", "Not enought memory in DMV-7."},
    {-1024, "Kurvennummer ungültig.", "Invalid curvenumber."},
    {-1025, "Die Datei ist keine DMV-7 Kennliniendatei.", "File is not a DMV-7 Curvefile."},
    {-1026, "Im DMV-7 sind keine Kennlinien gespeichert.", "There are no curves in DMV-7 memory."},
};

// Text for any class that has no row in kKatalog.
constexpr const char* kUnbekanntDeutsch = "Ein unbekannter Fehler ist aufgetreten";
constexpr const char* kUnbekanntEnglisch = "A unknown error occured";

// 1 at start; only 2 selects English, any other value gives German.
int sgSprache = 1;
// Shared result of QEL_Fehlermeldung; snprintf cuts a longer text at 399 bytes and closes it with
// a zero.
char sgFehlertext[400];

bool Englisch() {
    return sgSprache == 2;
}

// Class -6 means codes -6999..-6000; -600103 has class -600 and is not silent.
bool Stumm(int code) {
    return code / 1000 == -6;
}

// -code as text; long long so that the most negative int has a positive value.
std::string Nummer(int code) {
    // Example: -404013 gives "404013".
    return std::to_string(-static_cast<long long>(code));
}

// Bytes of the first `zeichen` UTF-8 characters of s (never splits a sequence).
std::size_t Utf8Praefix(const std::string& s, std::size_t zeichen) {
    // Each pass takes one lead byte, then the continuation bytes (10xxxxxx) after it; for "äb" (C3
    // A4 62) and zeichen 1 the result is 2.
    std::size_t i = 0;
    while (i < s.size() && zeichen > 0) {
        ++i;
        while (i < s.size() && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) {
            ++i;
        }
        --zeichen;
    }
    return i;
}

std::size_t Utf8Laenge(const std::string& s) {
    std::size_t n = 0;
    for (unsigned char c : s) {
        // Counts every byte that is not a continuation byte, one per character.
        n += (c & 0xC0) != 0x80;
    }
    return n;
}

}  // namespace

const char* QEL_Fehlermeldung(int code) {
    // Example: -404013 gives -404; any code from -999 to 999 gives class 0, the no-error row.
    const int klasse = code / 1000;  // truncated towards zero
    const char* text = Englisch() ? kUnbekanntEnglisch : kUnbekanntDeutsch;
    // The first row of the class wins; without a match the unknown-error text stays.
    for (const Katalogzeile& zeile : kKatalog) {
        if (zeile.klasse == klasse) {
            text = Englisch() ? zeile.englisch : zeile.deutsch;
            break;
        }
    }
    std::snprintf(sgFehlertext, sizeof sgFehlertext, "%s", text);
    return sgFehlertext;
}

void QEL_Fehlersprache(int sprache) {
    sgSprache = sprache;
}

bool QEL_FehlerpopupTitel(int code, std::string* titel) {
    // Cleared first so that a silent code leaves an empty title.
    titel->clear();
    if (Stumm(code)) {
        return false;
    }
    *titel = (Englisch() ? "Error #" : "Fehler #") + Nummer(code);
    return true;
}

bool QEL_Fehlerpopup2Titel(int code, const char* text, std::string* titel) {
    constexpr std::size_t kTitelMax = 99;
    titel->clear();
    if (Stumm(code)) {
        return false;
    }
    const std::string anhang = " #" + Nummer(code);
    // A null text gives a title of the number suffix alone.
    std::string anfang = text != nullptr ? text : "";
    // Example: code -404013 gives anhang " #404013" (8 ASCII bytes), so platz is 91 and the title
    // stays within 99 characters.
    const std::size_t platz = kTitelMax - anhang.size();
    // Measured in characters, not bytes, and cut with Utf8Praefix so that a multi-byte character
    // such as an umlaut is never split.
    if (Utf8Laenge(anfang) > platz) {
        anfang.resize(Utf8Praefix(anfang, platz));
    }
    *titel = anfang + anhang;
    return true;
}
