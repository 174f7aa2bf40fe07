/*
 * Builds the box's curve image and takes a read-back apart again. KurvenSpeicherabbildBauen clears
 * the 32768 bytes, appends each used curve's points through KurvenpunktKodieren from byte 96 on,
 * notes where each area ends, fills the header and the dither fields, and writes the checksum
 * last. Reading takes two steps: KurvenabbildkopfLesen checks the count and the area ends and
 * yields the image length. KurvenabbildLesen then checks the checksum over that length and decodes
 * each area through KurvenpunkteDekodieren. Each step writes its result only on success.
 */
#include "curves/KurvenSpeicherabbild.h"

#include <algorithm>
#include <new>

#include "curves/Zeitbasis.h"
#include "device/Geraeteprotokoll.h"
#include "platform/util/bytes.h"

namespace {

// Byte offsets of the header fields; each per-curve field holds four 16-bit values, two bytes
// apart.
constexpr int kPruefsumme = 0;
constexpr int kBereichEnden = 2;
constexpr int kZyklen = 10;
constexpr int kRuhezustaende = 18;
constexpr int kAnzahl = 26;
constexpr int kDitherSchritte = 32;
constexpr int kDitherTeiler = 34;
constexpr int kDitherTabelle = 36;
// The first allocation of an area's points; larger areas grow from there.
constexpr std::size_t kErsteZuteilung = 64;

// Only the low 16 bits go in, so a negative dither step is stored as two's complement: -1 becomes
// 0xFFFF.
void Put16(std::span<std::uint8_t> b, int at, long long v) {
    util::PutBigEndian(b, static_cast<std::size_t>(at), static_cast<std::uint64_t>(v) & 0xFFFF, 2);
}

// Reads unsigned, 0..65535; a stored -1 comes back as 65535.
int Get16(std::span<const std::uint8_t> b, int at) {
    return static_cast<int>(util::GetBigEndian(b, static_cast<std::size_t>(at), 2));
}

bool AnzahlGueltig(int anzahl) {
    return anzahl == 1 || anzahl == 2 || anzahl == 4;
}

}  // namespace

Kodierfehler KurvenpunktKodieren(Kurvenabbildbytes& bild, int* position, const KurvenPunkt& p) {
    const int at = *position;
    // The whole 9-byte record must fit: at 32759 it ends at byte 32767 and is accepted, at 32760
    // it is refused.
    if (at < 0 || at + kGeraetpunkt > kAbbildGroesse) {
        return Kodierfehler::kKeinPlatz;
    }
    // Checked before any byte is written, so a refusal leaves both image and position unchanged.
    const int geraetecode = ZeitbasisGeraetecode(p.zeitbasis);
    if (geraetecode < 0) {
        return Kodierfehler::kUnbekannteZeitbasis;
    }
    Put16(bild, at, p.y);
    Put16(bild, at + 2, p.laenge);
    bild[static_cast<std::size_t>(at + 4)] = static_cast<std::uint8_t>(geraetecode);
    // Bytes 5..8 of the record are the four zero bytes.
    std::fill_n(bild.begin() + at + 5, 4, std::uint8_t{0});
    *position = at + kGeraetpunkt;
    return Kodierfehler::kKeiner;
}

std::uint16_t SpeicherPruefsumme(const std::uint8_t* bild, int a, int b) {
    // b is inclusive: a = 2, b = 5 sums four bytes.
    return Speichersumme(bild + a, static_cast<std::size_t>(b - a + 1));
}

