// The title rule of both editors: the window shows its base title and the name of the
// file its data belong to.
#pragma once

#include <string>

// Remembers the path in `dateiname` and titles the panel "<basis> - <file name>" with
// the file name and extension of the path, or "<basis>" alone for an empty path. The
// curve window passes "Kurvengenerator" and sgDateiname, the characteristic window
// "Kennlinienregler" and its own remembered path.
void FenstertitelSetzen(int panel, const std::string& basis, const std::string& pfad,
                        std::string& dateiname);
