// The characteristic to the box's slot and back: the slot image and its block
// transfer, and the selection of a slot through output 4 with the rise time.
//
// Every road takes the port (OffenerComPort) and the address (ComAdresse) when it
// starts and holds the box (GeraeteZugriff) from its first exchange to its last.
// Device errors go to the error display; the roads return only what their buttons
// show in a pop-up.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "characteristic/KennlinienSpeicherabbild.h"

// Codes of the roads.
inline constexpr int kFehlerKennlSendenSlot = -1024506;
inline constexpr int kFehlerKennlLeerenKeinPort = -122507;
inline constexpr int kFehlerKennlModusKeinPort = -122509;
inline constexpr int kFehlerKennlSchreibenKeinPort = -122510;
inline constexpr int kFehlerKennlLesenSlot = -1024511;
inline constexpr int kFehlerKennlKeineKennlinien = -1026512;
inline constexpr int kFehlerKennlPruefsumme = -897513;
inline constexpr int kFehlerKennlAusgang2 = -1019514;
inline constexpr int kFehlerKennlLesenKeinPort = -122524;
inline constexpr int kFehlerKennlLesenVerweigert = -1026525;
inline constexpr int kFehlerKennlAuswahlKeinPort = -122544;

// Writes the characteristic into the slot of KENNLPNL_KURVENNR, blanking all seven
// slots first when the box holds curves of the generator. Returns only its own
// refusals: -1023505 (table too long) or -1024506 (slot), both before any exchange.
[[nodiscard]] int KennlinieSenden();
// Reads the slot back into the characteristic, without snapshot or changed flag.
// Returns -1024511 (slot), the code of a failed mode read, or -600527 / -600528 (no
// memory for the decoding, everything as it was).
[[nodiscard]] int KennlinieLesen();

// The empty image into slots 1..7, without progress pop-up: the first code, or 0.
[[nodiscard]] int GeraetKennlinienspeicherLeeren();
// Reads the mode byte: *gueltig = 1 when it marks characteristic curves (0x02 set,
// 0x04 clear), else 0. 0, -122509 (no port) or the command's code.
[[nodiscard]] int KennliniendatenGueltigLesen(int* gueltig);
// The block writer and reader of the shared transfer with the characteristic's mode
// bits, codes and progress texts ("Daten senden", "Daten lesen").
[[nodiscard]] int KennlSpeicherabbildSchreiben(std::span<const std::uint8_t> abbild, int start,
                                               bool fortschritt);
[[nodiscard]] int KennlSpeicherabbildLesen(int start, std::span<std::uint8_t> puffer,
                                           bool fortschritt);
// n table entries of the image from byte `erster` become the points of curve c, which
// is replaced only when they are whole. 0 (also after the pop-up for more than 4096
// entries), or -600527 / -600528 with the curve as it was.
[[nodiscard]] int KennlinieDekodieren(int c, std::span<const std::uint8_t> abbild,
                                      std::size_t erster, int n);

// Output 4 of the box to the slot number (1..7 on its 0..10 scale): 0, -122544 or the
// command's code, each also on the error display.
[[nodiscard]] int KennlinienauswahlAusgeben();

// Callbacks of the rise-time slide and of "über Ausg.4 anwählen".
int Anstiegszeit_Callback(int panel, int control, int event, void* callbackData,
                          std::intptr_t eventData1, std::intptr_t eventData2);
int Ausgang4Setzen_Callback(int panel, int control, int event, void* callbackData,
                            std::intptr_t eventData1, std::intptr_t eventData2);
