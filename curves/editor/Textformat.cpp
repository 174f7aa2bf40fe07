/*
 * Implements the import line filter, the import messages, the conversion between percent and
 * 12-bit digits, and the file read. ImportZeilen pairs a line reader that cuts each line to
 * kImportZeichen characters with its own counter of every physical line, so a message built with
 * ZeilenMeldung names the line as it stands in the file even after blank and comment lines were
 * skipped.
 */
#include "curves/editor/Textformat.h"

#include <cmath>
#include <utility>

#include "platform/util/files.h"
#include "platform/util/numbers.h"

char ErstesNichtLeerzeichen(std::string_view zeile) {
    const std::size_t i = zeile.find_first_not_of(' ');
    return i == std::string_view::npos ? '\0' : zeile[i];
}

ImportZeilen::ImportZeilen(std::string bytes) : leser_(kImportZeichen) {
    leser_.OpenBytes(std::move(bytes));
}

bool ImportZeilen::Naechste(std::string* zeile, int* nummer) {
    std::string z;
    // Bytes in memory have no read errors: kEnd and kLine only.
    while (leser_.Next(&z) == util::LineReader::Status::kLine) {
        ++nummer_;
        const char erstes = ErstesNichtLeerzeichen(z);
        if (erstes != '\0' && erstes != '#') {
            *zeile = std::move(z);
            *nummer = nummer_;
            return true;
        }
    }
    return false;
}

std::string ZeilenMeldung(int zeile, std::string_view text) {
    return "Fehler in Zeile " + std::to_string(zeile) + ":\n" + std::string(text);
}

std::string BereichsMeldung(int zeile, std::string_view wertname, double prozent) {
    return ZeilenMeldung(zeile, std::string(wertname) + " von " + util::FormatFixed(prozent, 3) +
                                    "% ist nicht erlaubt '0 bis 100%'.");
}

int DigitalAusProzent(double prozent) {
    const double d = 4095.0 * (prozent / 100.0);
    // Written as !(d > 0.0) so that NaN and any negative percent both give 0.
    if (!(d > 0.0)) {
        return 0;
    }
    // 4095 or more clamps to 4095; below that the cast truncates, e.g. 50% gives 2047.5, which
    // becomes 2047.
    return d >= 4095.0 ? 4095 : static_cast<int>(d);
}

std::string ProzentText(double digital) {
    // E.g. 2047 digits gives 49.9878, which prints as "49.99".
    return util::FormatFixed(100.0 * (digital / 4095.0), 2);
}

int DateiEinlesen(const std::string& pfad, std::size_t maxBytes, std::string* bytes,
                  int codeOeffnen, int codeZuGross) {
    switch (util::ReadWholeFile(pfad, bytes, maxBytes)) {
        case util::ReadResult::kOk:
            return 0;
        case util::ReadResult::kTooLarge:
            return codeZuGross;
        case util::ReadResult::kMissing:
        case util::ReadResult::kUnreadable:
            break;
    }
    // A missing file and an unreadable one share codeOeffnen.
    return codeOeffnen;
}
