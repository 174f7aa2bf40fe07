// The curves as tab-separated text: six header lines, then per curve 1..4 one line per
// point "<start time in s, %.5f>\t<value in % of 4095, %.2f>\t<time base>\t<curve>"
// and an empty line. Plain data: the dialogs and the commit live in KurvenDatei.
//
// The import reads the text back as a user may have edited it: besides the exported
// form it takes blanks before a number, blanks or tabs between the columns and further
// columns behind the fourth. Numbers are plain decimals with a point (no exponent, no
// comma, nothing that is not finite).
#pragma once

#include <array>
#include <span>
#include <string>

#include "curves/KurvenModell.h"
#include "curves/editor/Textformat.h"
#include "platform/util/textfile.h"

// Refusals of the import with a message of their own, in the order the checks run.
inline constexpr int kFehlerImportWerte = -312447;
inline constexpr int kFehlerImportKurvennummer = -312448;
inline constexpr int kFehlerImportZusammenhang = -312449;
inline constexpr int kFehlerImportSpeicher = -600450;  // no message of its own
inline constexpr int kFehlerImportZeitbasis = -312451;
inline constexpr int kFehlerImportYWert = -312452;
inline constexpr int kFehlerImportStart = -312453;
inline constexpr int kFehlerImportFortlaufend = -312454;
inline constexpr int kFehlerImportZuLang = -312455;
inline constexpr int kFehlerImportRaster = -312456;
inline constexpr int kFehlerImportNull = -312457;
inline constexpr int kFehlerImportLeer = -312458;

// The export's text, each line carrying `schreibfehler` for a failed save.
util::TextFile KurvenTextBauen(const KurvenPunkteSicht& punkte, int schreibfehler);

// Per curve the points the file holds for it (anzahl 0: none), each curve's last
// point of length 1.
using KurvenImport = std::array<KurvenDaten, kKurven>;

// Checks a whole file. 0 with *out filled; otherwise the first fault's code with its
// message in *fehler, and *out as it was.
[[nodiscard]] int KurvenTextAuswerten(std::string bytes, KurvenImport* out, Importfehler* fehler);
