// What the Qt side's files share; not part of the public interface.
#pragma once

#include <QFont>
#include <QString>

#include "platform/ui/events.h"

namespace ui::qt {

// Queues input into the model and wakes a waiting WaitForInput. Never dispatches.
void Post(InputEvent event);
// The font of controls and of MeasureText.
QFont ControlFont();
// Resolves an image path of the resource ("buttons\\new.bmp") next to the executable
// or in the current directory; empty when no such file exists.
QString ResolveImagePath(const std::string& path);

}  // namespace ui::qt
