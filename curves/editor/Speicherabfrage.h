// The question both editors ask before their data would be lost (program end, "Neu",
// loading): "Möchten Sie die Änderungen in <name> speichern?" with "Ja", "Nein" and
// "Abbrechen", where Enter, Escape and the focus are "Abbrechen".
#pragma once

#include <string>

// The editor's save: 0, or the code it failed with. A cancelled file dialog is 0 with
// the changed flag still set.
using Speichern = int (*)(char neuerName);

// 0 = go on, 1 = stay. Nothing changed: 0 without a question. The name is the file
// name of `dateiname` without its folder, or `standardname` when there is none.
// "Ja" saves with speichern(0): 0 only when that gave 0 and `geaendert` is clear
// afterwards; a code is shown (QEL_Fehlerpopup) and gives 1, so does a cancelled
// dialog (without a pop-up). "Nein" gives 0, "Abbrechen" 1.
// The curve window passes sgKurvenGeaendert, sgDateiname, "Kurvengenerator" and
// KurvenSpeichern; the characteristic window its own flag, path, "Kennlinienregler"
// and KennlinieSpeichern.
[[nodiscard]] int AbbruchWeilNichtGespeichertFragen(const char& geaendert,
                                                    const std::string& dateiname,
                                                    const std::string& standardname,
                                                    Speichern speichern);
