#include "QELPWL4.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstring>
#include <memory>
#include <new>
#include <string>

#include "platform/rs232/rs232.h"

namespace {

using Geraeteprotokoll::Quittungscodes;

// The longest request (147 characters) needs 0.31 s at 4800 Bd; a queue still
// not empty after a second will not drain.
constexpr double kAbflussFrist = 1.0;

using Uhr = std::chrono::steady_clock;

// How long the line must rest before a late answer counts as over: two characters
// take 4 ms at 4800 Bd, but USB adapters hand bytes over in bursts up to 16 ms apart.
constexpr double kRuheSekunden = 0.02;

// The one thing the library remembers between commands: an exchange that ended out
// of step with the box. The box may still be answering; those bytes must not pass
// for the answer of the next command.
struct Nachlauf {
    bool offen = false;
    char adresse = 0;
    Uhr::time_point ruheFruehestens{};  // the line counts as quiet no earlier than this
};

enum class Taktverlust {
    kStille,      // nothing came, or the answer stopped: the box may still go on, late
    kGeschwaetz,  // a stray byte, or a line past its limit: the box is talking now
};

struct Portzustand {
    double lesezeit = rs232::kDefaultTimeout;
    Nachlauf nachlauf;
};

std::array<Portzustand, 9> sgPorts;  // by port number 1..8

Portzustand* Zustand(int port) {
    return port >= 1 && port <= 8 ? &sgPorts[static_cast<std::size_t>(port)] : nullptr;
}

void AusDemTakt(int port, char adresse, Taktverlust art) {
    if (Portzustand* z = Zustand(port)) {
        const auto frist = std::chrono::duration_cast<Uhr::duration>(
            std::chrono::duration<double>(art == Taktverlust::kStille ? z->lesezeit : 0.0));
        z->nachlauf = {true, adresse, Uhr::now() + frist};
    }
}

// Before a command that reads an answer: after an exchange out of step, wait until
// the line rests (after a silence: no earlier than a read time-out after it),
// throwing away what comes. A read at another address need not wait: its answer's address echo
// refuses another box's late bytes. A write must, whatever its address: a bare ACK
// names no box.
void NachlaufAbwarten(int port, char adresse, bool lesebefehl) {
    Portzustand* z = Zustand(port);
    if (z == nullptr || !z->nachlauf.offen || (lesebefehl && adresse != z->nachlauf.adresse)) {
        return;
    }
    z->nachlauf.offen = false;
    const double rest = std::max(
        0.0, std::chrono::duration<double>(z->nachlauf.ruheFruehestens - Uhr::now()).count());
    // A line that never rests holds the command one more time-out at most; the
    // flush and the answer checks then do what they can.
    (void)rs232::DiscardUntilQuiet(port, rest, kRuheSekunden, rest + z->lesezeit);
}

// How one command reports the steps of its exchange.
struct Ablauf {
    int flush;      // class -112 code, or 0 for FlushInOut's own code
    int schreiben;  // write failed, also when the output queue did not drain
    int kurz;       // fewer bytes accepted than the frame holds
    Quittungscodes quittung;
    int fehlt;  // an answer byte did not come (read commands)
};

// Steps 3 to 7: flush, write, drain, acknowledgement (unless quittungLesen is false).
int Senden(int port, const std::string& rahmen, const Ablauf& a, bool quittungLesen) {
    const char adresse = rahmen.size() > 1 ? rahmen[1] : '\0';
    if (quittungLesen) {
        NachlaufAbwarten(port, adresse, a.fehlt != 0);
    }
    const int flush = FlushInOut(port);
    if (flush != 0) {
        return a.flush != 0 ? a.flush : flush;
    }
    const int laenge = static_cast<int>(rahmen.size());
    const int geschrieben = rs232::ComWrt(port, rahmen.data(), laenge);
    if (geschrieben < 0) {
        return a.schreiben;
    }
    if (geschrieben < laenge) {
        return a.kurz;
    }
    if (rs232::WaitOutQEmpty(port, kAbflussFrist) != 0) {
        (void)rs232::FlushOutQ(port);  // the code below tells what went wrong
        return a.schreiben;
    }
    if (!quittungLesen) {
        return 0;
    }
    const int byte = rs232::ComRdByte(port);
    if (byte < 0) {
        AusDemTakt(port, adresse, Taktverlust::kStille);
    } else if (byte != Geraeteprotokoll::kAck && byte != Geraeteprotokoll::kNak &&
               byte != Geraeteprotokoll::kCan) {
        AusDemTakt(port, adresse, Taktverlust::kGeschwaetz);
    }
    return Geraeteprotokoll::QuittungAuswerten(byte, a.quittung);
}

// Step 8: bytes up to and including CR, at most `grenze` of them, into
// puffer[grenze + 1] (closed with a zero). *laenge receives the count.
int AntwortSammeln(int port, char adresse, char* puffer, std::size_t grenze, int fehlt,
                   std::size_t* laenge) {
    std::size_t n = 0;
    while (n < grenze) {
        const int byte = rs232::ComRdByte(port);
        if (byte < 0) {
            AusDemTakt(port, adresse, Taktverlust::kStille);
            return fehlt;
        }
        puffer[n++] = static_cast<char>(byte);
        if (byte == Geraeteprotokoll::kCr) {
            break;
        }
    }
    if (n == grenze && (n == 0 || puffer[n - 1] != Geraeteprotokoll::kCr)) {
        AusDemTakt(port, adresse, Taktverlust::kGeschwaetz);  // the rest may still be coming
    }
    puffer[n] = '\0';
    *laenge = n;
    return 0;
}

// A read command with a short fixed limit: send, collect into a local buffer, then
// hand the answer to auswerten (its parser), whose result is the command's.
template <std::size_t kGrenze, class Auswerten>
int Lesen(int port, const std::string& rahmen, const Ablauf& a, Auswerten auswerten) {
    const int fehler = Senden(port, rahmen, a, true);
    if (fehler != 0) {
        return fehler;
    }
    char puffer[kGrenze + 1];
    std::size_t laenge = 0;
    const int sammeln = AntwortSammeln(port, rahmen[1], puffer, kGrenze, a.fehlt, &laenge);
    if (sammeln != 0) {
        return sammeln;
    }
    return auswerten(std::string_view(puffer, laenge));
}

// '&' reaches every box and none of them acknowledges.
bool Sammeladresse(char adresse) {
    return adresse == '&';
}

constexpr Ablauf kIDLesen{0, -101008, -114009, {-402010, -405011, -403012, -404013}, -404014};
constexpr Ablauf kDeviceFunction{0, -101037, -101038, {-402039, -405040, -403041, -404042}, 0};
constexpr Ablauf kEingangLesen{
    -112046, -101047, -114048, {-402049, -405050, -403051, -404052}, -404053};
constexpr Ablauf kAusgangSchreiben{
    -112062, -101063, -101064, {-402065, -405066, -403067, -404068}, 0};
constexpr Ablauf kStatusLesen{0, -101138, -114139, {-402140, -405141, -403142, -404143}, -404144};
constexpr Ablauf kModusLesen{0, -101152, -114153, {-402154, -405155, -403156, -404157}, -404158};
constexpr Ablauf kModusSchreiben{
    -112162, -101163, -101164, {-402165, -405166, -403167, -404168}, 0};
constexpr Ablauf kSpeicherSchreiben{0, -101125, -101126, {-402127, -405128, -403129, -404130}, 0};
constexpr Ablauf kSpeicherLesen{0, -101097, -114098, {-402099, -405100, -403101, -404102}, -404104};
constexpr Ablauf kBaudrateSchreiben{0, -101019, -101020, {-402021, -405022, -403023, -404024}, 0};
constexpr Ablauf kAdresseSchreiben{0, -101028, -101029, {-402030, -405031, -403032, -404033}, 0};

}  // namespace

