// The measurement log while the direct window acquires: the file the user picks at
// each start (extended, never overwritten), its block header, a line per tick and the
// window's texts. The text itself comes from Messprotokoll.
//
// The file stays open during the acquisition; each line is one write handed to the
// system at once, so a crash loses at most the line being written. A failed header
// or data line closes the log and leaves the file as far as it got.
#pragma once

#include <string_view>

// Asks for the file and writes the block header, when DIREKTPNL_DATEISPEICHERN is on
// (otherwise only closes an open log). 0, also when the dialog is cancelled;
// -317305 dialog failed, -308306 file not opened, -301307..-301310 header line.
[[nodiscard]] int ProtokolldateiOeffnen();
// Closes an open log; the LED goes off. Returns 0.
int ProtokolldateiSchliessen();
// The data line of this tick (0 without a log); -301311..-301313 by the field where
// the write stopped.
[[nodiscard]] int ProtokollzeileSchreiben();
// Appends the text as it is (0 without a log); -301314, and the log stays open.
[[nodiscard]] int ProtokollTextSchreiben(std::string_view text);

bool ProtokolldateiOffen();
// Closes the file without touching the window; for the module's reset.
void ProtokolldateiZuruecksetzen();
