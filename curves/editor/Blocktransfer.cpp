/*
 * Moves the device images between a byte span and the box's memory type 4. The writer cuts the
 * data at 64-byte address boundaries and then writes the mode bits. The reader checks the mode
 * byte first and then fills the buffer in blocks. Both hold the device (GeraeteZugriff) for the
 * whole call, take port and address at the start, and show a wait cursor. Both can show the
 * optional progress pop-up that Fortschritt removes on every return.
 */
#include "curves/editor/Blocktransfer.h"

#include <algorithm>
#include <cstddef>

#include "device/QELPWL4.h"
#include "frame/ComPanel.h"
#include "frame/Geraetezugriff.h"
#include "platform/ui/progress.h"
#include "platform/ui/ui.h"

namespace {

// The progress pop-up for the length of one transfer; removed on every road out.
class Fortschritt {
  public:
    // Without a description no dialog is made; dialog_ stays 0, so Setzen and the destructor do
    // nothing.
    explicit Fortschritt(const Fortschrittsanzeige* anzeige) {
        if (anzeige != nullptr) {
            dialog_ = ui::CreateProgressDialog(anzeige->titel, anzeige->text, 1,
                                               ui::kProgressPercentMarker, "");
        }
    }
    ~Fortschritt() {
        if (dialog_ > 0) {
            (void)ui::DiscardProgressDialog(dialog_);
        }
    }
    Fortschritt(const Fortschritt&) = delete;
    Fortschritt& operator=(const Fortschritt&) = delete;

    void Setzen(std::size_t fertig, std::size_t gesamt) {
        if (dialog_ > 0) {
            // Whole percent, e.g. 128 of 640 bytes gives 20; a total of 0 shows 100 rather than
            // dividing by zero.
            const std::size_t prozent = gesamt > 0 ? 100 * fertig / gesamt : 100;
            (void)ui::UpdateProgressDialog(dialog_, static_cast<int>(prozent));
        }
    }

  private:
    int dialog_ = 0;
};

}  // namespace

int Blocklaenge(int adresse, int rest) {
    // The double modulo keeps the offset in 0..63 even for a negative address. Address 100: 100 %
    // 64 = 36, so 28 bytes to the boundary; with 10 left the block is 10. Address -10 gives offset
    // 54 and 10 bytes.
    const int bisGrenze =
        kSpeicherblock - ((adresse % kSpeicherblock) + kSpeicherblock) % kSpeicherblock;
    return std::min(bisGrenze, rest);
}

int SpeicherBlockweiseSchreiben(int start, std::span<const unsigned char> daten,
                                Speicherinhalt inhalt, int keinPortCode,
                                const Fortschrittsanzeige* fortschritt) {
    // The device is held before the port is looked up and stays held until every return, including
    // the early one.
    GeraeteZugriff belegt;
    const int port = OffenerComPort();
    const char adresse = ComAdresse();
    if (port < 0) {
        return keinPortCode;
    }
    ui::WaitCursor warten;
    Fortschritt anzeige(fortschritt);
    std::size_t geschrieben = 0;
    // Empty data sends no block but still goes on to both mode commands.
    while (geschrieben < daten.size()) {
        const int a = start + static_cast<int>(geschrieben);
        const int n = Blocklaenge(a, static_cast<int>(daten.size() - geschrieben));
        const int code = QELPWL4_SpeicherSchreiben(port, adresse, kSpeichertyp, a, n,
                                                   daten.data() + geschrieben);
        if (code != 0) {
            return code;
        }
        geschrieben += static_cast<std::size_t>(n);
        anzeige.Setzen(geschrieben, daten.size());
    }
    // Only a whole image is marked as holding this kind.
    if (const int code = QELPWL4_ModusSchreiben(port, adresse, 0, inhalt.anderesBit); code != 0) {
        return code;
    }
    // The other kind's bit is cleared before the own one is set, so the two are not set at once.
    return QELPWL4_ModusSchreiben(port, adresse, 1, inhalt.eigenesBit);
}

int SpeicherBlockweiseLesen(int start, std::span<unsigned char> puffer, Speicherinhalt inhalt,
                            int keinPortCode, int verweigerungCode,
                            const Fortschrittsanzeige* fortschritt) {
    GeraeteZugriff belegt;
    const int port = OffenerComPort();
    const char adresse = ComAdresse();
    if (port < 0) {
        return keinPortCode;
    }
    ui::WaitCursor warten;
    int modus = 0;
    if (const int code = QELPWL4_ModusLesen(port, adresse, &modus); code != 0) {
        return code;
    }
    // Refused unless the own bit is set and the other is clear, e.g. a mode of 0x06 refuses both
    // kinds.
    if ((modus & inhalt.eigenesBit) == 0 || (modus & inhalt.anderesBit) != 0) {
        return verweigerungCode;
    }
    Fortschritt anzeige(fortschritt);
    std::size_t gelesen = 0;
    // do-while: one block is requested even for an empty buffer, with n = 0.
    do {
        const int a = start + static_cast<int>(gelesen);
        // The box reads across its 64-byte boundaries; only writes keep to them.
        const int n = std::min(kSpeicherblock, static_cast<int>(puffer.size() - gelesen));
        const int code =
            QELPWL4_SpeicherLesen(port, adresse, kSpeichertyp, a, n, puffer.data() + gelesen);
        if (code != 0) {
            return code;
        }
        gelesen += static_cast<std::size_t>(n);
        anzeige.Setzen(gelesen, puffer.size());
    } while (gelesen < puffer.size());
    return 0;
}