int QELPWL4_Open(int port, int baud) {
    if (baud != 4800 && baud != 9600 && baud != 19200 && baud != 38400) {
        return -125001;
    }
    if (port < 1 || port > 8) {
        return -100002;
    }
    const std::string name = "com" + std::to_string(port);
    if (rs232::OpenComConfig(port, name.c_str(), baud, rs232::kParityOdd, 7, 1, 512, 512) != 0) {
        return -100003;
    }
    if (Portzustand* z = Zustand(port)) {
        *z = Portzustand{};
    }
    return 0;
}

int QELPWL4_Close(int port) {
    if (Portzustand* z = Zustand(port)) {
        *z = Portzustand{};
    }
    return rs232::CloseCom(port) != 0 ? -103004 : 0;
}

int QELPWL4_Timeout(int port, double sekunden) {
    if (rs232::SetComTime(port, sekunden) != 0) {
        return -111005;
    }
    if (Portzustand* z = Zustand(port)) {
        z->lesezeit = sekunden;
    }
    return 0;
}

int QELPWL4_PortVerschwunden(int port) {
    return rs232::PortGone(port) ? 1 : 0;
}

int FlushInOut(int port) {
    if (rs232::FlushInQ(port) != 0) {
        return -124148;
    }
    if (rs232::FlushOutQ(port) != 0) {
        return -123149;
    }
    return 0;
}

