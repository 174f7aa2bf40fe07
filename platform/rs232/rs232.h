// The serial port: COM1..COM8 on POSIX termios.
//
// The calls keep the shape the device library expects of an RS-232 library:
// small ints for results, a port number as handle, one byte read at a time with
// a read time-out. Device names "com1".."com8" resolve to the link or file
// ports/comN in the current directory when it exists, otherwise /dev/ttyS(N-1).
//
// Nothing here waits by spinning: reads sleep in poll() up to the read time-out
// (and, for an answer of known length, for the time its bytes need on the line),
// and the wait for an empty output queue sleeps for the time the queued bytes
// need on the line. Time-outs run on the real clock, also in tests on the virtual
// one (util/clock.h): the line is outside the program. Not thread-safe: one thread
// (the user-interface thread) owns all ports; debug builds abort a call from
// another thread once the interface has claimed its thread (util::ClaimInterfaceThread).
#pragma once

#include <string>

struct termios;

namespace rs232 {

enum Parity { kParityNone = 0, kParityOdd = 1, kParityEven = 2 };

// Results below zero. Every call returns one of these on failure.
inline constexpr int kErrPortNumber = -2;   // port outside 1..8
inline constexpr int kErrNotOpen = -3;      // the port is not open
inline constexpr int kErrAlreadyOpen = -4;  // OpenComConfig on an open port (it stays open)
inline constexpr int kErrArgument = -5;     // baud, parity, bits, queue size, time-out, buffer
inline constexpr int kErrOpenFailed = -6;   // device missing, not a terminal, or settings refused
inline constexpr int kErrIo = -7;           // the device failed or hung up
inline constexpr int kErrTimeout = -8;      // nothing within the read time-out, or bound passed

inline constexpr int kDefaultQueueSize = 512;
inline constexpr double kDefaultTimeout = 5.0;  // seconds, until SetComTime

// Opens port 1..8 on the named device (empty or null: "comN" of the port) at
// 4800, 9600, 19200 or 38400 Bd, raw, without hardware or software handshake.
// Data bits 5..8, stop bits 1 or 2; queue sizes <= 0 take kDefaultQueueSize.
// With fewer than 8 data bits every received byte is masked to them, as the line
// would (a pseudo-terminal ignores the character size). Stale input is dropped.
// 0 when opened, negative on failure. Opening an open port is refused and leaves
// it as it was.
[[nodiscard]] int OpenComConfig(int port, const char* deviceName, long baud, int parity,
                                int dataBits, int stopBits, int inQueueSize, int outQueueSize);
// 0 when closed, negative when the port was not open. Bytes still queued get the
// time they need on the line (at most 1 s), then the rest is dropped.
[[nodiscard]] int CloseCom(int port);
// Read time-out in seconds for ComRdByte (also the longest ComWrt waits for room
// in a full output queue); 0 means do not wait. 0 when set.
[[nodiscard]] int SetComTime(int port, double seconds);
// Queues bytes for sending; returns the number accepted, negative on error.
// When the device and the output queue are full it waits up to the time-out
// for room and returns how many bytes it could take.
[[nodiscard]] int ComWrt(int port, const char* buffer, int count);
// The next received byte 0..255, or negative when none came within the read
// time-out (kErrTimeout) or the device failed (kErrIo).
[[nodiscard]] int ComRdByte(int port);
// The next `count` bytes ComRdByte hands out are one answer, which may end early with
// the byte `terminator` (negative: none). A read of the empty input queue then sleeps
// until all but the last of the answer's missing bytes should have come on the line
// and takes what came, waking only for the last byte or after a look that found
// nothing, instead of once per character. Each byte still waits at most the read
// time-out after the one before it (the first after the call), counted from the look
// that saw that one, at most a tenth of the time-out after it came: after a longer
// pause the read for the missing byte reports kErrTimeout, when a byte-by-byte read
// would. Flushing or discarding the input ends the answer. 0 when set, negative on
// error.
[[nodiscard]] int ExpectInput(int port, int count, int terminator);
// Bytes still waiting to be sent (our queue plus the device driver's), negative
// on error. A pseudo-terminal reports its driver queue as always empty.
[[nodiscard]] int GetOutQLen(int port);
// 0 when emptied, negative on error.
[[nodiscard]] int FlushInQ(int port);
[[nodiscard]] int FlushOutQ(int port);

// Waits until the output queue is empty or the bound has passed, sleeping for
// the time the queued bytes need on the line rather than spinning. 0 when empty,
// kErrTimeout when the bound passed, another negative code when the queue length
// cannot be read.
[[nodiscard]] int WaitOutQEmpty(int port, double boundSeconds);

// Drops received bytes until at least `waitSeconds` have passed and then no byte
// has come for `quietSeconds`, or until `boundSeconds` have passed: after an
// exchange that went wrong, so that a late answer is not taken for the next one.
// 0 when the line was quiet, kErrTimeout when bytes still came at the bound,
// another negative code when the device failed.
[[nodiscard]] int DiscardUntilQuiet(int port, double waitSeconds, double quietSeconds,
                                    double boundSeconds);

// True when the open port reported that its device is gone (a hang-up, EIO,
// ENXIO or ENODEV, as when a USB adapter is pulled): nothing will pass until it
// is closed and opened again. False for a port that is not open.
[[nodiscard]] bool PortGone(int port);

// The terminal settings OpenComConfig handed to the driver, for tests: a
// pseudo-terminal keeps 8 data bits without parity whatever it is told, so the
// driver's own settings cannot show them. False when the port is not open.
[[nodiscard]] bool RequestedTermios(int port, termios* settings);

// The host path a device name such as "com3" stands for (see above); other
// names are taken as paths and returned unchanged.
std::string HostDevicePath(const std::string& deviceName);

}  // namespace rs232
