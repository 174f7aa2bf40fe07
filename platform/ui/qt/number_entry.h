// The number field of numerics and knobs: takes what users type (a decimal comma as
// well as a point, values outside the range while typing) and hands the typed number
// over only when the field is left, so the model coerces it into the range then.
#pragma once

#include <QDoubleSpinBox>
#include <functional>
#include <optional>

namespace ui::qt {

// A typed number: digits with an optional sign, one decimal point or comma and an
// exponent; none when the text is no number (also "nan" and "inf") or holds more than
// one point or comma ("1.000,5": a thousands mark is no decimal separator).
std::optional<double> ParseTypedNumber(const QString& text);

class NumberEntry : public QDoubleSpinBox {
  public:
    explicit NumberEntry(QWidget* parent);

    // Called when the user finished an entry (Enter: always = true; focus gone: false).
    std::function<void(bool always)> finished;
    // Called after a step by the arrows, the arrow keys or the wheel.
    std::function<void()> stepped;
    // Called on each change the user types.
    std::function<void()> typed;

    // What the user typed last (the field itself may have put its value back meanwhile,
    // when a menu took the focus).
    const QString& Typed() const { return typed_; }
    // Shows `value` in the control's format, dropping what was typed.
    void Show(double value);

    QValidator::State validate(QString& text, int& pos) const override;
    double valueFromText(const QString& text) const override;
    QString textFromValue(double value) const override;
    void fixup(QString& text) const override;
    void stepBy(int steps) override;

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

  private:
    QString typed_;
};

}  // namespace ui::qt
