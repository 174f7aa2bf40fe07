// The refusals both editors' tools show in their "Fehler" pop-ups with the same words.
#pragma once

inline constexpr const char* kMeldungResultierendZuLang = "Resultierende Gerade ist zu lang!";
inline constexpr const char* kMeldungUnvorhergesehen = "Unvorhergesehene Operation.";
inline constexpr const char* kMeldungErsterPunktZeit =
    "Der erste Punkt kann nicht auf der Zeitachse verschoben werden.";
inline constexpr const char* kMeldungYZuKlein = "Y-Wert zu klein.";
inline constexpr const char* kMeldungYZuGross = "Y-Wert zu groß.";
inline constexpr const char* kMeldungLetzterPunkt = "Letzter Punkt kann nicht gelöscht werden";
