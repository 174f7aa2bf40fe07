// The entry of direct operation into the program.
#pragma once

// Fills Direktmodul() of frame/Fenstermodule.h with the window's calls and registers
// every callback name its panels and menu bar bind. The program's main calls it before
// start-up, and so does a test that starts the frame with this window.
void DirektmodulAnmelden();

// Back to the start state of every static of the module; for tests, once the windows
// are gone.
void DirektmodulZuruecksetzen();