void KurvenSpeicherabbildBauen(const Kurvenabbildquelle& q, Kurvenabbild* abbild) {
    Kurvenabbildbytes& b = abbild->bytes;
    // Clearing first leaves the areas beyond the count and the unused table entries zero.
    b.fill(0);
    abbild->laenge = 0;
    abbild->fehler = Kodierfehler::kKeiner;
    // The clamped count is also the value stored in byte 26; it is not checked against 1, 2 or 4
    // here.
    const int anzahl = std::clamp(q.anzahl, 0, kKurven);
    int position = kAbbildKopf;
    for (int k = 0; k < anzahl; ++k) {
        const KurvenDaten& kurve = q.kurven[static_cast<std::size_t>(k)];
        const int n = Punktzahl(kurve);
        for (int i = 0; i < n; ++i) {
            abbild->fehler =
                KurvenpunktKodieren(b, &position, kurve.punkte[static_cast<std::size_t>(i)]);
            // A refusal returns with laenge 0 and no checksum; the bytes written so far stay in
            // the array.
            if (abbild->fehler != Kodierfehler::kKeiner) {
                return;
            }
        }
        // The end is the index of the area's last byte: one curve of two points ends at 96 + 18 -
        // 1 = 113.
        Put16(b, kBereichEnden + 2 * k, position - 1);
    }
    // Written for all four curves, whatever the count.
    for (int k = 0; k < kKurven; ++k) {
        Put16(b, kZyklen + 2 * k, q.zyklen[static_cast<std::size_t>(k)]);
        Put16(b, kRuhezustaende + 2 * k, q.ruhezustand[static_cast<std::size_t>(k)]);
    }
    b[kAnzahl] = static_cast<std::uint8_t>(anzahl);
    if (!q.ditherAn) {
        Put16(b, kDitherSchritte, 1);
        Put16(b, kDitherTeiler, 1);
        Put16(b, kDitherTabelle, 0);
    } else {
        // A record from elsewhere than the pop-up may hold anything; the table must
        // end before the point records.
        const int schritte = std::clamp(q.dither.schritte, 1, kDitherTabelleMax);
        Put16(b, kDitherSchritte, schritte);
        Put16(b, kDitherTeiler, std::clamp(q.dither.teiler, 1, 255));
        for (int j = 0; j < schritte; ++j) {
            Put16(b, kDitherTabelle + 2 * j,
                  std::clamp(q.dither.tabelle[static_cast<std::size_t>(j)], -32768, 32767));
        }
    }
    // Computed last, over bytes 2 up to the last record, so it covers the count, the dither fields
    // and every point.
    Put16(b, kPruefsumme, SpeicherPruefsumme(b.data(), 2, position - 1));
    abbild->laenge = position;
}

int KurvenabbildkopfLesen(std::span<const std::uint8_t> kopf, Kurvenabbildkopf* ergebnis) {
    // A short buffer reports the count error.
    if (kopf.size() < static_cast<std::size_t>(kAbbildKopf)) {
        return kFehlerKurvenanzahl;
    }
    Kurvenabbildkopf k;
    k.pruefsumme = static_cast<std::uint16_t>(Get16(kopf, kPruefsumme));
    for (int i = 0; i < kKurven; ++i) {
        const std::size_t s = static_cast<std::size_t>(i);
        k.bereichEnde[s] = Get16(kopf, kBereichEnden + 2 * i);
        k.zyklen[s] = Get16(kopf, kZyklen + 2 * i);
        k.ruhezustand[s] = Get16(kopf, kRuhezustaende + 2 * i);
    }
    k.anzahl = kopf[kAnzahl];
    if (!AnzahlGueltig(k.anzahl)) {
        return kFehlerKurvenanzahl;
    }
    // In 64 bits, so that no sum of 16-bit fields wraps round.
    long long anfang = kAbbildKopf;
    for (int i = 0; i < k.anzahl; ++i) {
        const long long ende = k.bereichEnde[static_cast<std::size_t>(i)];
        if (anfang < kAbbildKopf || ende < anfang) {
            return kFehlerBereichAnfang;
        }
        // 32767 is the highest end allowed; 32768 would be refused.
        if (ende + 1 > kAbbildGroesse) {
            return kFehlerBereichEnde;
        }
        anfang = ende + 1;
    }
    // Areas ending at 113 and 131 give a length of 132.
    k.laenge = static_cast<int>(anfang);
    *ergebnis = k;
    return 0;
}

