// The calls of the curve window whose work is still to come: each returns 0 and does
// nothing. Each one leaves this file when its real version is written.
#include "curves/KurvenDatei.h"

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
