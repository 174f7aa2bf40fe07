/*
 * Records each call the program makes on the serial port in one shared Port state and answers with
 * results a test scripted there, whatever the port number. Reset replaces that state with a fresh
 * one and returns it, and Current returns it as it stands. Reads hand out the scripted replies in
 * order, writes append the offered bytes, and calls with nothing to record return 0 or a scripted
 * value.
 */
#include "platform/rs232/fake_port.h"

#include "platform/rs232/rs232.h"

#include <termios.h>

#include <ostream>
#include <string>

namespace rs232 {
namespace fake {
namespace {

// Every function below reads and writes this one object, so all port numbers share recorded calls
// and results.
Port gPort;

}  // namespace

Port& Reset() {
    // Assigning a fresh Port clears scripted results as well as recorded calls, so a test scripts
    // after Reset, not before.
    gPort = Port{};
    return gPort;
}

Port& Current() {
    return gPort;
}

std::ostream& operator<<(std::ostream& out, const OpenCall& o) {
    // Whole numbers only, as text: nothing here depends on the stream's locale.
    return out << "OpenComConfig(" + std::to_string(o.port) + ", \"" + o.deviceName + "\", " +
                      std::to_string(o.baud) + ", parity " + std::to_string(o.parity) + ", " +
                      std::to_string(o.dataBits) + " data bits, " + std::to_string(o.stopBits) +
                      " stop bits, queues " + std::to_string(o.inQueueSize) + "/" +
                      std::to_string(o.outQueueSize) + ")";
}

}  // namespace fake

int OpenComConfig(int port, const char* deviceName, long baud, int parity, int dataBits,
                  int stopBits, int inQueueSize, int outQueueSize) {
    // A null device name is recorded as an empty string.
    fake::gPort.opens.push_back({port, deviceName != nullptr ? deviceName : "", baud, parity,
                                 dataBits, stopBits, inQueueSize, outQueueSize});
    return fake::gPort.open;
}

int CloseCom(int port) {
    fake::gPort.closes.push_back(port);
    return fake::gPort.close;
}

int SetComTime(int port, double seconds) {
    fake::gPort.times.push_back({port, seconds});
    return fake::gPort.setTime;
}

int ComWrt(int, const char* buffer, int count) {
    if (buffer != nullptr && count > 0) {
        // All offered bytes are recorded even when the write hook reports fewer: count 6 with the
        // hook count - 1 records six bytes and returns 5.
        fake::gPort.written.append(buffer, static_cast<std::size_t>(count));
    }
    return fake::gPort.write ? fake::gPort.write(count) : count;
}

int ComRdByte(int) {
    fake::Port& p = fake::gPort;
    // With three replies, three reads return them and every later read returns kErrTimeout, so
    // read never passes replies.size().
    return p.read < p.replies.size() ? p.replies[p.read++] : kErrTimeout;
}

int ExpectInput(int, int, int) {
    return 0;
}

int GetOutQLen(int) {
    return 0;
}

int FlushInQ(int) {
    return fake::gPort.flushIn;
}

int FlushOutQ(int) {
    ++fake::gPort.flushOutCalls;
    return fake::gPort.flushOut;
}

int WaitOutQEmpty(int, double) {
    return fake::gPort.drain;
}

int DiscardUntilQuiet(int port, double waitSeconds, double quietSeconds, double boundSeconds) {
    fake::gPort.settles.push_back({port, waitSeconds, quietSeconds, boundSeconds});
    return fake::gPort.settle;
}

bool PortGone(int) {
    return fake::gPort.gone;
}

bool RequestedTermios(int, termios*) {
    return false;  // no driver behind this port
}

std::string HostDevicePath(const std::string& deviceName) {
    return deviceName;
}

}  // namespace rs232
