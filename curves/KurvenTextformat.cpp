/*
 * Turns the curve points into the tab-separated text and reads such text back into curve data. The
 * export writes each point's start time as the running sum of the earlier lines' durations. The
 * import goes the other way. It turns each time difference into a whole number of ticks of the
 * previous point's time base and stores that count as the previous point's length. All refusals go
 * through one lambda that fills *fehler and returns the code.
 */
#include "curves/KurvenTextformat.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <new>
#include <string_view>
#include <utility>

#include "curves/Zeitbasis.h"
#include "platform/util/numbers.h"

namespace {

constexpr const char* kKopf[] = {
    "# Kurven exportiert aus DMV7-Steuerung",
    "# Spalte 1 = Zeit in Sekunden",
    "# Spalte 2 = Y-Wert in Prozent",
    "# Spalte 3 = Zeitbasis",
    "# Spalte 4 = Kuvennummer",
    "",
};

// In seconds. A first point counts as starting at 0 within this tolerance, and two times must
// differ by more than it. It is also the smallest tolerance, in ticks, of the whole-tick test.
constexpr double kZeitToleranz = 1e-8;
// Set a little under 65535.5, so any accepted difference rounds to at most 65535 ticks.
constexpr double kTicksUnter = 65535.4;

// The tolerance of the whole-tick test: 10^-8 ticks, or where the times are so large
// that their last bits are coarser, eight units of their last place in ticks.
double TickToleranz(double t, double tVorher, double tickUs) {
    const double m = std::max(std::fabs(t), std::fabs(tVorher));
    const double ulp = std::nextafter(m, std::numeric_limits<double>::infinity()) - m;
    // Example: near t = 1000 s, one unit of the last place is 2^-43 s, about 1.1e-13 s. With a 1
    // µs tick, eight of them give about 9.1e-7 ticks, which outweighs 1e-8.
    return std::max(kZeitToleranz, 8.0 * ulp * 1e6 / tickUs);
}

struct Zeilenwerte {
    double t = 0.0;
    double y = 0.0;
    std::string_view zeitbasis;
    int kurve = 0;
};

// Returns false when fewer than four fields are present or when the time, value or curve number
// fails to parse. The time-base column is taken as it stands and checked by the caller.
bool ZeileLesen(std::string_view zeile, Zeilenwerte* w) {
    const auto felder = util::SplitFields(zeile);
    if (felder.size() < 4 || !util::ParseDecimal(felder[0], &w->t) ||
        !util::ParseDecimal(felder[1], &w->y) || !util::ParseInteger(felder[3], &w->kurve)) {
        return false;
    }
    w->zeitbasis = felder[2];
    return true;
}

}  // namespace

// Every curve gets its block closed by an empty line, even one without points.
util::TextFile KurvenTextBauen(const KurvenPunkteSicht& punkte, int schreibfehler) {
    util::TextFile text;
    for (const char* zeile : kKopf) {
        text.AddLine(zeile, schreibfehler);
    }
    for (std::size_t k = 0; k < kKurven; ++k) {
        const std::string nummer = std::to_string(k + 1);
        double zeit = 0.0;
        for (const KurvenPunkt& p : punkte[k]) {
            text.AddLine(util::FormatFixed(zeit, 5) + "\t" + ProzentText(p.y) + "\t" +
                             ZeitbasisText(p.zeitbasis) + "\t" + nummer,
                         schreibfehler);
            // Durations of 500000 and 250000 microseconds give the first three points the times
            // 0.00000, 0.50000 and 0.75000.
            zeit += GeradenDauer(p) / 1000.0 / 1000.0;
        }
        text.AddLine("", schreibfehler);
    }
    return text;
}

