/*
 * Tests the combo box's rules: which item typed text highlights, how an arrow step moves the
 * highlight, and which keys open or close the list. Each test runs table cases through one free
 * function and compares the result, an optional item index, with the expected one.
 */
#include "runtime/core/combo_rules.h"

#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <string>

namespace {

// Two items, so index 1 is the last one and the step cases reach both ends.
constexpr std::array<std::u16string_view, 2> Sexes{u"Male", u"Female"};
// Means no item is highlighted, both as a starting point and as an expected result.
constexpr std::optional<std::size_t> None = std::nullopt;

TEST(ComboRules, TheTypedTextHighlightsTheFirstItemItStartsIgnoringCase) {
    struct Case {
        std::u16string_view text;
        std::optional<std::size_t> item;
    };
    const Case cases[] = {
        {u"", None},        {u"M", 0},      {u"male", 0},     {u"MALE", 0}, {u"Fe", 1},
        {u"female", 1},     {u"x", None},   {u"Male ", None}, // a blank the item lacks
        {u"Females", None}, {u"ale", None},                   // an item's middle is no start
    };
    // On failure the text is printed, so the failing case is named.
    for (const Case& expected : cases) {
        EXPECT_EQ(ItemTheTextStarts(Sexes, expected.text), expected.item)
            << testing::PrintToString(std::u16string(expected.text));
    }
    // The Cyrillic items expect case to be ignored beyond ASCII: "муж" starts "Мужской" and "ёл"
    // starts "Ёлка".
    constexpr std::array<std::u16string_view, 2> russian{u"Мужской", u"Ёлка"};
    EXPECT_EQ(ItemTheTextStarts(russian, u"муж"), 0U);
    EXPECT_EQ(ItemTheTextStarts(russian, u"ёл"), 1U);
}

TEST(ComboRules, StepsMoveOneItemAndStopAtTheEnds) {
    struct Case {
        std::optional<std::size_t> from;
        ItemStep step = ItemStep::Down;
        std::optional<std::size_t> to;
    };
    // From no item, Down reaches item 0 but Up stays at none. From the last item (1 of 2), Down
    // stays at 1. From item 0, Up stays at 0.
    const Case cases[] = {
        {None, ItemStep::Down, 0}, {None, ItemStep::Up, None}, {0, ItemStep::Down, 1},
        {1, ItemStep::Down, 1},    {1, ItemStep::Up, 0},       {0, ItemStep::Up, 0},
    };
    for (const Case& expected : cases) {
        // The failure message prints -1 for no item.
        EXPECT_EQ(SteppedItem(expected.from, Sexes.size(), expected.step), expected.to)
            << (expected.from ? static_cast<int>(*expected.from) : -1) << " "
            << (expected.step == ItemStep::Down ? "down" : "up");
    }
    // With a count of zero, even Down from no item gives no item.
    EXPECT_EQ(SteppedItem(None, 0, ItemStep::Down), None) << "an empty list has no item to reach";
}

TEST(ComboRules, F4AloneOrAltWithAnArrowTogglesTheList) {
    // The second argument is whether Alt is held. F4 toggles only without Alt, and Down or Up
    // toggles only with it.
    EXPECT_TRUE(KeyTogglesList(ComboKey::F4, false));
    EXPECT_TRUE(KeyTogglesList(ComboKey::Down, true));
    EXPECT_TRUE(KeyTogglesList(ComboKey::Up, true));
    EXPECT_FALSE(KeyTogglesList(ComboKey::F4, true));
    EXPECT_FALSE(KeyTogglesList(ComboKey::Down, false));
    EXPECT_FALSE(KeyTogglesList(ComboKey::Other, true));
}

} // namespace
