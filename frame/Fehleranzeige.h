// The error display (LED, text, number) of the connection, curve, characteristic and
// direct windows.
#pragma once

// code != 0: LED on, the class text and -code on every window that has the display,
// also on windows not shown; 0 clears all of them. Then an open port whose device
// went away is closed (VerschwundenenPortSchliessen).
void ComFehlerSetzen(int code);
