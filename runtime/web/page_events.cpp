#include <emscripten.h>

#include <optional>
#include <string_view>

#include "page_keys.h"
#include "runtime/core/event_handler.h"
#include "runtime/core/input_rules.h"
#include "web_form_window.h"

// The page's events, as page_library.js hands them to C++. Each returns at
// once: none waits, so they may come while the program waits for a click or
// for a box to close.

namespace {

WebCombo* ComboNumbered(int number) {
    WebFormWindow* window = WebFormWindow::Current();
    return window == nullptr ? nullptr : window->Combo(number);
}

} // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE int web_handler_running() { return EventHandlerRunning() ? 1 : 0; }

// 1 when the page must leave the key's own action undone.
EMSCRIPTEN_KEEPALIVE int web_key(int code) {
    WebFormWindow* window = WebFormWindow::Current();
    return window != nullptr && window->Key(DecodePageKey(code)) ? 1 : 0;
}

// 1 when the browser's platform has Apple's keyboard: the page then marks
// its keys so (Page.keyOf).
EMSCRIPTEN_KEEPALIVE int web_apple_keyboard(const char16_t* platform, int length) {
    const std::u16string_view named(platform, static_cast<std::size_t>(length));
    return KeyboardOfPlatform(named) == Keyboard::Apple ? 1 : 0;
}

// How much of a text arriving in an input it keeps (a start of it), or -1
// when it changes nothing.
EMSCRIPTEN_KEEPALIVE int web_arriving(const char16_t* text, int length) {
    const std::optional<std::u16string_view> kept =
        KeptOfArrivingText(std::u16string_view(text, static_cast<std::size_t>(length)));
    return kept ? static_cast<int>(kept->size()) : -1;
}

EMSCRIPTEN_KEEPALIVE void web_combo_arrow(int number) {
    if (WebCombo* combo = ComboNumbered(number)) combo->ArrowPressed();
}

EMSCRIPTEN_KEEPALIVE void web_combo_item(int number, int item) {
    if (WebCombo* combo = ComboNumbered(number); combo != nullptr && item >= 0)
        combo->ItemClicked(static_cast<std::size_t>(item));
}

EMSCRIPTEN_KEEPALIVE int web_combo_wheel(int number, int down, int focused) {
    WebCombo* combo = ComboNumbered(number);
    return combo != nullptr && combo->Wheel(down != 0 ? ItemStep::Down : ItemStep::Up, focused != 0)
               ? 1
               : 0;
}

EMSCRIPTEN_KEEPALIVE void web_combo_left(int number) {
    if (WebCombo* combo = ComboNumbered(number)) combo->FocusLeft();
}
}
