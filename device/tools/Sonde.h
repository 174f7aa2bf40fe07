// The search of dmv7-probe: the host's ports COM1..COM8, each opened as the program
// opens it, asked at every address whether a DMV-7 answers.
#pragma once

// The first port on which a box identifies itself as a DMV-7 ("QEL-DMV7R"), or 0.
int Dmv7PortSuchen();
