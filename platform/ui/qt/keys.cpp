/*
 * Translates key presses between Qt and the layer's key codes, in both directions, and turns
 * labels with "__" access-key marks into Qt menu text. KeyCodeFromQt tries several kinds of key in
 * order: back-tab, the shared kSpecial table, F1–F12, Ctrl/Alt chords, the typed character, and
 * finally the raw printable key. KeySequenceFromCode runs the same mappings backwards. It strips
 * the modifier bits first and then rebuilds them as Qt flags. MnemonicText and PlainText scan a
 * label in the same way and differ only in what they do with a "__" mark.
 */
#include "platform/ui/qt/keys.h"

#include <array>
#include <utility>

#include "platform/ui/ids.h"

namespace ui::qt {

namespace {
// Special keys: Qt key and layer code, both directions use this table.
constexpr std::array<std::pair<int, int>, 15> kSpecial{{
    {Qt::Key_Delete, key::kDelete},
    {Qt::Key_Backspace, key::kBackspace},
    {Qt::Key_Escape, key::kEscape},
    {Qt::Key_Tab, key::kTab},
    {Qt::Key_Return, key::kEnter},
    {Qt::Key_Enter, key::kEnter},
    {Qt::Key_Up, key::kUp},
    {Qt::Key_Down, key::kDown},
    {Qt::Key_Left, key::kLeft},
    {Qt::Key_Right, key::kRight},
    {Qt::Key_Insert, key::kInsert},
    {Qt::Key_Home, key::kHome},
    {Qt::Key_End, key::kEnd},
    {Qt::Key_PageUp, key::kPageUp},
    {Qt::Key_PageDown, key::kPageDown},
}};

// Builds the layer's modifier bits from Qt's flags; callers pass withShift false when Shift is
// already part of the code or is meant to be dropped.
int Modifiers(Qt::KeyboardModifiers m, bool withShift) {
    int code = 0;
    if (withShift && (m & Qt::ShiftModifier))
        code |= key::kShift;
    if (m & Qt::ControlModifier)
        code |= key::kCtrl;
    if (m & Qt::AltModifier)
        code |= key::kAlt;
    return code;
}
}  // namespace

int KeyCodeFromQt(int qtKey, Qt::KeyboardModifiers modifiers, const QString& text) {
    // Qt reports Shift+Tab as Key_Backtab, so Shift is added here explicitly and not taken a
    // second time from the flags.
    if (qtKey == Qt::Key_Backtab)
        return key::kTab | key::kShift | Modifiers(modifiers, false);
    for (auto [q, code] : kSpecial)
        if (q == qtKey)
            return code | Modifiers(modifiers, true);
    // F-keys sit 0x100 apart from kF1; F3, for example, gives kF1 + 2 * 0x100.
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F12)
        return (key::kF1 + (qtKey - Qt::Key_F1) * 0x100) | Modifiers(modifiers, true);
    // With Ctrl or Alt a letter is its upper-case code; otherwise the typed character.
    if ((modifiers & (Qt::ControlModifier | Qt::AltModifier)) && qtKey >= 0x20 && qtKey < 0x7F) {
        // Shift is ignored here, so Ctrl+a and Ctrl+Shift+A both give 'A' | kCtrl.
        int ch = qtKey >= 'a' && qtKey <= 'z' ? qtKey - 'a' + 'A' : qtKey;
        return ch | Modifiers(modifiers, false);
    }
    // Only one printable character is taken, and without modifier bits, since Shift already shows
    // in the text; control characters below 0x20 fall through.
    if (text.size() == 1 && text[0].unicode() >= 0x20)
        return text[0].unicode();
    if (qtKey >= 0x20 && qtKey < 0x7F)
        return qtKey;
    return 0;
}

QKeySequence KeySequenceFromCode(int code) {
    if (code == 0)
        return {};
    int base = code & ~key::kModifierMask;
    int qtKey = 0;
    // The first match wins, so kEnter maps back to Key_Return, which is listed before Key_Enter.
    for (auto [q, c] : kSpecial)
        if (c == base) {
            qtKey = q;
            break;
        }
    // Only exact F-key steps count: the base must lie in kF1..kF1+11*0x100 and have a zero low
    // byte.
    if (!qtKey && base >= key::kF1 && base <= key::kF1 + 11 * 0x100 && (base & 0xFF) == 0)
        qtKey = Qt::Key_F1 + (base - key::kF1) / 0x100;
    if (!qtKey && base >= 0x20 && base < 0x7F)
        qtKey = base >= 'a' && base <= 'z' ? base - 'a' + 'A' : base;
    if (!qtKey)
        return {};
    int mods = 0;
    if (code & key::kShift)
        mods |= Qt::SHIFT;
    if (code & key::kCtrl)
        mods |= Qt::CTRL;
    if (code & key::kAlt)
        mods |= Qt::ALT;
    return QKeySequence(qtKey | mods);
}

QString MnemonicText(const std::string& label) {
    QString in = QString::fromUtf8(label);
    QString out;
    for (qsizetype i = 0; i < in.size(); ++i) {
        // A literal '&' is doubled so that Qt shows it and does not take it as a mnemonic.
        if (in[i] == '&') {
            out += "&&";
        } else if (in[i] == '_' && i + 1 < in.size() && in[i + 1] == '_' && i + 2 < in.size()) {
            out += '&';
            ++i;
        } else {
            out += in[i];
        }
    }
    return out;
}

QString PlainText(const std::string& label) {
    QString in = QString::fromUtf8(label);
    QString out;
    for (qsizetype i = 0; i < in.size(); ++i) {
        // The same rule as in MnemonicText: a "__" mark is dropped only when a character follows
        // it.
        if (in[i] == '_' && i + 1 < in.size() && in[i + 1] == '_' && i + 2 < in.size())
            ++i;
        else
            out += in[i];
    }
    return out;
}

}  // namespace ui::qt
