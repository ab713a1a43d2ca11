#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string_view>

// How an editable combo box's list answers the keyboard and the wheel, the
// same in every build: a backend whose toolkit draws its own list (the
// page) asks these; the desktop toolkits' combo boxes already behave so.

// The item that the typed text starts, ignoring case (of Latin and Russian
// letters), or none when the text is empty or starts no item. Opening the
// list highlights it, and stepping goes on from it.
std::optional<std::size_t> ItemTheTextStarts(std::span<const std::u16string_view> items,
                                             std::u16string_view text);

// One step through the items, as an arrow key or a turn of the wheel takes
// it: down to the next item, up to the one before; from no item, down
// reaches the first and up stays. The steps stop at either end of the list.
enum class ItemStep { Up, Down };
std::optional<std::size_t> SteppedItem(std::optional<std::size_t> current, std::size_t count,
                                       ItemStep step);

// Whether a key opens or closes the list: F4 on its own, or Alt with Down
// or Up.
enum class ComboKey { Down, Up, F4, Other };
constexpr bool KeyTogglesList(ComboKey key, bool alt) {
    return (key == ComboKey::F4 && !alt) || (alt && (key == ComboKey::Down || key == ComboKey::Up));
}
