/*
 * Builds and reads the 8224-byte slot image of a characteristic. Writing fills the table from the
 * curve points with KennlTabelleFuellen and then the header with KennlKopfFuellen, whose checksum
 * covers that table. KennlLeerabbild gives the 34-byte image of an empty slot. Reading goes
 * through KennlAbbildKopfLesen, KennlPruefsummeStimmt and KennlEintraege to learn how many entries
 * there are, and KennlTabelleDekodieren turns them into points of length 1.
 */
#include "characteristic/KennlinienSpeicherabbild.h"

#include <algorithm>
#include <new>

#include "device/Geraeteprotokoll.h"
#include "frame/KonfigDaten.h"
#include "platform/util/bytes.h"

namespace {

// So the checksum of an empty image runs over bytes 2..33.
constexpr std::size_t kKopfEnde = kKennlTabelleStart + 2;  // the empty image's last byte + 1

// Each table entry takes two big-endian bytes starting at byte at.
void Eintrag(KennlinienSpeicherabbild& abbild, std::size_t at, int wert) {
    util::PutBigEndian(abbild, at, static_cast<std::uint64_t>(wert), 2);
}

}  // namespace

// For example, slot 3 gives 2 × 8224 = 16448.
int KennlSlotAdresse(int slot) {
    return (slot - 1) * static_cast<int>(kKennlAbbildBytes);
}

std::uint16_t KennlSpeicherPruefsumme(std::span<const std::uint8_t> abbild, std::size_t a,
                                      std::size_t b) {
    // Both ends are counted: a = 2 and b = 33 sum 32 bytes.
    return Speichersumme(abbild.data() + a, b - a + 1);
}

int KennlTabelleFuellen(std::span<const KurvenPunkt> punkte, KennlinienSpeicherabbild& abbild) {
    std::size_t pos = kKennlTabelleStart;
    for (std::size_t i = 0; i < punkte.size(); ++i) {
        const double y1 = punkte[i].y;
        // The last point interpolates toward itself, so its entries stay flat.
        const double y2 = i + 1 < punkte.size() ? punkte[i + 1].y : y1;
        const std::int32_t l = punkte[i].laenge;
        for (std::int32_t j = 0; j < l; ++j) {
            // Tested before each write, so when the lengths run too long every whole entry up to
            // the table end is already written.
            if (pos + 2 > kKennlAbbildBytes) {
                return kFehlerKennlZuLang;
            }
            // With y1 = 100, y2 = 200 and L = 4, the entries are 100, 125, 150 and 175 before
            // rounding.
            Eintrag(abbild, pos, DigitalwertRunden(y1 + (y2 - y1) * j / l));
            pos += 2;
        }
    }
    // The remaining entries repeat the last point's y; an empty point list fills them with 0.
    const int rest = punkte.empty() ? 0 : DigitalwertRunden(punkte.back().y);
    for (; pos < kKennlAbbildBytes; pos += 2) {
        Eintrag(abbild, pos, rest);
    }
    return 0;
}

void KennlKopfFuellen(int ausgang2Digital, int anstiegszeitcode, KennlinienSpeicherabbild& abbild) {
    // Clears bytes 0..31, which also sets the empty flag at byte 9 to 0.
    std::fill_n(abbild.begin(), kKennlTabelleStart, std::uint8_t{0});
    util::PutBigEndian(abbild, 4, static_cast<std::uint64_t>(ausgang2Digital), 2);
    util::PutBigEndian(abbild, 6, static_cast<std::uint64_t>(anstiegszeitcode), 3);
    // The checksum goes in last, since its range includes the output-2 value and the rise-time
    // code just written.
    util::PutBigEndian(abbild, 0, KennlSpeicherPruefsumme(abbild, 2, kKennlAbbildBytes - 1), 2);
}

KennlinienLeerabbild KennlLeerabbild() {
    KennlinienLeerabbild b{};
    b[9] = 1;
    b[kKennlTabelleStart + 1] = 205;
    // The sum covers only bytes 2..33, the range KennlPruefsummeStimmt uses when byte 9 is set.
    util::PutBigEndian(b, 0, KennlSpeicherPruefsumme(b, 2, kKopfEnde - 1), 2);
    return b;
}

KennlAbbildKopf KennlAbbildKopfLesen(std::span<const std::uint8_t, kKennlAbbildBytes> abbild) {
    return {.pruefsumme = static_cast<std::uint16_t>(util::GetBigEndian(abbild, 0, 2)),
            .ausgang2 = static_cast<int>(util::GetBigEndian(abbild, 4, 2)),
            .anstiegszeitcode = static_cast<int>(util::GetBigEndian(abbild, 6, 3)),
            .leer = abbild[9]};
}

bool KennlPruefsummeStimmt(std::span<const std::uint8_t, kKennlAbbildBytes> abbild) {
    const KennlAbbildKopf kopf = KennlAbbildKopfLesen(abbild);
    // The empty flag picks the range: a set flag sums only bytes 2..33, as KennlLeerabbild does.
    const std::size_t ende = kopf.leer != 0 ? kKopfEnde - 1 : kKennlAbbildBytes - 1;
    return kopf.pruefsumme == KennlSpeicherPruefsumme(abbild, 2, ende);
}

int KennlEintraege(const KennlAbbildKopf& kopf) {
    return kopf.leer != 0 ? 1 : kKennlTabelleEintraege;
}

int KennlTabelleDekodieren(std::span<const std::uint8_t> abbild, std::size_t erster, int n,
                           util::SeamVector<KurvenPunkt>* punkte) {
    // erster is tested against the size first, so the later subtraction cannot wrap; then 2 × n
    // bytes must fit after erster.
    if (n < 0 || n > kKennlTabelleEintraege || erster > abbild.size() ||
        static_cast<std::size_t>(n) * 2 > abbild.size() - erster) {
        return kFehlerKennlZuVieleEintraege;
    }
    const auto anzahl = static_cast<std::size_t>(n);
    util::SeamVector<int> eintraege;
    try {
        eintraege.resize(anzahl);
    } catch (const std::bad_alloc&) {
        return kFehlerKennlDekodierListe;
    }
    for (std::size_t i = 0; i < anzahl; ++i) {
        eintraege[i] = static_cast<int>(util::GetBigEndian(abbild, erster + 2 * i, 2));
    }
    util::SeamVector<KurvenPunkt> neu;
    try {
        neu.resize(anzahl);
    } catch (const std::bad_alloc&) {
        return kFehlerKennlDekodierPunkte;
    }
    for (std::size_t i = 0; i < anzahl; ++i) {
        // Entries above 4095 are clamped to 4095.
        neu[i] = {.y = std::min(eintraege[i], 4095), .laenge = 1, .zeitbasis = 0};
    }
    // The result replaces *punkte only after both allocations and the decoding have succeeded.
    punkte->swap(neu);
    return 0;
}
