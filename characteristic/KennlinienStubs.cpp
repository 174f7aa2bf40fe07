// The calls of the characteristic window whose work is still to come: each returns 0
// and changes nothing. Each one leaves this file when its real version is written.
#include "characteristic/KennlinienDatei.h"
#include "characteristic/KennlinienTransfer.h"

// ---- Transfer, slot selection and rise time ----
int KennlinieSenden() {
    return 0;
}
int KennlinieLesen() {
    return 0;
}
int Anstiegszeit_Callback(int, int, int, void*, std::intptr_t, std::intptr_t) {
    return 0;
}
int Ausgang4Setzen_Callback(int, int, int, void*, std::intptr_t, std::intptr_t) {
    return 0;
}

// ---- Files, title and comment ----
int KennlinieNeu() {
    return 0;
}
int KennlinieLaden() {
    return 0;
}
int KennlinieSpeichern(char) {
    return 0;
}
int KennlinieImportieren() {
    return 0;
}
int KennlinieExportieren() {
    return 0;
}
void KennlFenstertitelSetzen(const std::string&) {}
void KennlKommentarBearbeiten() {}
void KennlKommentarvorschauSetzen(const char*) {}
