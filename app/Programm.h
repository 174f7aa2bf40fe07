// What the program dmv7r-steuerung adds to the frame: its window modules.
#pragma once

// Registers the curve generator, the characteristic curves and direct operation with
// the frame (their entries and callback names); main calls it before start-up.
void FenstermoduleAnmelden();
