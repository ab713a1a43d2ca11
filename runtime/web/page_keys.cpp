/*
 * Unpacks the page's key code: the low four bits name the key, and single higher bits flag a
 * character key, each pressed modifier and an Apple keyboard.
 */
#include "page_keys.h"

PageKeyPress DecodePageKey(int code) {
    constexpr int keyBits = 15;
    const int key = code & keyBits;
    PageKeyPress press;
    // A key number past Space's stays Other.
    if (key <= static_cast<int>(PageKey::Space)) press.key = static_cast<PageKey>(key);
    press.character = (code & 128) != 0;
    const PressedModifiers pressed{.shift = (code & 16) != 0,
                                   .control = (code & 32) != 0,
                                   .alt = (code & 64) != 0,
                                   .meta = (code & 256) != 0};
    const Keyboard keyboard = (code & 512) != 0 ? Keyboard::Apple : Keyboard::Pc;
    press.held = ModifiersTheFormReads(pressed, keyboard, press.character);
    return press;
}