int QELPWL4_IDLesen(int port, char adresse, char* id) {
    std::string rahmen;
    int fehler = Geraeteprotokoll::IDLesenAnfrage(adresse, &rahmen);
    if (fehler != 0) {
        return fehler;
    }
    std::string text;
    fehler = Lesen<Geraeteprotokoll::kIDAntwortMax>(
        port, rahmen, kIDLesen, [&](std::string_view antwort) {
            return Geraeteprotokoll::IDLesenAntwort(antwort, adresse, &text);
        });
    if (fehler != 0) {
        return fehler;
    }
    const std::size_t n = text.copy(id, Geraeteprotokoll::kIDTextMax);
    id[n] = '\0';
    return 0;
}

int QELPWL4_DeviceFunction(int port, char adresse, const char* funktion) {
    std::string rahmen;
    const int fehler = Geraeteprotokoll::DeviceFunctionAnfrage(adresse, funktion, &rahmen);
    if (fehler != 0) {
        return fehler;
    }
    return Senden(port, rahmen, kDeviceFunction, !Sammeladresse(adresse));
}

int QELPWL4_EingangLesen(int port, char adresse, const char* eingang, double* wert) {
    std::string rahmen;
    int fehler = Geraeteprotokoll::EingangLesenAnfrage(adresse, eingang, &rahmen);
    if (fehler != 0) {
        return fehler;
    }
    return Lesen<Geraeteprotokoll::kEingangAntwortMax>(
        port, rahmen, kEingangLesen, [&](std::string_view antwort) {
            return Geraeteprotokoll::EingangLesenAntwort(antwort, adresse, eingang[1], wert);
        });
}

int QELPWL4_AusgangSchreiben(int port, char adresse, const char* ausgang, double wert) {
    std::string rahmen;
    const int fehler = Geraeteprotokoll::AusgangSchreibenAnfrage(adresse, ausgang, wert, &rahmen);
    if (fehler != 0) {
        return fehler;
    }
    return Senden(port, rahmen, kAusgangSchreiben, !Sammeladresse(adresse));
}

int QELPWL4_StatusLesen(int port, char adresse, int wort, int* wert) {
    std::string rahmen;
    int fehler = Geraeteprotokoll::StatusLesenAnfrage(adresse, wort, &rahmen);
    if (fehler != 0) {
        return fehler;
    }
    return Lesen<Geraeteprotokoll::kStatusAntwortMax>(
        port, rahmen, kStatusLesen, [&](std::string_view antwort) {
            return Geraeteprotokoll::StatusLesenAntwort(antwort, adresse, wort, wert);
        });
}

