/*
 * Tests the keyboard and clipboard rules of the form's inputs. They cover what part of arriving
 * text is kept, when Return clicks a focused button, when a key that types a character counts as
 * an Alt command, and which platform names mean an Apple keyboard. They also cover how the
 * modifiers pressed are turned into the ones the form reads for each keyboard. The last test
 * chains ModifiersTheFormReads into the two modifier rules, in the order the form applies them:
 * pressed, then read, then judged.
 */
#include "runtime/core/input_rules.h"

#include <gtest/gtest.h>

#include <optional>
#include <span>
#include <string>

namespace {

TEST(InputRules, ArrivingTextKeepsItsFirstLineAndNoTextChangesNothing) {
    struct Case {
        std::optional<std::u16string_view> offered;
        std::optional<std::u16string_view> kept;
    };
    // The text is cut at its first "\r\n", "\n" or "\r". Nothing offered and an empty text both
    // give nullopt, meaning nothing changes. An empty first line gives an empty string, which is
    // distinct from nullopt and still replaces the selection. A tab is kept.
    const Case cases[] = {
        {std::nullopt, std::nullopt}, // a picture, or no clipboard at all
        {u"", std::nullopt},          // an empty text
        {u"Ivan", u"Ivan"},
        {u"Ivan\r\nPetrov", u"Ivan"},
        {u"Ivan\nPetrov", u"Ivan"},
        {u"1980\rthe year", u"1980"},
        {u"\r\nsecond", u""}, // a text whose first line is empty
                              // replaces the selection
        {u"tab\there", u"tab\there"},
    };
    for (const Case& expected : cases) {
        // The result is a view, compared by content with the expected text.
        const std::optional<std::u16string_view> kept = KeptOfArrivingText(expected.offered);
        EXPECT_EQ(kept, expected.kept) << testing::PrintToString(
            expected.offered ? std::u16string(*expected.offered) : u"<nothing>");
    }
}

TEST(InputRules, ReturnOrEnterClicksAFocusedButtonUnlessAltIsHeld) {
    struct Case {
        HeldModifiers held;
        bool clicks = false;
    };
    // Only Alt decides. Every case without Alt clicks and every case with Alt does not, whatever
    // Shift or Control add.
    const Case cases[] = {
        {{}, true},
        {{.shift = true}, true},
        {{.control = true}, true},
        {{.shift = true, .control = true}, true},
        {{.alt = true}, false},
        {{.control = true, .alt = true}, false},
        {{.shift = true, .alt = true}, false},
    };
    for (const Case& expected : cases) {
        EXPECT_EQ(EnterClicksFocusedButton(expected.held), expected.clicks)
            << "shift " << expected.held.shift << " ctrl " << expected.held.control << " alt "
            << expected.held.alt;
    }
}

TEST(InputRules, AltWithACharacterIsACommandButAltGrTypes) {
    // Alt with a character is a command unless Control is also held, because Control plus Alt
    // together is how AltGr arrives.
    EXPECT_TRUE(KeyWithCharacterIsCommand({.alt = true}));
    EXPECT_TRUE(KeyWithCharacterIsCommand({.shift = true, .alt = true}));
    EXPECT_FALSE(KeyWithCharacterIsCommand({.control = true, .alt = true})) << "AltGr";
    EXPECT_FALSE(KeyWithCharacterIsCommand({}));
    EXPECT_FALSE(KeyWithCharacterIsCommand({.shift = true}));
}

TEST(InputRules, ApplePlatformsAreTheOnesOfMacsIPadsAndIPhones) {
    struct Case {
        std::u16string_view platform;
        Keyboard keyboard;
    };
    // Every Apple case begins with "Mac", "mac" or "iP". "Ma" and the empty string both fall to
    // Pc.
    const Case cases[] = {
        {u"MacIntel", Keyboard::Apple}, // a Mac, or an iPad asking for desktop pages
        {u"Macintosh", Keyboard::Apple},
        {u"MacPPC", Keyboard::Apple},
        {u"macOS", Keyboard::Apple}, // userAgentData's name
        {u"iPhone", Keyboard::Apple},
        {u"iPad", Keyboard::Apple},
        {u"iPod touch", Keyboard::Apple},
        {u"Win32", Keyboard::Pc},
        {u"Linux x86_64", Keyboard::Pc},
        {u"Linux armv81", Keyboard::Pc}, // an Android phone
        {u"Ma", Keyboard::Pc},
        {u"", Keyboard::Pc}, // a browser that names no platform
    };
    for (const Case& expected : cases) {
        EXPECT_EQ(KeyboardOfPlatform(expected.platform), expected.keyboard)
            << testing::PrintToString(std::u16string(expected.platform));
    }
}

// How the form reads the modifiers held with a key that types a letter or
// one that types nothing (Return, an arrow).
struct ModifierCase {
    const char* what = "";
    // The modifiers as pressed, where meta is the Windows key or Command.
    PressedModifiers pressed;
    // Whether the key types a character. The two constants below name the values so the tables
    // read as words.
    bool keyTypesCharacter = false;
    // The modifiers the form is expected to read for that key.
    HeldModifiers read;
};
constexpr bool letter = true;
constexpr bool noCharacter = false;

// Compares field by field and names the case on each mismatch.
void ExpectRead(Keyboard keyboard, std::span<const ModifierCase> cases) {
    for (const ModifierCase& expected : cases) {
        const HeldModifiers read =
            ModifiersTheFormReads(expected.pressed, keyboard, expected.keyTypesCharacter);
        EXPECT_EQ(read.shift, expected.read.shift) << expected.what;
        EXPECT_EQ(read.control, expected.read.control) << expected.what;
        EXPECT_EQ(read.alt, expected.read.alt) << expected.what;
    }
}

TEST(InputRules, OnAPcKeyboardTheWindowsKeyIsAlt) {
    // On a PC, meta reads as Alt whether or not the key types. Control and Alt pass through
    // unchanged, so AltGr stays Control plus Alt.
    const ModifierCase cases[] = {
        {"Ctrl+C", {.control = true}, letter, {.control = true}},
        {"Windows+C is Alt+C", {.meta = true}, letter, {.alt = true}},
        {"Windows+Return is Alt+Return", {.meta = true}, noCharacter, {.alt = true}},
        {"Alt+d", {.alt = true}, letter, {.alt = true}},
        {"AltGr", {.control = true, .alt = true}, letter, {.control = true, .alt = true}},
        {"Shift+A", {.shift = true}, letter, {.shift = true}},
    };
    ExpectRead(Keyboard::Pc, cases);
}

TEST(InputRules, OnAnAppleKeyboardCommandIsCtrlAndOptionWithALetterTypes) {
    // On an Apple keyboard, meta reads as Control. Alt is dropped when the key types a character,
    // so Option types, but it is kept for keys that type nothing. Command+Option+c therefore reads
    // as Control alone.
    const ModifierCase cases[] = {
        {"Command+C is Ctrl+C", {.meta = true}, letter, {.control = true}},
        {"Command+Shift+Z",
         {.shift = true, .meta = true},
         letter,
         {.shift = true, .control = true}},
        {"Command+Return is Ctrl+Return", {.meta = true}, noCharacter, {.control = true}},
        {"Control+Return", {.control = true}, noCharacter, {.control = true}},
        {"Option+s types", {.alt = true}, letter, {}},
        {"Option+Shift+- types", {.shift = true, .alt = true}, letter, {.shift = true}},
        {"Option+Down is Alt+Down", {.alt = true}, noCharacter, {.alt = true}},
        {"Command+Option+c", {.alt = true, .meta = true}, letter, {.control = true}},
        {"a", {}, letter, {}},
    };
    ExpectRead(Keyboard::Apple, cases);
}

TEST(InputRules, OnAMacCommandWithALetterEditsAndOptionWithALetterTypes) {
    // Command+C reads as Control alone and Option+s reads as nothing held. Neither holds Alt, so
    // neither counts as a command.
    const HeldModifiers command = ModifiersTheFormReads({.meta = true}, Keyboard::Apple, true);
    const HeldModifiers option = ModifiersTheFormReads({.alt = true}, Keyboard::Apple, true);
    EXPECT_FALSE(KeyWithCharacterIsCommand(command)) << "Command+C is left to the browser";
    EXPECT_FALSE(KeyWithCharacterIsCommand(option)) << "Option+s types";
    // Command+Return reads as Control, which does not stop Return from clicking.
    EXPECT_TRUE(
        EnterClicksFocusedButton(ModifiersTheFormReads({.meta = true}, Keyboard::Apple, false)))
        << "Command+Return";
    // Windows+C on a PC reads as Alt, so it counts as a command.
    EXPECT_TRUE(
        KeyWithCharacterIsCommand(ModifiersTheFormReads({.meta = true}, Keyboard::Pc, true)))
        << "Windows+C on a PC";
}

} // namespace
