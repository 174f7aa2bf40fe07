/*
 * Writes and reads the plain-text form of a characteristic. KennlinienTextBauen writes the header
 * lines, then one tab-separated line per point with the running x and the y, both as percent text.
 * KennlinienTextLesen parses such lines back, turning each x distance into the previous point's
 * length and checking ranges and order. KennlinieUebernehmen copies the first anzahl points of one
 * curve into another.
 */
#include "characteristic/KennlinienTextformat.h"

#include <cmath>
#include <new>
#include <stdexcept>
#include <utility>

#include "platform/util/numbers.h"

namespace {

constexpr double kToleranz = 1e-6;

const char* const kKopf[] = {"# Kennlinie exportiert aus DMV7-Steuerung",
                             "# Spalte 1 = X-Wert in Prozent", "# Spalte 2 = Y-Wert in Prozent",
                             ""};

Importfehler Zeilenfehler(int code, int zeile, std::string_view text) {
    return {code, ZeilenMeldung(zeile, text)};
}

}  // namespace

util::TextFile KennlinienTextBauen(std::span<const KurvenPunkt> punkte) {
    util::TextFile datei;
    for (const char* zeile : kKopf) {
        datei.AddLine(zeile, kFehlerKennlExportSchreiben);
    }
    // Lengths from a file may be any int32: their sum is kept in double.
    double x = 0.0;
    for (const KurvenPunkt& p : punkte) {
        // x is the sum of the earlier lengths: lengths 10 and 20 give x values 0, 10 and 30.
        datei.AddLine(ProzentText(x) + "\t" + ProzentText(p.y), kFehlerKennlExportSchreiben);
        x += p.laenge;
    }
    datei.AddLine("", kFehlerKennlExportSchreiben);
    return datei;
}

Importfehler KennlinienTextLesen(std::string bytes, KennlinienDaten* arbeit) {
    ImportZeilen zeilen(std::move(bytes));
    // anzahl is zeroed first and set again only on success, so after any error the curve counts no
    // points even if punkte holds some.
    arbeit->anzahl = 0;
    util::SeamVector<KurvenPunkt>& punkte = arbeit->punkte;
    punkte.clear();
    double xVorher = 0.0;
    std::string zeile;
    int nummer = 0;
    while (zeilen.Naechste(&zeile, &nummer)) {
        const auto felder = util::SplitFields(zeile);
        double x = 0.0, y = 0.0;
        // ParseDecimal takes no "nan" or "inf": a number that is read is finite.
        if (felder.size() < 2 || !util::ParseDecimal(felder[0], &x) ||
            !util::ParseDecimal(felder[1], &y)) {
            return Zeilenfehler(kFehlerKennlImportWerte, nummer, "Falsche oder zu wenig Werte.");
        }
        try {
            // The point is appended before the range checks, so one that fails a check stays in
            // punkte.
            punkte.emplace_back();
        } catch (const std::bad_alloc&) {
            return {kFehlerKennlImportSpeicher, ""};
        } catch (const std::length_error&) {
            return {kFehlerKennlImportSpeicher, ""};
        }
        const std::size_t index = punkte.size() - 1;
        if (y < 0.0 || y > 100.0) {
            return {kFehlerKennlImportY, BereichsMeldung(nummer, "Y-Wert", y)};
        }
        // y is stored as a digital value before x is checked.
        punkte[index] = {.y = DigitalAusProzent(y), .laenge = 0, .zeitbasis = 0};
        if (x < 0.0 || x > 100.0) {
            return {kFehlerKennlImportX, BereichsMeldung(nummer, "X-Wert", x)};
        }
        if (index == 0) {
            if (std::fabs(x) > kToleranz) {
                return Zeilenfehler(kFehlerKennlImportStart, nummer, "Kurve muß bei X=0 beginnen.");
            }
        } else {
            const double dx = x - xVorher;
            // Written as a negation so that an x equal to or below the previous one fails as well.
            if (!(dx > kToleranz)) {
                return Zeilenfehler(kFehlerKennlImportFallend, nummer,
                                    "X-Achse nicht fortlaufend.");
            }
            // Truncated: a step from 0 to 10 % gives 4095 × 10 / 100 = 409.5, hence 409, while a
            // step of 0.02 % gives 0.819, hence 0 and the error below.
            const auto laenge = static_cast<std::int32_t>((4095.0 * dx) / 100.0);
            if (laenge < 1) {
                return Zeilenfehler(kFehlerKennlImportAbstand, nummer,
                                    "X-Unterschied zwischen zwei Punkten muß größer Null sein.");
            }
            // The length belongs to the previous point, as its distance to this one.
            punkte[index - 1].laenge = laenge;
        }
        xVorher = x;
    }
    if (punkte.empty()) {
        return {kFehlerKennlImportLeer, "Keine Kurvendaten gefunden."};
    }
    // The last point has no successor, so its length is 0.
    punkte.back().laenge = 0;
    arbeit->anzahl = static_cast<std::int32_t>(punkte.size());
    return {};
}

int KennlinieUebernehmen(KennlinienDaten& ziel, const KennlinienDaten& quelle) {
    try {
        // Only the first anzahl points are copied, and ziel changes only after the copy succeeds,
        // so it stays intact on failure.
        util::SeamVector<KurvenPunkt> punkte(quelle.punkte.begin(),
                                             quelle.punkte.begin() + quelle.anzahl);
        ziel.punkte.swap(punkte);
    } catch (const std::bad_alloc&) {
        return kFehlerKennlUebernehmen;
    } catch (const std::length_error&) {
        return kFehlerKennlUebernehmen;
    }
    ziel.anzahl = quelle.anzahl;
    return 0;
}
