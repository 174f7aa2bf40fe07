// Callback signatures and the input events a drawing side (or the test driver) queues
// into the model. Only the model's dispatcher turns input into callbacks.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/ui/ids.h"

namespace ui {

// Control and panel callbacks (panel callbacks get control 0). Event data are wide
// enough to carry a pointer. The result matters only for event::kKeyPress (non-zero
// swallows the key); every other result is ignored.
using CtrlCallback = int (*)(int panel, int control, int event, void* callbackData,
                             std::intptr_t eventData1, std::intptr_t eventData2);
// Menu callbacks: the bar, the chosen item, the item's callback data, the panel.
using MenuCallback = void (*)(int menuBar, int menuItem, void* callbackData, int panel);

// One piece of user input. A backend fills what its kind needs and queues it with
// PostInput; nothing runs until the model dispatches it.
struct InputEvent {
    enum class Kind {
        kPress,         // mouse pressed on a control (or a button pressed by key)
        kRelease,       // mouse released; a commit when pressed on the same control
        kEnterValue,    // user entered/turned a value: text for strings and text boxes,
                        // a number for numerics, knobs, slides; commit when `commit`
        kSelectIndex,   // user chose item `index` of a ring
        kKey,           // key `key` pressed with the panel active (goes to the focus)
        kStep,          // slide `control` stepped by the mouse as key `key` steps it
        kFocus,         // user moved the focus to `control`
        kMenu,          // user chose menu item `item` of bar `menuBar`
        kClose,         // close box of the panel
        kResize,        // user resized the panel to `width` x `height`
        kMove,          // user moved the panel to `top`, `left`
        kGraphPress,    // mouse pressed on a graph at axis position (x, y)
        kGraphMove,     // mouse moved with the button held
        kGraphRelease,  // mouse released
        kCustom,        // `custom` runs at dispatch time (toolbar items, ...)
    };
    Kind kind = Kind::kPress;
    int panel = 0;
    int control = 0;
    int menuBar = 0;
    int item = 0;
    int key = 0;
    int index = 0;
    int width = 0, height = 0, top = 0, left = 0;
    double x = 0.0, y = 0.0;
    double number = 0.0;
    std::string text{};
    bool commit = true;
    std::function<void()> custom{};
};

}  // namespace ui
