/*
 * Decides which list item the typed text selects and where one step moves the highlight. Folded
 * lowers Latin and Russian capitals so StartsIgnoringCase compares prefixes without case;
 * ItemTheTextStarts scans items in order with it, and SteppedItem moves an index one place, held
 * inside the list.
 */
#include "combo_rules.h"

namespace {

// Folds the capitals of the Latin and Russian alphabets to small letters.
char16_t Folded(char16_t c) {
    if (c >= u'A' && c <= u'Z') return static_cast<char16_t>(c + (u'a' - u'A'));
    if (c >= u'А' && c <= u'Я') return static_cast<char16_t>(c + (u'а' - u'А'));
    // Ё lies outside the А–Я range, so it is folded on its own.
    if (c == u'Ё') return u'ё';
    return c;
}

bool StartsIgnoringCase(std::u16string_view item, std::u16string_view start) {
    if (start.size() > item.size()) return false;
    for (std::size_t i = 0; i < start.size(); ++i) {
        if (Folded(item[i]) != Folded(start[i])) return false;
    }
    return true;
}

} // namespace

std::optional<std::size_t> ItemTheTextStarts(std::span<const std::u16string_view> items,
                                             std::u16string_view text) {
    if (text.empty()) return std::nullopt;
    for (std::size_t i = 0; i < items.size(); ++i) {
        // The first item in list order wins when several start with the text.
        if (StartsIgnoringCase(items[i], text)) return i;
    }
    return std::nullopt;
}

std::optional<std::size_t> SteppedItem(std::optional<std::size_t> current, std::size_t count,
                                       ItemStep step) {
    if (count == 0) return std::nullopt;
    if (!current) return step == ItemStep::Down ? std::optional<std::size_t>(0) : std::nullopt;
    // Down stops at the last item: with count 3 and current 2, 3 < 3 fails and 2 is kept.
    if (step == ItemStep::Down) return *current + 1 < count ? *current + 1 : count - 1;
    return *current > 0 ? *current - 1 : 0;
}