int KurvenpunkteDekodieren(std::span<const std::uint8_t> bild, int erster, int letzter,
                           util::SeamVector<KurvenPunkt>* punkte) {
    if (erster < 0 || letzter < erster) {
        return kFehlerBereichAnfang;
    }
    if (letzter >= static_cast<int>(bild.size())) {
        return kFehlerPunktAbgeschnitten;
    }
    util::SeamVector<KurvenPunkt> neu;
    try {
        // Rounded up to whole records: 18 bytes give (18 + 8) / 9 = 2. The reservation is capped
        // at 64; larger areas grow by doubling below.
        const std::size_t saetze = static_cast<std::size_t>(letzter - erster + 1 + 8) / 9;
        neu.reserve(std::clamp<std::size_t>(saetze, 1, kErsteZuteilung));
    } catch (const std::bad_alloc&) {
        return kFehlerPunkteZuteilen;
    }
    for (int p = erster; p <= letzter; p += kGeraetpunkt) {
        // A trailing piece shorter than a record fails: in an area 96..110 the second record would
        // end at 113.
        if (p + kGeraetpunkt - 1 > letzter) {
            return kFehlerPunktAbgeschnitten;
        }
        const int geraetecode = bild[static_cast<std::size_t>(p + 4)];
        if (geraetecode > 7) {
            return kFehlerGeraetezeitbasis;
        }
        if (neu.size() == neu.capacity()) {
            try {
                neu.reserve(2 * neu.capacity());
            } catch (const std::bad_alloc&) {
                return kFehlerPunkteWachsen;
            }
        }
        KurvenPunkt punkt;
        punkt.y = Get16(bild, p);
        punkt.laenge = Get16(bild, p + 2);
        punkt.zeitbasis = static_cast<std::uint8_t>(ZeitbasisAusGeraetecode(geraetecode));
        neu.push_back(punkt);
    }
    try {
        // Exactly as many as were read: a large area keeps no doubled capacity.
        util::SeamVector<KurvenPunkt> genau(neu.begin(), neu.end());
        // The swap happens only after every record was read, so *punkte stays untouched on any
        // failure.
        punkte->swap(genau);
    } catch (const std::bad_alloc&) {
        return kFehlerPunkteGroesse;
    }
    return 0;
}

int KurvenabbildLesen(const Kurvenabbildkopf& kopf, std::span<const std::uint8_t> bild,
                      GelesenesKurvenabbild* ergebnis) {
    const int ende = kopf.laenge - 1;
    // A length below the header, or a buffer shorter than the length, is reported as a checksum
    // error.
    if (kopf.laenge < kAbbildKopf || bild.size() < static_cast<std::size_t>(kopf.laenge)) {
        return kFehlerPruefsumme;
    }
    if (SpeicherPruefsumme(bild.data(), 2, ende) != kopf.pruefsumme) {
        return kFehlerPruefsumme;
    }
    GelesenesKurvenabbild neu;
    neu.anzahl = kopf.anzahl;
    // Areas lie back to back, as the header check demanded: each starts one byte after the
    // previous end.
    int anfang = kAbbildKopf;
    for (int k = 0; k < kopf.anzahl; ++k) {
        const std::size_t s = static_cast<std::size_t>(k);
        const int bereichEnde = kopf.bereichEnde[s];
        if (const int code = KurvenpunkteDekodieren(bild, anfang, bereichEnde, &neu.punkte[s]);
            code != 0) {
            return code;
        }
        neu.zyklen[s] = kopf.zyklen[s];
        neu.ruhezustand[s] = kopf.ruhezustand[s];
        anfang = bereichEnde + 1;
    }
    // Runs only once every area has decoded, so a failure leaves *ergebnis unchanged. All four are
    // swapped, so the curves beyond the count end up empty.
    for (std::size_t s = 0; s < kKurven; ++s) {
        ergebnis->punkte[s].swap(neu.punkte[s]);
    }
    ergebnis->anzahl = neu.anzahl;
    ergebnis->zyklen = neu.zyklen;
    ergebnis->ruhezustand = neu.ruhezustand;
    return 0;
}
