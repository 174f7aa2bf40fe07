// The measurement log's lines for any configuration record (352 bytes as a file could
// hold them), any percentages (NaN and huge ones included), either input-4 mode and
// any clock digits: every line keeps its fields and its one line end, no number has
// more than 15 decimals, and a unit shows as its bytes, never as a directive.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>

#include "direct/Messprotokoll.h"
#include "platform/util/util.h"

namespace {

void Pruefen(bool ok) {
    if (!ok) {
        std::abort();
    }
}

// The line as the file gets it: Windows-1252 with CR LF; exactly one line end, at the
// end, and `tabs` tabs.
void ZeilePruefen(const std::string& zeile, std::size_t tabs) {
    Pruefen(!zeile.empty() && zeile.back() == '\n');
    const std::string datei = util::Utf8ToCp1252(zeile);
    Pruefen(std::count(datei.begin(), datei.end(), '\n') == 1);
    Pruefen(datei.find('\r') == std::string::npos);
    Pruefen(static_cast<std::size_t>(std::count(datei.begin(), datei.end(), '\t')) == tabs);
}

// A number field: at most 15 decimals.
void ZahlPruefen(const std::string& feld) {
    const std::size_t punkt = feld.find('.');
    Pruefen(punkt == std::string::npos || feld.size() - punkt - 1 <= 15);
}

// Special values the fuzzer reaches by one byte.
double Prozent(const std::uint8_t* p) {
    switch (p[0] % 8) {
        case 0:
            return std::numeric_limits<double>::quiet_NaN();
        case 1:
            return 1e300;
        case 2:
            return -1e300;
        case 3:
            return std::numeric_limits<double>::infinity();
        default: {
            double v = 0.0;
            std::memcpy(&v, p + 1, sizeof v);
            return v;
        }
    }
}

std::string Ziffern(const std::uint8_t* p, int n) {
    std::string s;
    for (int i = 0; i < n; ++i) {
        s += static_cast<char>('0' + p[i] % 10);
    }
    return s;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    constexpr std::size_t kWerte = 8 * 9;
    constexpr std::size_t kUhr = 14;
    if (size < kKonfigBytes + kWerte + kUhr + 1) {
        return 0;
    }
    const KonfigDaten k =
        KonfigAusBytes(std::span<const std::uint8_t, kKonfigBytes>(data, kKonfigBytes));
    const std::uint8_t* p = data + kKonfigBytes;
    ProtokollMesswerte w;
    for (int n = 0; n < kKonfigKanaele; ++n, p += 9) {
        w.eingangProzent[n] = Prozent(p);
    }
    for (int n = 0; n < kKonfigKanaele; ++n, p += 9) {
        w.ausgangProzent[n] = Prozent(p);
    }
    const std::string datum = Ziffern(p, 2) + "-" + Ziffern(p + 2, 2) + "-" + Ziffern(p + 4, 4);
    const std::string zeit =
        Ziffern(p + 8, 2) + ":" + Ziffern(p + 10, 2) + ":" + Ziffern(p + 12, 2);
    w.eingang4Analog = (p[kUhr] & 1) != 0;

    for (const KonfigSeite seite : {KonfigSeite::Eingang, KonfigSeite::Ausgang}) {
        for (int n = 0; n < kKonfigKanaele; ++n) {
            const std::string z = ProtokollBereichszeile(k, seite, n);
            ZeilePruefen(z, 0);
            // "<side><n>: <low>..<high> <unit>": the unit is the line's end as it is stored.
            const std::string einheit = ProtokollEinheit(k, seite, n);
            Pruefen(z.size() > einheit.size() + 1 &&
                    z.compare(z.size() - einheit.size() - 2, einheit.size() + 2,
                              " " + einheit + "\n") == 0);
            const std::size_t doppelpunkt = z.find(": ");
            const std::size_t bis = z.find("..", doppelpunkt);
            Pruefen(doppelpunkt == 8 && bis != std::string::npos);
            ZahlPruefen(z.substr(doppelpunkt + 2, bis - doppelpunkt - 2));
            const std::size_t ende = z.size() - einheit.size() - 2;
            ZahlPruefen(z.substr(bis + 2, ende - bis - 2));
            const int d = KanalNachkommastellen(k, seite, n);
            Pruefen(d >= 0 && d <= 15);
        }
    }
    ZeilePruefen(ProtokollSpaltenzeile(k), 9);

    const ProtokollDatenzeile z = ProtokollDatenzeileBauen(k, datum, zeit, w);
    ZeilePruefen(z.text, 9);
    Pruefen(z.text.compare(0, 20,
                           datum.substr(3, 2) + "." + datum.substr(0, 2) + "." + datum.substr(6) +
                               "\t" + zeit + "\t") == 0);
    Pruefen(z.eingaengeAb == 20 && z.ausgaengeAb > z.eingaengeAb && z.ausgaengeAb < z.text.size());
    std::size_t a = z.eingaengeAb;
    for (int feld = 0; feld < 8; ++feld) {
        const std::size_t e = z.text.find_first_of("\t\n", a);
        const std::string zahl = z.text.substr(a, e - a);
        if (feld == 3 && !w.eingang4Analog) {
            Pruefen(zahl == "-----");
        } else {
            ZahlPruefen(zahl);
        }
        if (feld == 3) {
            Pruefen(e + 1 == z.ausgaengeAb);
        }
        a = e + 1;
    }
    Pruefen(ProtokollzeileFehlercode(z, 0) == kProtokollZeitFehler &&
            ProtokollzeileFehlercode(z, z.eingaengeAb) == kProtokollEingangFehler &&
            ProtokollzeileFehlercode(z, z.ausgaengeAb) == kProtokollAusgangFehler);
    return 0;
}
