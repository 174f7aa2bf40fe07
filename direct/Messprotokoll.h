// The measurement log's text: the block header written at each start, one data line
// per tick and the direct window's texts. Plain data, no window and no file: the log
// operations (Protokolldatei) and the fuzz target feed it.
//
// Lines come as UTF-8 with "\n" at their end, the form inside the program; the log
// writer turns them into Windows-1252 with CR LF at the file's edge. Every number
// is printf's fixed form in the C locale, so a German desktop still writes decimal
// points, and units and values are only ever arguments, never part of a format.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "frame/KonfigDaten.h"

// The steps a channel's range is resolved in: the 4095 steps of the 12-bit values.
inline constexpr int kProtokollSchritte = kDigitalMax;

// Decimals that resolve one step of lower..upper: ceil(-log10(|upper - lower| /
// steps)), at least 0 and at most 15. A size of 0 or one that is not finite (a
// degenerate scaling, NaN from a file) gives 3, as the default channel shows.
int Nachkommastellen(double unten, double oben, int schritte);
// The decimals of a channel's physical range (digital 0 to 4095), for its displays
// and its log column.
int KanalNachkommastellen(const KonfigDaten& k, KonfigSeite seite, int kanal);

// The physical value of a percentage of the side's full scale, through the digital
// value 4095 * p / 100, unrounded.
double ProzentZuPhysik(const KonfigDaten& k, KonfigSeite seite, int kanal, double prozent);

inline constexpr std::string_view kProtokollStart = "\n\nDatenerfassung gestartet\n";
inline constexpr std::string_view kProtokollBeendet = "Datenerfassung beendet\n";
inline constexpr std::string_view kProtokollAbgebrochen = "Fehler - Datenübertragung abgebrochen\n";
// Input 4 while it is the box's start/stop input.
inline constexpr std::string_view kProtokollKeinWert = "-----";

// A unit as the log shows it: the stored name, with control characters (possible in a
// record from a file) as '?', so no unit can break a line or add a column.
std::string ProtokollEinheit(const KonfigDaten& k, KonfigSeite seite, int kanal);

// "Eingang1: 0.000..10.000 V\n", "Ausgang3: ...": the channel's range and unit.
std::string ProtokollBereichszeile(const KonfigDaten& k, KonfigSeite seite, int kanal);
// "Datum\tUhrzeit\tEing1[V]\t...\tAusg4[V]\n".
std::string ProtokollSpaltenzeile(const KonfigDaten& k);

// What a data line shows: the last reading of each input and the last value sent to
// each output, in percent of their side's full scale.
struct ProtokollMesswerte {
    std::array<double, kKonfigKanaele> eingangProzent{};
    std::array<double, kKonfigKanaele> ausgangProzent{};
    bool eingang4Analog = true;
};

// One data line with the places where its input and output fields begin, so a write
// that stopped short can be told by the field it stopped in.
struct ProtokollDatenzeile {
    std::string text;
    std::size_t eingaengeAb = 0;
    std::size_t ausgaengeAb = 0;
};

// datum as the clock gives it ("MM-DD-YYYY"), zeit "HH:MM:SS": "DD.MM.YYYY\tHH:MM:SS\t",
// the four inputs and the four outputs, each with its channel's decimals, tabs
// between, "\n" at the end.
ProtokollDatenzeile ProtokollDatenzeileBauen(const KonfigDaten& k, std::string_view datum,
                                             std::string_view zeit, const ProtokollMesswerte& w);

inline constexpr int kProtokollZeitFehler = -301311;
inline constexpr int kProtokollEingangFehler = -301312;
inline constexpr int kProtokollAusgangFehler = -301313;
// The code of a data line of which only the first `geschrieben` bytes reached the file:
// that of the field holding the first byte that did not.
int ProtokollzeileFehlercode(const ProtokollDatenzeile& z, std::size_t geschrieben);
