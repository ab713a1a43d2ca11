#pragma once

#include <optional>
#include <string_view>

// How a one-line input and a focused button take what the user gives them.
// Both backends turn their toolkit's events into these questions and do
// what the answers say.

// What a one-line input keeps of a text that arrives in it (a paste, a
// drop, an input method's text, typed text): its first line, up to its
// first CR or LF, whichever way the text breaks its lines; that line may be
// empty, and then replaces the selection with nothing. A paste with no text
// on offer (a picture, an empty clipboard, a clipboard that cannot be read)
// changes nothing: nullopt, as for an empty text.
std::optional<std::u16string_view> KeptOfArrivingText(std::optional<std::u16string_view> offered);

// The modifier keys held with a key, as the form reads them
// (ModifiersTheFormReads).
struct HeldModifiers {
    bool shift = false;
    bool control = false; // Ctrl, or Command on an Apple keyboard
    bool alt = false;     // Alt, or the Windows key
};

// The modifier keys held with a key, as the keyboard reports them.
struct PressedModifiers {
    bool shift = false;
    bool control = false;
    bool alt = false;  // Alt; Option on an Apple keyboard
    bool meta = false; // the Windows key; Command on an Apple keyboard
};

// Apple's keyboards (a Mac's, an iPad's, an iPhone's) edit with Command
// where other keyboards edit with Ctrl, and type letters with Option.
enum class Keyboard { Pc, Apple };

// The keyboard of the platform a browser names (navigator.platform, or the
// newer userAgentData's): Apple's for a Mac ("MacIntel", "macOS"), which is
// also what an iPad asking for desktop pages says it is, and for an iPad,
// iPhone or iPod; a PC's for any other, or none.
Keyboard KeyboardOfPlatform(std::u16string_view platform);

// How the form reads the modifiers held with a key. On a PC keyboard as
// reported, the Windows key taken as Alt (with a letter, a command for the
// window that types nothing). On an Apple keyboard, Command plays the part Ctrl
// plays elsewhere (Command+C, V, X, A, Z edit; Command+Return clicks a
// focused button) and so does Ctrl; Option with a key that types a character
// types it and is never a command; with a key that types nothing (an arrow,
// Return) Option keeps Alt's part.
HeldModifiers ModifiersTheFormReads(PressedModifiers pressed, Keyboard keyboard,
                                    bool keyTypesCharacter);

// Whether Return or the keypad's Enter clicks the button that has the focus,
// as Space does. Shift and Ctrl make no difference; with Alt the key is a
// command for the window, never a click.
constexpr bool EnterClicksFocusedButton(HeldModifiers held) { return !held.alt; }

// Whether a key that would type a character (a letter, digit or sign) is a
// command for the window instead, typing nothing: with Alt (or the system's
// Windows key) it is; with Ctrl and Alt together it is not, since Windows
// keyboards report AltGr that way, and AltGr types the letters of many
// layouts.
constexpr bool KeyWithCharacterIsCommand(HeldModifiers held) { return held.alt && !held.control; }
