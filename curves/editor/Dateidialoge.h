// The dialogs around the editors' files: choosing the file, the question whether a
// loaded file's configuration is taken, and the message of a refused text import.
#pragma once

#include <string>

#include "curves/editor/Textformat.h"
#include "frame/KonfigDaten.h"
#include "platform/ui/ids.h"

struct Dateidialog {
    const char* titel;     // "Kurve speichern", ...
    const char* muster;    // default file spec and type list: "*.dmr", "*.txt"
    ui::FileButton knopf;  // kSave or kLoad
    bool endungFest;       // a name without the extension gets it
};

// FileSelectPopup with an empty default folder, any folder, cancel and new folders
// allowed. False when the user cancelled (or the dialog could not be shown); *pfad is
// set only on true.
[[nodiscard]] bool DateiWaehlen(const Dateidialog& dialog, std::string* pfad);

// After a file was loaded: when its configuration differs from gKonfig
// (KonfigurationenVergleichen), asks "Konfiguration laden?" with `frage`, "laden"
// (Enter, the focus) and "nicht laden" (Escape). "laden" takes the record with
// KonfigurationSetzen and rescales the curve, characteristic and direct windows
// (FensterNeuSkalieren; nothing is sent to the box). The curve file passes its text
// about "Kurven", the characteristic file its text about "Kennlinie".
void KonfigurationAusDateiAnbieten(const KonfigDaten& ausDatei, const std::string& frage);

// A refused import: its message in a pop-up titled "Importfehler" (none for the codes
// without one of their own); returns the code.
[[nodiscard]] int ImportfehlerMelden(const Importfehler& fehler);
