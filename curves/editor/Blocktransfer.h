// The box's memory type 4 in blocks: the one writer and the one reader of the device
// images. The curve image and the characteristic slots share that memory, and two
// bits of the mode byte say which of them it holds; each transfer passes its own bit
// and the other kind's, its code for "no port" and its progress texts.
//
//   curve image:      Speicherinhalt{0x04, 0x02}, no port -122430 (write) / -122431
//                     (read), refused -1018471, progress "Daten senden" / "Daten lesen"
//   characteristic:   Speicherinhalt{0x02, 0x04}, its own codes
//
// Port and address are taken from the connection window (OffenerComPort, ComAdresse)
// when the call starts. A written block is min(64 - address % 64, remaining) bytes, so
// no write crosses a 64-byte boundary of the device address; from address 0 that is
// blocks of 64 and a shorter last one. A read block is min(64, remaining) bytes from
// the start address, wherever the boundaries lie. Both hold the box (GeraeteZugriff)
// throughout.
#pragma once

#include <span>
#include <string>

inline constexpr int kSpeichertyp = 4;
inline constexpr int kSpeicherblock = 64;

// The mode bits of one kind of image.
struct Speicherinhalt {
    int eigenesBit;  // set after a write; must be set for a read
    int anderesBit;  // cleared before it is set; must be clear for a read
};

// The progress pop-up of a transfer: modal, percent marker, no cancel button.
struct Fortschrittsanzeige {
    std::string titel;
    std::string text;
};

// Bytes of the written block that starts at `adresse` with `rest` bytes still to go.
int Blocklaenge(int adresse, int rest);

// Writes `daten` from device address `start` (with the pop-up when `fortschritt` is
// given, updated after each block to 100 x written / length in whole percent), then
// clears the other kind's bit and sets its own. The first failure ends the transfer
// at once: no later block and no mode command is sent. 0, keinPortCode, or the code
// of the command that failed.
[[nodiscard]] int SpeicherBlockweiseSchreiben(int start, std::span<const unsigned char> daten,
                                              Speicherinhalt inhalt, int keinPortCode,
                                              const Fortschrittsanzeige* fortschritt);

// Reads the mode byte first: its code, or `verweigerungCode` unless the own bit is set
// and the other clear. Then reads puffer.size() bytes from `start` in blocks into
// puffer (block address - start), at least one block even for no bytes (which the
// command refuses). 0, keinPortCode, or the first code met; after a failure the
// buffer holds the blocks read so far and must not be used.
[[nodiscard]] int SpeicherBlockweiseLesen(int start, std::span<unsigned char> puffer,
                                          Speicherinhalt inhalt, int keinPortCode,
                                          int verweigerungCode,
                                          const Fortschrittsanzeige* fortschritt);
