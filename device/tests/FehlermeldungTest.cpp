// The catalogue texts and the pop-up titles through a table of codes.
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "device/errorV3.h"

namespace {

// Fixture whose destructor sets the language back to 1 after every test. The language chosen with
// QEL_Fehlersprache stays in effect for later calls, so a test that switches to 2 would otherwise
// leave English texts for the tests after it.
struct Sprachwahl : ::testing::Test {
    ~Sprachwahl() override { QEL_Fehlersprache(1); }
};

// One expected catalogue entry: a code and the text QEL_Fehlermeldung must return for it in
// language 1 and in language 2.
struct Zeile {
    int code;
    const char* deutsch;
    const char* englisch;
};

// Distinct codes such as -2004 and -2073, or -104001 and -109001, expect the same text, and -17,
// 999 and -999 all read as no error, so the rows fix which codes fall together rather than a
// one-to-one map. -6123 expects an empty string in both languages; it is also a code that gets no
// pop-up title below. 5000 and INT_MIN must still return the unknown-error text.
const Zeile kZeilen[] = {
    {0, "Es ist kein Fehler aufgetreten", "No error"},
    {-17, "Es ist kein Fehler aufgetreten", "No error"},
    {999, "Es ist kein Fehler aufgetreten", "No error"},
    {-999, "Es ist kein Fehler aufgetreten", "No error"},
    {-2004, "Ein Fehler ist aufgetreten", "A error occured"},
    {-2073, "Ein Fehler ist aufgetreten", "A error occured"},
    {-6123, "", ""},
    {-100003, "Fehler beim öffnen der seriellen Schnittstelle", "Error opening com-port"},
    {-101008, "Fehler beim schreiben auf die serielle Schnittstelle", "Error writing to COM Port"},
    {-103004, "Fehler beim schliesen der seriellen Schnittstelle", "Error closing com-port"},
    {-104001, "Ein unbekannter Fehler ist aufgetreten", "A unknown error occured"},
    {-109001, "Ein unbekannter Fehler ist aufgetreten", "A unknown error occured"},
    {-111005, "Konnte kein Timeout für die serielle Schnittstelle setzten",
     "Unable to set com-port timeout"},
    {-112046, "Fehler beim Leeren des Schreib- oder Leesepuffers der seriellen Schnittstelle",
     "Error flushing read- or writebuffer for com-port"},
    {-114009,
     "Keine oder nicht alle Zeichen konnten auf die serielle Schnittstelle geschrieben werden",
     "Was not able to write any or all characters to a com-port"},
    {-115001, "Ein unbekannter Fehler ist aufgetreten", "A unknown error occured"},
    {-121001, "Ein unbekannter Fehler ist aufgetreten", "A unknown error occured"},
    {-122232, "Serielle Schnittstelle ist nicht geöffnet", "COM-port not open"},
    {-123149, "Fehler beim Leeren des Schreibpuffers der seriellen Schnittstelle",
     "Error flushing writebuffer of com-port"},
    {-124148, "Fehler beim Leeren des Lesepuffers der seriellen Schnittstelle",
     "Error flushing readbuffer of com-port"},
    {-125001, "Unzulässige Baudrate", "Invalid Baudrate"},
    {-202122, "Fehler beim Formatieren der Werte", "Error formating values"},
    {-301001, "Fehler beim Schreiben auf Datei", "Error writing to file"},
    {-303001, "Die Datei hat die falsche Versionsnummer", "Wrong fileversion"},
    {-304001, "Fehler beim Lesen der Datei", "Error reading from file"},
    {-308001, "Fehler beim Öffnen der Datei", "Error opening file"},
    {-312001, "Aus Datei gelesene Daten haben nicht das erwartete Format",
     "Data read from a File does not have the expected format"},
    {-317301, "Fehler beim Aufrufen des Dateiauswahlfensters",
     "Error calling the fileselect window"},
    {-356001, "Ein unbekannter Fehler ist aufgetreten", "A unknown error occured"},
    {-357001, "Ein unbekannter Fehler ist aufgetreten", "A unknown error occured"},
    {-400006, "Unzulässige Geräteadresse", "invalid deviceaddress"},
    {-401035, "Unzulässiger Parameter", "invalid parameter"},
    {-402010, "Fehlermeldung (NAK) vom Gerät erhalten", "Errormessage (NAK) received from device"},
    {-403012, "Keine Antwort vom Gerät", "No answer from device"},
    {-404015, "Fehlerhafte Antwort vom Gerät", "Wrong answer from device"},
    {-405011, "Befehlsausführung momentan nicht möglich (CAN erhalten)",
     "Command not possible at the moment (CAN received)"},
    {-406114, "Checksummenfehler bei der Übertragung", "Checksumm error at transmission"},
    {-407001, "Ein unbekannter Fehler ist aufgetreten", "A unknown error occured"},
    {-500056, "Parameter außerhalb der Grenzwerte", "Parameter out of limits"},
    {-501001, "Ein unbekannter Fehler ist aufgetreten", "A unknown error occured"},
    {-502001, "Ein unbekannter Fehler ist aufgetreten", "A unknown error occured"},
    {-504001, "Ein unbekannter Fehler ist aufgetreten", "A unknown error occured"},
    {-510070, "Ungültiger Wert.", "Value invalid."},
    {-600103, "Speicherreservierung fehlgeschlagen", "Error allocating memory"},
    {-653401, "Toolbar konnte nicht erstellt werden", "Could not create toolbar"},
    {-800201, "Fehler beim schreiben in die INI-Datei", "Error writing to INI-File"},
    {-801201, "Fehler beim lesen der INI-Datei", "Error reading from INI-File"},
    {-802201, "INI-Datei nicht gefunden", "INI-File not found"},
    {-894093, "Ungültige Startadresse.", "Invalid startingadress."},
    {-895120, "Ungültige Speichergröße.", "Invalid memorysize."},
    {-896095, "Ungültiger Speichertyp.", "Invalid memorytype."},
    {-897401, "Checksummenfehler im EEPROM Speicher.", "Checksummerror in EEPROM memory."},
    {-999001, "Ein unbekannter Fehler ist aufgetreten", "A unknown error occured"},
    {-1018401, "In der DMV-7 Box sind keine Kurven gespeichert.",
     "There are no curves in DMV-7 memory."},
    {-1019401, "Speicherinhalt fehlerhaft.", "memory content incorect."},
    {-1020401, "Die Datei ist keine DMV-7 Kurvendatei.", "File is not a DMV-7 Curvefile."},
    {-1021261, "Die Datei ist keine DMV-7 Konfigurationsdatei.",
     "File is not a DMV-7 Configurationfile."},
    {-1022001, "Ein unbekannter Fehler ist aufgetreten", "A unknown error occured"},
    {-1023501, "Nicht genug Speicherplatz auf der DMV-7.", "Not enought memory in DMV-7."},
    {-1024501, "Kurvennummer ungültig.", "Invalid curvenumber."},
    {-1025501, "Die Datei ist keine DMV-7 Kennliniendatei.", "File is not a DMV-7 Curvefile."},
    {-1026501, "Im DMV-7 sind keine Kennlinien gespeichert.",
     "There are no curves in DMV-7 memory."},
    {5000, "Ein unbekannter Fehler ist aufgetreten", "A unknown error occured"},
    {INT_MIN, "Ein unbekannter Fehler ist aufgetreten", "A unknown error occured"},
};

TEST_F(Sprachwahl, CatalogueTextOfEachClassInBothLanguages) {
    for (const Zeile& z : kZeilen) {
        // Streaming the code makes a failure name the row it came from.
        EXPECT_STREQ(QEL_Fehlermeldung(z.code), z.deutsch) << z.code;
    }
    // From here every lookup is English until the fixture's destructor resets the language.
    QEL_Fehlersprache(2);
    for (const Zeile& z : kZeilen) {
        EXPECT_STREQ(QEL_Fehlermeldung(z.code), z.englisch) << z.code;
    }
    QEL_Fehlersprache(3);  // anything but 2 is German
    EXPECT_STREQ(QEL_Fehlermeldung(-404015), "Fehlerhafte Antwort vom Gerät");
}

// QEL_Fehlermeldung returns a pointer into one buffer that each call refills, so a caller must
// copy the text before the next lookup.
TEST_F(Sprachwahl, TheReturnedBufferIsOverwrittenByTheNextCall) {
    const char* erster = QEL_Fehlermeldung(-403012);
    const char* zweiter = QEL_Fehlermeldung(-402010);
    // Both calls return the same address, and the first pointer now reads the text of -402010
    // rather than -403012.
    EXPECT_EQ(erster, zweiter);
    EXPECT_STREQ(erster, "Fehlermeldung (NAK) vom Gerät erhalten");
}

// The one-argument title is the word for error, then '#' and the code's magnitude; codes from
// -6000 to -6999 get no title and the call returns false.
TEST_F(Sprachwahl, PopupTitles) {
    // A non-empty start value shows the title replaces the string instead of appending to it.
    std::string titel = "old";
    EXPECT_TRUE(QEL_FehlerpopupTitel(-122232, &titel));
    EXPECT_EQ(titel, "Fehler #122232");
    EXPECT_TRUE(QEL_FehlerpopupTitel(-2004, &titel));
    EXPECT_EQ(titel, "Fehler #2004");
    EXPECT_TRUE(QEL_FehlerpopupTitel(INT_MIN, &titel));
    // INT_MIN expects 2147483648, one above INT_MAX, so the digits must be right even for the one
    // code whose negation does not fit in int.
    EXPECT_EQ(titel, "Fehler #2147483648");
    // -6000 and -6999 are the two ends of the silent range and -6123 lies inside it; -5999 and
    // -7000 further down show that the neighbours just outside still get a title.
    for (int stumm : {-6000, -6123, -6999}) {
        EXPECT_FALSE(QEL_FehlerpopupTitel(stumm, &titel)) << stumm;
        // On a silent code the title is emptied, not left at its previous value.
        EXPECT_EQ(titel, "");
        EXPECT_FALSE(QEL_Fehlerpopup2Titel(stumm, "Senden", &titel)) << stumm;
    }
    EXPECT_TRUE(QEL_FehlerpopupTitel(-5999, &titel));
    EXPECT_TRUE(QEL_FehlerpopupTitel(-7000, &titel));

    // The two-argument form puts the caller's caption in place of the error word, and the caption
    // is used as given, untranslated, even in language 2.
    EXPECT_TRUE(QEL_Fehlerpopup2Titel(-404015, "Kurven senden", &titel));
    EXPECT_EQ(titel, "Kurven senden #404015");
    QEL_Fehlersprache(2);
    EXPECT_TRUE(QEL_FehlerpopupTitel(-122232, &titel));
    EXPECT_EQ(titel, "Error #122232");
    EXPECT_TRUE(QEL_Fehlerpopup2Titel(-404015, "Kurven senden", &titel));
    EXPECT_EQ(titel, "Kurven senden #404015");
}

// The two-argument title is held to 99 characters by shortening the caption, never the suffix with
// the number. A UTF-8 sequence counts as one character: with the 8-character suffix the caption
// keeps 91 characters, so 91 'x' fit exactly, and 200 'ä' are cut to 91 'ä' (182 bytes) with no
// sequence split.
TEST_F(Sprachwahl, Popup2TitleStaysWithin99CharactersAndKeepsTheNumber) {
    std::string titel;
    const std::string genau(99 - 8, 'x');  // " #404015" is 8 characters
    EXPECT_TRUE(QEL_Fehlerpopup2Titel(-404015, genau.c_str(), &titel));
    EXPECT_EQ(titel, genau + " #404015");

    std::string umlaute;
    for (int i = 0; i < 200; ++i) {
        umlaute += "ä";
    }
    EXPECT_TRUE(QEL_Fehlerpopup2Titel(-404015, umlaute.c_str(), &titel));
    std::string erwartet;
    for (int i = 0; i < 91; ++i) {
        erwartet += "ä";
    }
    EXPECT_EQ(titel, erwartet + " #404015");  // 91 + 8 = 99 characters, no split sequence

    // A null caption counts as empty, leaving only the suffix; -1 shows the number has no sign or
    // padding.
    EXPECT_TRUE(QEL_Fehlerpopup2Titel(-1, nullptr, &titel));
    EXPECT_EQ(titel, " #1");
}

}  // namespace
