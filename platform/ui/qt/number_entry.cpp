#include "platform/ui/qt/number_entry.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <cmath>

namespace ui::qt {

namespace {
// What may stand in a number being typed.
bool NumberCharacter(QChar c) {
    return c.isDigit() || QStringLiteral("+-.,eE ").contains(c);
}
}  // namespace

std::optional<double> ParseTypedNumber(const QString& text) {
    QString t = text.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    int separators = 0;
    for (QChar c : t) {
        if (!NumberCharacter(c) || c == ' ')
            return std::nullopt;
        separators += c == '.' || c == ',';
    }
    // German desktops type the decimal comma. A second separator would make one of them a
    // thousands mark ("1.000,5" or "1,000.5"), and which one the user meant cannot be
    // told: such a number is refused, never read one way.
    if (separators > 1)
        return std::nullopt;
    t.replace(',', '.');
    bool ok = false;
    double v = QLocale::c().toDouble(t, &ok);
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    return v;
}

NumberEntry::NumberEntry(QWidget* parent) : QDoubleSpinBox(parent) {
    setKeyboardTracking(false);
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    setLocale(QLocale::c());
    setGroupSeparatorShown(false);
    connect(lineEdit(), &QLineEdit::textEdited, this, [this](const QString& text) {
        typed_ = text;
        if (typed)
            typed();
    });
}

void NumberEntry::Show(double value) {
    QSignalBlocker block(this);
    setValue(value);
}

QValidator::State NumberEntry::validate(QString& text, int&) const {
    if (ParseTypedNumber(text))
        return QValidator::Acceptable;  // also outside the range: coerced when left
    for (QChar c : text)
        if (!NumberCharacter(c))
            return QValidator::Invalid;
    return QValidator::Intermediate;
}

double NumberEntry::valueFromText(const QString& text) const {
    return ParseTypedNumber(text).value_or(value());
}

QString NumberEntry::textFromValue(double value) const {
    if (value == 0.0)
        value = 0.0;  // no "-0.000"
    return QLocale::c().toString(value, 'f', decimals());
}

void NumberEntry::fixup(QString&) const {}

void NumberEntry::stepBy(int steps) {
    QDoubleSpinBox::stepBy(steps);
    if (stepped)
        stepped();
}

void NumberEntry::keyPressEvent(QKeyEvent* event) {
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && finished)
        finished(true);
    QDoubleSpinBox::keyPressEvent(event);
}

void NumberEntry::focusOutEvent(QFocusEvent* event) {
    // A menu opened from the field is no way out of it; choosing an item is.
    if (event->reason() != Qt::PopupFocusReason && finished)
        finished(false);
    QDoubleSpinBox::focusOutEvent(event);
}

}  // namespace ui::qt
