// The constants of the frame's windows, generated from their parts of the resource
// (ui/haupt.uir, ui/com.uir, ui/konfig.uir): the other windows' parts can change
// without rebuilding the frame.
#pragma once

#include "dmv7rsteuerung_com.h"
#include "dmv7rsteuerung_haupt.h"
#include "dmv7rsteuerung_konfig.h"
