/*
 * Converts the "com" settings section to and from a ComEinstellungen value. Reading starts from
 * the struct's defaults and takes a key only when Ini_GetInt returns 1. The address and both ports
 * must also pass their checks, while stat1 and stat2 are taken as read. Writing puts all five
 * keys, the address as its character code.
 */
#include "frame/ComEinstellungen.h"

bool ComAdresseGueltig(int zeichen) {
    return (zeichen >= '1' && zeichen <= '9') || zeichen == '&';
}

bool ComPortGueltig(int port) {
    return (port >= 1 && port <= 8) || port == -1;
}

ComEinstellungen ComEinstellungenLesen(ini::IniText ini) {
    ComEinstellungen e;
    // wert is shared by all reads; a key that fails its read or check leaves its field at the
    // default, whatever wert holds then.
    int wert = 0;
    if (ini::Ini_GetInt(ini, kComSektion, "adresse", &wert) == 1 && ComAdresseGueltig(wert)) {
        e.adresse = static_cast<char>(wert);
    }
    if (ini::Ini_GetInt(ini, kComSektion, "lport", &wert) == 1 && ComPortGueltig(wert)) {
        e.lport = wert;
    }
    if (ini::Ini_GetInt(ini, kComSektion, "port", &wert) == 1 && ComPortGueltig(wert)) {
        e.port = wert;
    }
    if (ini::Ini_GetInt(ini, kComSektion, "stat1", &wert) == 1) {
        e.stat1 = wert;
    }
    if (ini::Ini_GetInt(ini, kComSektion, "stat2", &wert) == 1) {
        e.stat2 = wert;
    }
    return e;
}

void ComEinstellungenSchreiben(ini::IniText ini, const ComEinstellungen& e) {
    ini::Ini_PutInt(ini, kComSektion, "adresse", static_cast<unsigned char>(e.adresse));
    ini::Ini_PutInt(ini, kComSektion, "port", e.port);
    ini::Ini_PutInt(ini, kComSektion, "lport", e.lport);
    ini::Ini_PutInt(ini, kComSektion, "stat1", e.stat1);
    ini::Ini_PutInt(ini, kComSektion, "stat2", e.stat2);
}
