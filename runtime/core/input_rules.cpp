/*
 * Trims arriving text to its first line, tells an Apple keyboard from a browser's platform name,
 * and turns pressed modifiers into those the form reads.
 */
#include "input_rules.h"

#include <array>

std::optional<std::u16string_view> KeptOfArrivingText(std::optional<std::u16string_view> offered) {
    if (!offered || offered->empty()) return std::nullopt;
    // With no CR or LF, find_first_of gives npos and substr keeps the whole text; "ab\r\ncd" keeps
    // "ab".
    return offered->substr(0, offered->find_first_of(u"\r\n"));
}

namespace {

bool StartsIgnoringCase(std::u16string_view text, std::u16string_view start) {
    if (text.size() < start.size()) return false;
    for (std::size_t i = 0; i < start.size(); ++i) {
        const char16_t letter = text[i];
        // Only the text's letters are lowered, so each start passed in must already be small:
        // "MacIntel" matches "mac".
        const char16_t lower =
            letter >= u'A' && letter <= u'Z' ? static_cast<char16_t>(letter - u'A' + u'a') : letter;
        if (lower != start[i]) return false;
    }
    return true;
}

} // namespace

Keyboard KeyboardOfPlatform(std::u16string_view platform) {
    constexpr std::array<std::u16string_view, 4> applePlatforms{u"mac", u"iphone", u"ipad",
                                                                u"ipod"};
    for (std::u16string_view apple : applePlatforms) {
        if (StartsIgnoringCase(platform, apple)) return Keyboard::Apple;
    }
    return Keyboard::Pc;
}

HeldModifiers ModifiersTheFormReads(PressedModifiers pressed, Keyboard keyboard,
                                    bool keyTypesCharacter) {
    if (keyboard == Keyboard::Pc)
        return {
            .shift = pressed.shift, .control = pressed.control, .alt = pressed.alt || pressed.meta};
    // On Apple, Command counts as Ctrl, and Option counts as Alt only with a key that types
    // nothing.
    return {.shift = pressed.shift,
            .control = pressed.control || pressed.meta,
            .alt = pressed.alt && !keyTypesCharacter};
}
