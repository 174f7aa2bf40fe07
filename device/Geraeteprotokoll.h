// The box's serial protocol without the port: request frames and answer parsing.
//
// Every request builder checks its arguments in the command's order and returns
// the command's code for the first that fails; every answer parser checks the
// whole answer (echo, fields, CR) and writes its results only when it returns 0.
// The exchange over the port lives in QELPWL4.h.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// 0..9 for '0'..'9', 10..15 for 'a'..'f' and 'A'..'F', -1 for any other character.
int Hexchar2Int(char c);

// 1 plus the sum of the bytes, modulo 65536 (the sum of a memory block and of
// the device images).
std::uint16_t Speichersumme(const unsigned char* daten, std::size_t anzahl);

namespace Geraeteprotokoll {

inline constexpr int kAck = 0x06;
inline constexpr int kNak = 0x15;
inline constexpr int kCan = 0x18;
inline constexpr char kCr = '\r';

// '1'..'9' and 'a'..'f' address one box; writes may also go to '&', all boxes.
bool LeseadresseGueltig(char adresse);
bool SchreibadresseGueltig(char adresse);

// Longest answer of each read command, CR included.
inline constexpr std::size_t kIDAntwortMax = 29;
inline constexpr std::size_t kIDTextMax = kIDAntwortMax - 3;
inline constexpr std::size_t kEingangAntwortMax = 14;
inline constexpr std::size_t kStatusAntwortMax = 14;
inline constexpr std::size_t kModusAntwortMax = 14;
inline constexpr int kSpeicherSchreibenMax = 64;
inline constexpr int kSpeicherLesenMax = 65535;
// A memory read answer holds exactly this many characters, CR included.
constexpr std::size_t SpeicherAntwortLaenge(int anzahl) {
    return 2 * static_cast<std::size_t>(anzahl) + 19;
}

// The codes one command gives for its acknowledgement byte.
struct Quittungscodes {
    int nak;
    int can;
    int keine;  // no byte within the read time-out
    int fremd;  // any byte other than ACK, NAK and CAN
};
// byte: what ComRdByte returned (negative when nothing came). 0 for ACK.
[[nodiscard]] int QuittungAuswerten(int byte, const Quittungscodes& codes);

// Request frames, CR included.
[[nodiscard]] int IDLesenAnfrage(char adresse, std::string* rahmen);
[[nodiscard]] int DeviceFunctionAnfrage(char adresse, const char* funktion, std::string* rahmen);
[[nodiscard]] int EingangLesenAnfrage(char adresse, const char* eingang, std::string* rahmen);
[[nodiscard]] int AusgangSchreibenAnfrage(char adresse, const char* ausgang, double wert,
                                          std::string* rahmen);
[[nodiscard]] int StatusLesenAnfrage(char adresse, int wort, std::string* rahmen);
[[nodiscard]] int ModusLesenAnfrage(char adresse, std::string* rahmen);
[[nodiscard]] int ModusSchreibenAnfrage(char adresse, int setzen, int maske, std::string* rahmen);
[[nodiscard]] int SpeicherSchreibenAnfrage(char adresse, int typ, int start, int anzahl,
                                           const unsigned char* daten, std::string* rahmen);
[[nodiscard]] int SpeicherLesenAnfrage(char adresse, int typ, int start, int anzahl,
                                       std::string* rahmen);
// The other device of the family, addressed by number.
[[nodiscard]] int BaudrateSchreibenAnfrage(int adresse, int baud, std::string* rahmen);
[[nodiscard]] int AdresseSchreibenAnfrage(int adresse, int neueAdresse, std::string* rahmen);
// Address 9 is that device's common address: no acknowledgement follows.
inline constexpr int kTzn6Sammeladresse = 9;

// Answer parsers. `antwort` is what was collected: up to and including the
// first CR, or the command's limit without one.
[[nodiscard]] int IDLesenAntwort(std::string_view antwort, char adresse, std::string* id);
[[nodiscard]] int EingangLesenAntwort(std::string_view antwort, char adresse, char kanal,
                                      double* wert);
[[nodiscard]] int StatusLesenAntwort(std::string_view antwort, char adresse, int wort, int* wert);
[[nodiscard]] int ModusLesenAntwort(std::string_view antwort, char adresse, int* modus);
// daten receives `anzahl` bytes, and only when the whole answer and its sum are right.
[[nodiscard]] int SpeicherLesenAntwort(std::string_view antwort, char adresse, int typ, int start,
                                       int anzahl, unsigned char* daten);

// A decimal number as the box sends it: optional sign, digits, at most one
// decimal point, at least one digit; read in the C locale. False for anything else.
bool ZahlLesen(std::string_view text, double* wert);

}  // namespace Geraeteprotokoll
