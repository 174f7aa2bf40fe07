// The serial port: COM1..COM8 on POSIX termios.
//
// The calls keep the shape the device library expects of an RS-232 library:
// small ints for results, a port number as handle, one byte read at a time with
// a read time-out. Device names "com1".."com8" resolve to the link or file
// ports/comN in the current directory when it exists, otherwise /dev/ttyS(N-1).
#pragma once

#include <string>

namespace rs232 {

enum Parity { kParityNone = 0, kParityOdd = 1, kParityEven = 2 };

// Opens port 1..8 on the named device. 0 when opened, negative on failure.
[[nodiscard]] int OpenComConfig(int port, const char* deviceName, long baud, int parity,
                                int dataBits, int stopBits, int inQueueSize, int outQueueSize);
// 0 when closed, negative when the port was not open.
[[nodiscard]] int CloseCom(int port);
// Read time-out in seconds for ComRdByte. 0 when set.
[[nodiscard]] int SetComTime(int port, double seconds);
// Queues bytes for sending; returns the number accepted, negative on error.
[[nodiscard]] int ComWrt(int port, const char* buffer, int count);
// The next received byte 0..255, or negative when none came within the read time-out.
[[nodiscard]] int ComRdByte(int port);
// Bytes still waiting to be sent, negative on error.
[[nodiscard]] int GetOutQLen(int port);
// 0 when emptied, negative on error.
[[nodiscard]] int FlushInQ(int port);
[[nodiscard]] int FlushOutQ(int port);

// Waits until the output queue is empty or the bound has passed, sleeping for
// the time the queued bytes need on the line rather than spinning. 0 when empty,
// negative when the bound passed or the queue length cannot be read.
[[nodiscard]] int WaitOutQEmpty(int port, double boundSeconds);

// The host path a device name such as "com3" stands for (see above).
std::string HostDevicePath(const std::string& deviceName);

}  // namespace rs232
