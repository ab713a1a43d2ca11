#pragma once

#include <string>
#include <string_view>

// The text of an input on the page, and setting it, exactly: blanks, lone
// surrogates and all.
std::u16string PageText(const std::string& control);
void PageSetText(const std::string& control, std::u16string_view text);
