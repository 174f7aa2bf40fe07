/*
 * Turns a configuration record and readings into the log's text. Decimals come from a channel's
 * physical range over 4095 steps. A value comes from mapping a percentage through the digital
 * scale and the record's rule. The range, column and data lines are built from these, with control
 * characters in units replaced. ProtokollDatenzeileBauen records where the input and output fields
 * start, so ProtokollzeileFehlercode can map a short write to the field it stopped in.
 */
#include "direct/Messprotokoll.h"

#include <cmath>

#include "platform/util/numbers.h"
#include "platform/util/util.h"

namespace {

// Beyond 15 decimals a double has no more digits to show.
constexpr int kMaxNachkommastellen = 15;
// What a channel without a usable range shows: the default channel's decimals.
constexpr int kErsatzNachkommastellen = 3;

// Each value takes the decimals of its channel's whole range, so a column keeps one width of
// decimals from line to line.
std::string Wert(const KonfigDaten& k, KonfigSeite seite, int kanal, double prozent) {
    return util::FormatFixed(ProzentZuPhysik(k, seite, kanal, prozent),
                             KanalNachkommastellen(k, seite, kanal));
}

}  // namespace

int Nachkommastellen(double unten, double oben, int schritte) {
    const double groesse = std::fabs(oben - unten);
    if (!std::isfinite(groesse) || groesse == 0.0 || schritte <= 0) {
        return kErsatzNachkommastellen;
    }
    // Example: 0..10 over 4095 steps is a step of 0.00244; -log10 gives 2.61, and the ceiling
    // gives 3.
    const double d = std::ceil(-std::log10(groesse / schritte));
    // A step of 1 or more lands here. For 0..10000 the step is 2.44, and ceil(-0.39) is -0, which
    // is not above 0, so the result is 0.
    if (!(d > 0.0)) {
        return 0;
    }
    if (d >= kMaxNachkommastellen) {
        return kMaxNachkommastellen;
    }
    // d is already whole; the 0.5 keeps the truncating cast from dropping a unit.
    return static_cast<int>(d + 0.5);
}

int KanalNachkommastellen(const KonfigDaten& k, KonfigSeite seite, int kanal) {
    const KonfigBereich b = KonfigPhysikBereich(k, seite, kanal);
    return Nachkommastellen(b.min, b.max, kProtokollSchritte);
}

double ProzentZuPhysik(const KonfigDaten& k, KonfigSeite seite, int kanal, double prozent) {
    // Example: 50 % is digital 2047.5, passed on unrounded.
    return KonfigDigitalZuPhysik(k, seite, kanal, kDigitalMax * prozent / 100.0);
}

std::string ProtokollEinheit(const KonfigDaten& k, KonfigSeite seite, int kanal) {
    std::string bytes = EinheitBytes((*KonfigSeiteFelder(k, seite).einheit)[kanal]);
    // Bytes are replaced in the stored Windows-1252 form, before the conversion to UTF-8; 0x7F
    // (DEL) counts as a control character too.
    for (char& c : bytes) {
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7F) {
            c = '?';
        }
    }
    return util::Cp1252ToUtf8(bytes);
}

std::string ProtokollBereichszeile(const KonfigDaten& k, KonfigSeite seite, int kanal) {
    const KonfigBereich b = KonfigPhysikBereich(k, seite, kanal);
    // Both ends use the decimals of the range between them.
    const int d = Nachkommastellen(b.min, b.max, kProtokollSchritte);
    return std::string(seite == KonfigSeite::Eingang ? "Eingang" : "Ausgang") +
           std::to_string(kanal + 1) + ": " + util::FormatFixed(b.min, d) + ".." +
           util::FormatFixed(b.max, d) + " " + ProtokollEinheit(k, seite, kanal) + "\n";
}

std::string ProtokollSpaltenzeile(const KonfigDaten& k) {
    std::string z = "Datum\tUhrzeit";
    // Inputs come first, then outputs, which gives eight unit columns after Datum and Uhrzeit:
    // nine tabs.
    for (const KonfigSeite seite : {KonfigSeite::Eingang, KonfigSeite::Ausgang}) {
        for (int n = 0; n < kKonfigKanaele; ++n) {
            z += seite == KonfigSeite::Eingang ? "\tEing" : "\tAusg";
            z += std::to_string(n + 1) + "[" + ProtokollEinheit(k, seite, n) + "]";
        }
    }
    return z + "\n";
}

ProtokollDatenzeile ProtokollDatenzeileBauen(const KonfigDaten& k, std::string_view datum,
                                             std::string_view zeit, const ProtokollMesswerte& w) {
    ProtokollDatenzeile z;
    // The clock's date is month, day and year; the log shows day.month.year.
    const std::size_t s1 = datum.find('-');
    // Example: "MM-DD-YYYY" has hyphens at 2 and 5, so the pieces become "DD" "." "MM" "." "YYYY".
    // A date without two hyphens is copied unchanged.
    const std::size_t s2 = s1 == std::string_view::npos ? s1 : datum.find('-', s1 + 1);
    if (s2 != std::string_view::npos) {
        z.text.append(datum.substr(s1 + 1, s2 - s1 - 1))
            .append(".")
            .append(datum.substr(0, s1))
            .append(".")
            .append(datum.substr(s2 + 1));
    } else {
        z.text.append(datum);
    }
    z.text.append("\t").append(zeit).append("\t");

    // In the usual form, "DD.MM.YYYY\tHH:MM:SS\t", the inputs start at offset 20.
    z.eingaengeAb = z.text.size();
    for (int n = 0; n < kKonfigKanaele; ++n) {
        // Index 3 is input 4; it gets the placeholder when the box uses it as its start/stop
        // input.
        if (n == 3 && !w.eingang4Analog) {
            z.text.append(kProtokollKeinWert);
        } else {
            z.text += Wert(k, KonfigSeite::Eingang, n, w.eingangProzent[n]);
        }
        z.text += "\t";
    }
    z.ausgaengeAb = z.text.size();
    for (int n = 0; n < kKonfigKanaele; ++n) {
        z.text += Wert(k, KonfigSeite::Ausgang, n, w.ausgangProzent[n]);
        // The last output ends the line with "\n" instead of a tab.
        z.text += n + 1 < kKonfigKanaele ? "\t" : "\n";
    }
    return z;
}

int ProtokollzeileFehlercode(const ProtokollDatenzeile& z, std::size_t geschrieben) {
    // Example: 20 bytes written with eingaengeAb 20 means the first input byte is missing, which
    // gives the input code, not the time code.
    if (geschrieben < z.eingaengeAb) {
        return kProtokollZeitFehler;
    }
    if (geschrieben < z.ausgaengeAb) {
        return kProtokollEingangFehler;
    }
    return kProtokollAusgangFehler;
}
