/*
 * Builds and checks the ASCII frames of a device addressed by one character. Each request builder
 * checks the address and its arguments first, then writes the frame: "#", the address, a command,
 * and CR at the end. On success it returns 0; on failure it returns a negative code and leaves the
 * output string unchanged. Each answer parser checks that the answer echoes the command, then
 * decodes hex or decimal fields and writes its output only when the whole answer passes. Memory
 * blocks carry a 16-bit sum that starts at 1, built by Speichersumme on writes and recomputed by
 * SpeicherLesenAntwort on reads.
 */
#include "Geraeteprotokoll.h"

#include <cstring>

#include "platform/util/numbers.h"

// Accepts both letter cases; -1 for any other character is the error marker every caller tests
// for.
int Hexchar2Int(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

std::uint16_t Speichersumme(const unsigned char* daten, std::size_t anzahl) {
    // The sum starts at 1, not 0, so an empty block sums to 0x0001; bytes 0xFF and 0x02 give
    // 1+255+2 = 258, sent as "0102".
    unsigned summe = 1;
    for (std::size_t i = 0; i < anzahl; ++i) {
        summe += daten[i];
    }
    return static_cast<std::uint16_t>(summe & 0xFFFFu);
}

namespace Geraeteprotokoll {

namespace {

constexpr char kHexziffern[] = "0123456789ABCDEF";

void HexAnhaengen(std::string* s, unsigned wert, int stellen) {
    // Emits the lowest `stellen` nibbles, most significant first: 0x1A with 4 digits becomes
    // "001A". Higher bits are dropped without notice, so callers range-check the value first.
    for (int i = stellen - 1; i >= 0; --i) {
        s->push_back(kHexziffern[(wert >> (4 * i)) & 0xFu]);
    }
}

// Exactly `stellen` hexadecimal digits at text[pos..]; -1 when one is missing or wrong.
long HexLesen(std::string_view text, std::size_t pos, int stellen) {
    if (pos + static_cast<std::size_t>(stellen) > text.size()) {
        return -1;
    }
    long wert = 0;
    for (int i = 0; i < stellen; ++i) {
        const int ziffer = Hexchar2Int(text[pos + i]);
        if (ziffer < 0) {
            return -1;
        }
        wert = wert * 16 + ziffer;
    }
    return wert;
}

// The channel digit of "e1".."e4" or "a1".."a4", '\0' for any other name.
char Kanal(const char* name, char buchstabe) {
    // The short-circuit order matters: name[1] is read only once name[0] matched, and name[2] only
    // once name[1] was a digit, so a shorter string is never read past its terminator.
    if (name == nullptr || name[0] != buchstabe || name[1] < '1' || name[1] > '4' ||
        name[2] != '\0') {
        return '\0';
    }
    return name[1];
}

// Does no checking of its own; every caller has validated the address, and `befehl` must not be
// null.
std::string Kopf(char adresse, const char* befehl) {
    std::string s = "#";
    s.push_back(adresse);
    s += befehl;
    return s;
}

// "#", address, then the echo; true when the answer begins so.
bool BeginntMit(std::string_view antwort, char adresse, std::string_view echo) {
    // The size test comes first, so the indexing and substr that follow stay inside the answer.
    return antwort.size() >= 2 + echo.size() && antwort[0] == '#' && antwort[1] == adresse &&
           antwort.substr(2, echo.size()) == echo;
}

// "#" a <echo 4 chars> "$" hh CR: the status and mode answers; -1 when malformed.
long ByteAntwort(std::string_view antwort, char adresse, char befehl, char wortZiffer) {
    // Fixed layout: 0 '#', 1 address, 2 command letter, 3 word digit, 4 'R', 5 '$', 6-7 two hex
    // digits, 8 CR.
    if (antwort.size() != 9 || antwort[0] != '#' || antwort[1] != adresse || antwort[2] != befehl ||
        antwort[4] != 'R' || antwort[5] != '$' || antwort[8] != kCr) {
        return -1;
    }
    // Passing '\0' skips the word-digit test, so StatusLesenAntwort can report a wrong digit with
    // its own codes.
    if (wortZiffer != '\0' && antwort[3] != wortZiffer) {
        return -1;
    }
    return HexLesen(antwort, 6, 2);
}

}  // namespace

bool LeseadresseGueltig(char adresse) {
    // '0' and upper-case letters are not read addresses.
    return (adresse >= '1' && adresse <= '9') || (adresse >= 'a' && adresse <= 'f');
}

bool SchreibadresseGueltig(char adresse) {
    // '&' is accepted only by the write builders; read builders reject it.
    return adresse == '&' || LeseadresseGueltig(adresse);
}

int QuittungAuswerten(int byte, const Quittungscodes& codes) {
    // ACK is tested first and yields 0. A negative byte means nothing arrived and maps to
    // `codes.keine`; any other byte maps to `codes.fremd`.
    if (byte == kAck) {
        return 0;
    }
    if (byte == kNak) {
        return codes.nak;
    }
    if (byte == kCan) {
        return codes.can;
    }
    if (byte < 0) {
        return codes.keine;
    }
    return codes.fremd;
}

int IDLesenAnfrage(char adresse, std::string* rahmen) {
    if (!LeseadresseGueltig(adresse)) {
        return -400006;
    }
    *rahmen = Kopf(adresse, "IDR\r");
    return 0;
}

int DeviceFunctionAnfrage(char adresse, const char* funktion, std::string* rahmen) {
    if (!SchreibadresseGueltig(adresse)) {
        return -400034;
    }
    const char* befehl = nullptr;
    // Only these three names are known; a null or unknown name gives -401035.
    if (funktion != nullptr && std::strcmp(funktion, "start") == 0) {
        befehl = "DF1\r";
    } else if (funktion != nullptr && std::strcmp(funktion, "stopp") == 0) {
        befehl = "DF2\r";
    } else if (funktion != nullptr && std::strcmp(funktion, "berechnen") == 0) {
        befehl = "DF5\r";
    } else {
        return -401035;
    }
    *rahmen = Kopf(adresse, befehl);
    return 0;
}

int EingangLesenAnfrage(char adresse, const char* eingang, std::string* rahmen) {
    if (!LeseadresseGueltig(adresse)) {
        return -400043;
    }
    const char kanal = Kanal(eingang, 'e');
    if (kanal == '\0') {
        return -401044;
    }
    *rahmen = Kopf(adresse, "V");
    // Address '3' with "e2" gives "#3V2R\r".
    rahmen->push_back(kanal);
    *rahmen += "R\r";
    return 0;
}

int AusgangSchreibenAnfrage(char adresse, const char* ausgang, double wert, std::string* rahmen) {
    if (!SchreibadresseGueltig(adresse)) {
        return -400055;
    }
    const char kanal = Kanal(ausgang, 'a');
    // NaN would pass both comparisons and reach the box as "nan".
    if (kanal != '\0' && !(wert >= 0.0 && wert <= 10.0)) {
        return -500056 - (kanal - '1');
    }
    if (kanal == '\0') {
        return -401060;
    }
    wert += 0.0;  // -0.0 goes out as 0.000
    *rahmen = Kopf(adresse, "V");
    rahmen->push_back(kanal);
    rahmen->push_back('W');
    *rahmen += util::FormatFixed(wert, 3);
    rahmen->push_back(kCr);
    return 0;
}

int StatusLesenAnfrage(char adresse, int wort, std::string* rahmen) {
    if (!LeseadresseGueltig(adresse)) {
        return -400135;
    }
    // Only words 1 and 2 exist; any other number is rejected before anything is written.
    if (wort != 1 && wort != 2) {
        return -401136;
    }
    *rahmen = Kopf(adresse, wort == 1 ? "S1R\r" : "S2R\r");
    return 0;
}

int ModusLesenAnfrage(char adresse, std::string* rahmen) {
    if (!LeseadresseGueltig(adresse)) {
        return -400150;
    }
    *rahmen = Kopf(adresse, "M1R\r");
    return 0;
}

int ModusSchreibenAnfrage(char adresse, int setzen, int maske, std::string* rahmen) {
    if (!SchreibadresseGueltig(adresse)) {
        return -400160;
    }
    // The mask travels as exactly two digits; a wider one would garble the frame.
    if (maske < 0 || maske > 0xFF) {
        return -202161;
    }
    *rahmen = Kopf(adresse, setzen != 0 ? "M1S" : "M1C");
    HexAnhaengen(rahmen, static_cast<unsigned>(maske), 2);
    rahmen->push_back(kCr);
    return 0;
}

int SpeicherSchreibenAnfrage(char adresse, int typ, int start, int anzahl,
                             const unsigned char* daten, std::string* rahmen) {
    if (!SchreibadresseGueltig(adresse)) {
        return -400118;
    }
    // Start and count each travel as four hex digits, so start is limited to 0..0xFFFF.
    if (start < 0 || start > 0xFFFF) {
        return -894119;
    }
    // A count of 0 is allowed here and sends no data bytes, only the sum "0001".
    if (anzahl < 0 || anzahl > kSpeicherSchreibenMax) {
        return -895120;
    }
    if (typ != 4) {
        return -896121;
    }
    // A null `daten` is accepted only with a zero count; Speichersumme then reads nothing.
    if (anzahl > 0 && daten == nullptr) {
        return -202123;
    }
    // Address '1', start 0x10 and one byte 0x41 give "#1BDW400100001410042\r", where 0042 is 1 +
    // 0x41.
    std::string s = Kopf(adresse, "BDW4");
    HexAnhaengen(&s, static_cast<unsigned>(start), 4);
    HexAnhaengen(&s, static_cast<unsigned>(anzahl), 4);
    for (int i = 0; i < anzahl; ++i) {
        HexAnhaengen(&s, daten[i], 2);
    }
    HexAnhaengen(&s, Speichersumme(daten, static_cast<std::size_t>(anzahl)), 4);
    s.push_back(kCr);
    *rahmen = std::move(s);
    return 0;
}

int SpeicherLesenAnfrage(char adresse, int typ, int start, int anzahl, std::string* rahmen) {
    if (!LeseadresseGueltig(adresse)) {
        return -400092;
    }
    if (start < 0 || start > 0xFFFF) {
        return -894093;
    }
    // Unlike writes, a read needs at least one byte.
    if (anzahl < 1 || anzahl > kSpeicherLesenMax) {
        return -895094;
    }
    if (typ != 4) {
        return -896095;
    }
    std::string s = Kopf(adresse, "BDR4");
    HexAnhaengen(&s, static_cast<unsigned>(start), 4);
    HexAnhaengen(&s, static_cast<unsigned>(anzahl), 4);
    s.push_back(kCr);
    *rahmen = std::move(s);
    return 0;
}

int BaudrateSchreibenAnfrage(int adresse, int baud, std::string* rahmen) {
    // These two builders take the address as an integer printed in decimal, and '0' is allowed
    // here. Baud 9600 at address 2 gives "#2BRW9600\r".
    if (adresse < 0 || adresse > 9) {
        return -400016;
    }
    if (baud != 4800 && baud != 9600 && baud != 19200 && baud != 38400) {
        return -125017;
    }
    *rahmen = "#" + std::to_string(adresse) + "BRW" + std::to_string(baud) + "\r";
    return 0;
}

int AdresseSchreibenAnfrage(int adresse, int neueAdresse, std::string* rahmen) {
    // Both the current and the new address must lie in 0..8.
    if (adresse < 0 || adresse > 8) {
        return -400025;
    }
    if (neueAdresse < 0 || neueAdresse > 8) {
        return -401026;
    }
    *rahmen = "#" + std::to_string(adresse) + "DAW" + std::to_string(neueAdresse) + "\r";
    return 0;
}

bool ZahlLesen(std::string_view text, double* wert) {
    return util::ParseDecimal(text, wert);
}

int IDLesenAntwort(std::string_view antwort, char adresse, std::string* id) {
    constexpr int kFalsch = -404015;
    // "#", address, a run of characters without white space, CR right behind it.
    if (antwort.size() < 4 || antwort.size() > kIDAntwortMax || antwort[0] != '#' ||
        antwort[1] != adresse || antwort.back() != kCr) {
        return kFalsch;
    }
    // The ID text is everything between the address and the final CR; the size of at least 4
    // guarantees it has one or more characters.
    const std::string_view text = antwort.substr(2, antwort.size() - 3);
    for (char c : text) {
        // Graphic ASCII only: no white space, no control bytes into a window text.
        if (c < 0x21 || c > 0x7E) {
            return kFalsch;
        }
    }
    // The text is truncated to kIDTextMax characters only after all of it has been checked, so a
    // long but well-formed ID is cut, not rejected.
    id->assign(text.substr(0, kIDTextMax));
    return 0;
}

int EingangLesenAntwort(std::string_view antwort, char adresse, char kanal, double* wert) {
    constexpr int kFalsch = -404054;
    // `kanal` is compared as a character, so it must be the digit character such as '2'. The
    // number starts at index 5 and excludes the trailing CR.
    const char echo[] = {'V', kanal, 'R'};
    if (antwort.size() > kEingangAntwortMax || !BeginntMit(antwort, adresse, {echo, 3}) ||
        antwort.back() != kCr) {
        return kFalsch;
    }
    double zahl = 0.0;
    if (!ZahlLesen(antwort.substr(5, antwort.size() - 6), &zahl)) {
        return kFalsch;
    }
    *wert = zahl;
    return 0;
}

int StatusLesenAntwort(std::string_view antwort, char adresse, int wort, int* wert) {
    // After ByteAntwort has confirmed a 9-byte frame, antwort[3] is in range. Word 1 expects '1',
    // and any other word expects '2'.
    const long zahl = ByteAntwort(antwort, adresse, 'S', '\0');
    if (zahl < 0) {
        return -404145;
    }
    if (wort == 1 && antwort[3] != '1') {
        return -404146;
    }
    if (wort != 1 && antwort[3] != '2') {
        return -404147;
    }
    *wert = static_cast<int>(zahl);
    return 0;
}

int ModusLesenAntwort(std::string_view antwort, char adresse, int* modus) {
    // The mode answer must read "M1R$" after the address.
    const long zahl = ByteAntwort(antwort, adresse, 'M', '1');
    if (zahl < 0) {
        return -404159;
    }
    *modus = static_cast<int>(zahl);
    return 0;
}

int SpeicherLesenAntwort(std::string_view antwort, char adresse, int typ, int start, int anzahl,
                         unsigned char* daten) {
    // The empty test comes first so that back() is valid. The exact length comes from
    // SpeicherAntwortLaenge.
    if (antwort.empty() || antwort.back() != kCr) {
        return -404105;
    }
    if (anzahl < 0 || antwort.size() != SpeicherAntwortLaenge(anzahl)) {
        return -404106;
    }
    // Layout: 2-4 "BDR", 5 type digit, 6-9 start, 10-13 count, then two hex digits per byte from
    // 14, four sum digits, and CR.
    if (!BeginntMit(antwort, adresse, "BDR") || antwort[5] != static_cast<char>('0' + typ) ||
        HexLesen(antwort, 6, 4) != start || HexLesen(antwort, 10, 4) != anzahl) {
        return -404107;
    }
    // First pass checks every digit and the sum; only a good block reaches `daten`.
    unsigned summe = 1;
    for (int i = 0; i < anzahl; ++i) {
        const std::size_t pos = 14 + 2 * static_cast<std::size_t>(i);
        const int hoch = Hexchar2Int(antwort[pos]);
        if (hoch < 0) {
            return -404108;
        }
        const int tief = Hexchar2Int(antwort[pos + 1]);
        if (tief < 0) {
            return -404109;
        }
        // This is the same sum as Speichersumme, starting at 1, computed straight from the digit
        // pairs.
        summe += static_cast<unsigned>(16 * hoch + tief);
    }
    const std::size_t summenPos = 14 + 2 * static_cast<std::size_t>(anzahl);
    unsigned gesendet = 0;
    for (int k = 0; k < 4; ++k) {
        const int ziffer = Hexchar2Int(antwort[summenPos + k]);
        if (ziffer < 0) {
            // Each bad sum digit has its own code, from -404110 for the first digit to -404113 for
            // the fourth.
            return -404110 - k;
        }
        gesendet = gesendet * 16 + static_cast<unsigned>(ziffer);
    }
    // Only the low 16 bits are compared, matching the four transmitted digits.
    if (gesendet != (summe & 0xFFFFu)) {
        return -406114;
    }
    // The second pass decodes digits that the first pass already verified, so Hexchar2Int cannot
    // return -1 here. `daten` must hold `anzahl` bytes.
    for (int i = 0; i < anzahl; ++i) {
        const std::size_t pos = 14 + 2 * static_cast<std::size_t>(i);
        daten[i] = static_cast<unsigned char>(16 * Hexchar2Int(antwort[pos]) +
                                              Hexchar2Int(antwort[pos + 1]));
    }
    return 0;
}

}  // namespace Geraeteprotokoll