// Fills a local copy and moves it into *out only after the last line passed, so *out stays as it
// was on any refusal. The first faulty line, and its first failing check, decide the code.
int KurvenTextAuswerten(std::string bytes, KurvenImport* out, Importfehler* fehler) {
    KurvenImport arbeit;
    // A curve is closed as soon as a line of another curve follows, so lines for curves 1, 2, 1
    // are refused at the third line.
    std::array<bool, kKurven> geschlossen{};
    int aktuell = -1;  // none yet
    int index = 0;
    double zeitVorher = 0.0;
    int codeVorher = 0;

    auto abweisen = [&](int code, std::string meldung) {
        *fehler = {code, std::move(meldung)};
        return code;
    };

    ImportZeilen zeilen(std::move(bytes));
    std::string zeile;
    int nr = 0;
    while (zeilen.Naechste(&zeile, &nr)) {
        Zeilenwerte w;
        if (!ZeileLesen(zeile, &w)) {
            return abweisen(kFehlerImportWerte, ZeilenMeldung(nr, "Falsche oder zu wenig Werte."));
        }
        if (w.kurve < 1 || w.kurve > kKurven) {
            return abweisen(kFehlerImportKurvennummer,
                            ZeilenMeldung(nr, "Kurvennummer " + std::to_string(w.kurve) +
                                                  " ist nicht erlaubt."));
        }
        const int k = w.kurve - 1;
        if (geschlossen[static_cast<std::size_t>(k)]) {
            return abweisen(kFehlerImportZusammenhang,
                            ZeilenMeldung(nr, "Alle Punkte der Kurve " + std::to_string(w.kurve) +
                                                  " müssen zusammenhängend sein."));
        }
        if (k != aktuell) {
            if (aktuell >= 0) {
                geschlossen[static_cast<std::size_t>(aktuell)] = true;
            }
            aktuell = k;
            index = 0;
        }
        KurvenDaten& kurve = arbeit[static_cast<std::size_t>(k)];
        try {
            // The point is appended before its values are checked. A refused point never reaches
            // *out, because arbeit is discarded.
            kurve.punkte.emplace_back();
        } catch (const std::bad_alloc&) {
            return abweisen(kFehlerImportSpeicher, "");
        }
        kurve.anzahl = index + 1;
        KurvenPunkt& punkt = kurve.punkte.back();

        const int code = ZeitbasisAusText(w.zeitbasis);
        if (code == 0) {
            return abweisen(
                kFehlerImportZeitbasis,
                ZeilenMeldung(nr, "Unbekannte Zeitbasis '" + std::string(w.zeitbasis) + "'."));
        }
        punkt.zeitbasis = static_cast<std::uint8_t>(code);
        // Written as a negated comparison so that a NaN also lands in the refusal.
        if (!(w.y >= 0.0 && w.y <= 100.0)) {
            return abweisen(kFehlerImportYWert, BereichsMeldung(nr, "Y-Wert", w.y));
        }
        punkt.y = DigitalAusProzent(w.y);

        if (index == 0) {
            if (!(std::fabs(w.t) <= kZeitToleranz)) {
                return abweisen(kFehlerImportStart,
                                ZeilenMeldung(nr, "Kurve muß bei Zeit=0 beginnen."));
            }
        } else {
            const double d = w.t - zeitVorher;
            if (!(d > kZeitToleranz)) {
                return abweisen(kFehlerImportFortlaufend,
                                ZeilenMeldung(nr, "Zeitangaben nicht fortlaufend."));
            }
            // The previous point's time base sets the tick of the line that ends here, so the
            // length goes to the previous point. Example: 0.5 s with a 1000 µs tick is 500 ticks.
            const double tickUs = ZeitbasisInMikrosekunden(codeVorher);
            const double ticks = d * 1000.0 * 1000.0 / tickUs;
            if (!(ticks < kTicksUnter)) {
                return abweisen(kFehlerImportZuLang,
                                ZeilenMeldung(nr,
                                              "Kuvenabschnitt zu lang\n(muß kleiner sein als "
                                              "65536 Zeiteinheiten)."));
            }
            const double n = std::floor(ticks + 0.5);
            // The difference must lie within TickToleranz of a whole tick count: 500.0000000001
            // ticks passes as 500, while 500.3 is refused.
            if (!(std::fabs(ticks - n) < TickToleranz(w.t, zeitVorher, tickUs))) {
                return abweisen(
                    kFehlerImportRaster,
                    ZeilenMeldung(nr, "Zeitunterschied von " + util::FormatFixed(d, 3) +
                                          " Sekunden läßt sich nicht\ndurch die Zeitbasis " +
                                          ZeitbasisText(codeVorher) + " ausdrücken."));
            }
            // Reached when the difference exceeds 1e-8 s yet lies within the tolerance of zero
            // ticks.
            if (n < 1.0) {
                return abweisen(kFehlerImportNull,
                                ZeilenMeldung(nr,
                                              "Zeitunterschied zwischen zwei Punkten muß größer "
                                              "Null sein."));
            }
            kurve.punkte[static_cast<std::size_t>(index - 1)].laenge = static_cast<std::int32_t>(n);
        }
        zeitVorher = w.t;
        codeVorher = code;
        ++index;
    }

    bool punkte = false;
    for (KurvenDaten& kurve : arbeit) {
        if (kurve.anzahl > 0) {
            // The last point has no following point to give it a length, so it gets 1. Curves
            // without lines keep anzahl 0.
            kurve.punkte.back().laenge = 1;
            punkte = true;
        }
    }
    if (!punkte) {
        return abweisen(kFehlerImportLeer, "Keine Kurvendaten gefunden.");
    }
    *out = std::move(arbeit);
    return 0;
}
