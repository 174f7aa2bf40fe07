// The characteristic as text (KennlinienTextformat): four header lines, one line
// "X<TAB>Y" per point with both in percent of 4095 and two decimals, an empty line.
// X is the sum of the earlier points' lengths; the last point's length is not
// written, and an import gives it 0. Plain data: no user interface.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "characteristic/KennlinienModell.h"
#include "curves/KurvenPunkt.h"
#include "curves/editor/Textformat.h"
#include "platform/util/textfile.h"

// Codes of the export and the import.
inline constexpr int kFehlerKennlExportOeffnen = -308529;
inline constexpr int kFehlerKennlExportSchreiben = -301530;
inline constexpr int kFehlerKennlImportOeffnen = -308533;
inline constexpr int kFehlerKennlImportLesen = -304534;
inline constexpr int kFehlerKennlImportWerte = -312535;
inline constexpr int kFehlerKennlImportSpeicher = -600536;
inline constexpr int kFehlerKennlImportY = -312537;
inline constexpr int kFehlerKennlImportX = -312538;
inline constexpr int kFehlerKennlImportStart = -312539;
inline constexpr int kFehlerKennlImportFallend = -312540;
inline constexpr int kFehlerKennlImportAbstand = -312541;
inline constexpr int kFehlerKennlImportLeer = -312542;
inline constexpr int kFehlerKennlUebernehmen = -600543;

// The export's lines, each failing with kFehlerKennlExportSchreiben.
util::TextFile KennlinienTextBauen(std::span<const KurvenPunkt> punkte);

// The first character that is not a blank, or 0.
inline char KennlErstesZeichen(std::string_view zeile) {
    return ErstesNichtLeerzeichen(zeile);
}

// Checks the whole text and builds the points into *arbeit (count and points only):
// {0, ""} when every line was taken, else the first refusal with its message, and
// *arbeit must not be used. A point line is two decimals (blanks and tabs around and
// between them, further columns ignored).
[[nodiscard]] Importfehler KennlinienTextLesen(std::string bytes, KennlinienDaten* arbeit);

// Copies the source's count and points into the target, nothing else of the record:
// 0, or kFehlerKennlUebernehmen with the target as it was.
[[nodiscard]] int KennlinieUebernehmen(KennlinienDaten& ziel, const KennlinienDaten& quelle);
