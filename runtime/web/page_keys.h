#pragma once

#include "runtime/core/input_rules.h"

// A key press as the page hands it over: which of the keys the form tells
// apart, and the modifiers held, read as the page's keyboard (a PC's or
// Apple's) means them (page_library.js, Page.keys and Page.keyOf).
enum class PageKey {
    Other = 0,
    Tab = 1,
    Enter = 2,
    Down = 3,
    Up = 4,
    F4 = 5,
    Escape = 6,
    Space = 7
};

struct PageKeyPress {
    PageKey key = PageKey::Other;
    HeldModifiers held;     // as the form reads them
    bool character = false; // the key would type a character
};

PageKeyPress DecodePageKey(int code);
