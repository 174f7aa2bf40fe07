// The constants of the user-interface resource, generated from dmv7rsteuerung.uir.
#pragma once

#include "ui/dmv7rsteuerung.h"
