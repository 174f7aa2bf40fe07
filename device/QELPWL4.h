// The box's commands over an open COM port: one function per command, each a
// whole exchange (check, frame, flush, write, drain, acknowledgement, answer).
//
// The library never repeats a command. Every function returns a Fehlercode
// (0 = success) and writes its output only on success. It remembers one thing per
// port: that an exchange ended out of step with the box (nothing within the read
// time-out, an answer that stopped, a stray byte). The next command that could take
// the box's late bytes for its own answer (any command to that address, a write
// to any) first waits until a read time-out has passed since and the line rests,
// then flushes as always; commands after a good exchange pay nothing.
#pragma once

#include "Geraeteprotokoll.h"

// Port 1..8 at 4800, 9600, 19200 or 38400 Bd, 7 data bits, odd parity, 1 stop bit.
[[nodiscard]] int QELPWL4_Open(int port, int baud);
[[nodiscard]] int QELPWL4_Close(int port);
// Read time-out of each byte, in seconds.
[[nodiscard]] int QELPWL4_Timeout(int port, double sekunden);
// Empties the input queue, then the output queue.
[[nodiscard]] int FlushInOut(int port);
// 1 when the open port reported that its device is gone (hang-up, EIO, ENXIO: a
// pulled USB adapter); nothing passes until it is closed and opened again. 0 otherwise.
[[nodiscard]] int QELPWL4_PortVerschwunden(int port);

// id: a buffer of at least 32 bytes; receives at most 26 characters and a zero.
[[nodiscard]] int QELPWL4_IDLesen(int port, char adresse, char* id);
// "start", "stopp" or "berechnen".
[[nodiscard]] int QELPWL4_DeviceFunction(int port, char adresse, const char* funktion);
// "e1".."e4"; the value on the box scale 0.0..10.0.
[[nodiscard]] int QELPWL4_EingangLesen(int port, char adresse, const char* eingang, double* wert);
// "a1".."a4"; 0.0..10.0 on the box scale.
[[nodiscard]] int QELPWL4_AusgangSchreiben(int port, char adresse, const char* ausgang,
                                           double wert);
// Status word 1 (Geraetestatusbits) or 2 (Geraetefehlerbits).
[[nodiscard]] int QELPWL4_StatusLesen(int port, char adresse, int wort, int* wert);
[[nodiscard]] int QELPWL4_ModusLesen(int port, char adresse, int* modus);
// Sets (setzen != 0) or clears the bits of maske (0..255) in the mode byte.
[[nodiscard]] int QELPWL4_ModusSchreiben(int port, char adresse, int setzen, int maske);

// Memory blocks of type 4: writes of 0..64 bytes, reads of 1..65535 bytes.
[[nodiscard]] int QELPWL4_SpeicherSchreiben(int port, char adresse, int typ, int start, int anzahl,
                                            const unsigned char* daten);
// daten must hold `anzahl` bytes; it is written only when the block came whole
// and its sum matched.
[[nodiscard]] int QELPWL4_SpeicherLesen(int port, char adresse, int typ, int start, int anzahl,
                                        unsigned char* daten);

// Commands of another device of the same family, addressed by number.
[[nodiscard]] int QELTZN6_BaudrateSchreiben(int port, int adresse, int baud);
[[nodiscard]] int QELTZN6_AdresseSchreiben(int port, int adresse, int neueAdresse);

// Kept for the device family's interface: they touch neither port nor value.
[[nodiscard]] int QELDMV7_ParameterSchreiben(int port, int adresse, const char* name, double wert);
[[nodiscard]] int QELDMV7_ParameterLesen(int port, int adresse, const char* name, double* wert);
