// The calls of the curve window whose work is still to come: each returns 0 and does
// nothing. Each one leaves this file when its real version is written.
#include "curves/KurvenBearbeiten.h"
#include "curves/KurvenDatei.h"

// ---- Editing ----
int Graph_Callback(int, int, int, void*, std::intptr_t, std::intptr_t) {
    return 0;
}
int MarkierungKopieren() {
    return 0;
}
void MarkierungLoeschen(char) {}
int MarkierungEinfuegen() {
    return 0;
}

// ---- Files ----
int KurvenNeu() {
    return 0;
}
int KurvenLaden() {
    return 0;
}
int KurvenAnhaengen() {
    return 0;
}
int KurvenSpeichern(char) {
    return 0;
}
void FenstertitelSetzen(const std::string&) {}
void KommentarBearbeiten() {}
int KurvenExportieren() {
    return 0;
}
int KurvenImportieren() {
    return 0;
}
