// The constants of the user-interface resource, generated from dmv7rsteuerung.uir.
#pragma once

#include "dmv7rsteuerung.h"