int QELPWL4_ModusLesen(int port, char adresse, int* modus) {
    std::string rahmen;
    int fehler = Geraeteprotokoll::ModusLesenAnfrage(adresse, &rahmen);
    if (fehler != 0) {
        return fehler;
    }
    return Lesen<Geraeteprotokoll::kModusAntwortMax>(
        port, rahmen, kModusLesen, [&](std::string_view antwort) {
            return Geraeteprotokoll::ModusLesenAntwort(antwort, adresse, modus);
        });
}

int QELPWL4_ModusSchreiben(int port, char adresse, int setzen, int maske) {
    std::string rahmen;
    const int fehler = Geraeteprotokoll::ModusSchreibenAnfrage(adresse, setzen, maske, &rahmen);
    if (fehler != 0) {
        return fehler;
    }
    return Senden(port, rahmen, kModusSchreiben, !Sammeladresse(adresse));
}

int QELPWL4_SpeicherSchreiben(int port, char adresse, int typ, int start, int anzahl,
                              const unsigned char* daten) {
    std::string rahmen;
    const int fehler =
        Geraeteprotokoll::SpeicherSchreibenAnfrage(adresse, typ, start, anzahl, daten, &rahmen);
    if (fehler != 0) {
        return fehler;
    }
    return Senden(port, rahmen, kSpeicherSchreiben, !Sammeladresse(adresse));
}

int QELPWL4_SpeicherLesen(int port, char adresse, int typ, int start, int anzahl,
                          unsigned char* daten) {
    std::string rahmen;
    int fehler = Geraeteprotokoll::SpeicherLesenAnfrage(adresse, typ, start, anzahl, &rahmen);
    if (fehler != 0) {
        return fehler;
    }
    fehler = Senden(port, rahmen, kSpeicherLesen, true);
    if (fehler != 0) {
        return fehler;
    }
    const std::size_t grenze = Geraeteprotokoll::SpeicherAntwortLaenge(anzahl);
    std::unique_ptr<char[]> puffer(new (std::nothrow) char[grenze + 1]);
    if (!puffer) {
        return -600103;
    }
    // A block's answer has exactly this length: told so, the port takes it in a few
    // wake-ups instead of one per character. The call fails only on a port that is not
    // open, which the first read reports.
    (void)rs232::ExpectInput(port, static_cast<int>(grenze), Geraeteprotokoll::kCr);
    std::size_t laenge = 0;
    fehler = AntwortSammeln(port, adresse, puffer.get(), grenze, kSpeicherLesen.fehlt, &laenge);
    if (fehler != 0) {
        return fehler;
    }
    // The parser checks digits and sum before it writes a single byte of daten.
    return Geraeteprotokoll::SpeicherLesenAntwort(std::string_view(puffer.get(), laenge), adresse,
                                                  typ, start, anzahl, daten);
}

int QELTZN6_BaudrateSchreiben(int port, int adresse, int baud) {
    std::string rahmen;
    const int fehler = Geraeteprotokoll::BaudrateSchreibenAnfrage(adresse, baud, &rahmen);
    if (fehler != 0) {
        return fehler;
    }
    return Senden(port, rahmen, kBaudrateSchreiben,
                  adresse != Geraeteprotokoll::kTzn6Sammeladresse);
}

int QELTZN6_AdresseSchreiben(int port, int adresse, int neueAdresse) {
    std::string rahmen;
    const int fehler = Geraeteprotokoll::AdresseSchreibenAnfrage(adresse, neueAdresse, &rahmen);
    if (fehler != 0) {
        return fehler;
    }
    return Senden(port, rahmen, kAdresseSchreiben, true);
}

int QELDMV7_ParameterSchreiben(int, int, const char*, double) {
    return 0;
}

int QELDMV7_ParameterLesen(int, int, const char*, double*) {
    return 0;
}
