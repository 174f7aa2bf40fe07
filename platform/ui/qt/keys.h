// The one map between Qt keys and the layer's key codes (ids.h key::).
#pragma once

#include <QKeySequence>
#include <QString>
#include <Qt>

namespace ui::qt {

// Key code of a key press, 0 for keys the layer has no code for (lone modifiers).
int KeyCodeFromQt(int qtKey, Qt::KeyboardModifiers modifiers, const QString& text);
// The Qt key sequence of a layer key code (menu shortcuts); empty when none.
QKeySequence KeySequenceFromCode(int code);
// "__" before a letter marks the access key: the same text with Qt's "&" mnemonic.
QString MnemonicText(const std::string& label);
// The label as plain text (access-key marks removed).
QString PlainText(const std::string& label);

}  // namespace ui::qt
