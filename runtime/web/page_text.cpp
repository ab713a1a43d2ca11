/*
 * Copies an input's text out of the page into a string sized by page_text_length, and sends text
 * back with its length.
 */
#include "page_text.h"

#include "page.h"

std::u16string PageText(const std::string& control) {
    std::u16string text(static_cast<std::size_t>(page_text_length(control.c_str())), u'\0');
    page_text_into(control.c_str(), text.data());
    return text;
}

void PageSetText(const std::string& control, std::u16string_view text) {
    page_set_text(control.c_str(), text.data(), static_cast<int>(text.size()));
}
