#pragma once

#include <string_view>

// The page's side of the browser build (page_library.js): the calls that
// make and change its elements, and the two waits of the program. Controls
// are named by their names, given as C strings; texts go as UTF-16.
extern "C" {
void page_make_form(const char* name, const char16_t* caption, int length, int width, int height);
void page_make_control(int kind, const char* name, const char* container, const char16_t* caption,
                       int length, int left, int top, int width, int height);
void page_add_item(const char* name, int index, const char16_t* caption, int length);
void page_set_attribute(const char* name, const char* attribute, const char* value);
void page_set_order(const char* name, int order);
int page_one_column();
void page_show_list(const char* name, int open, int highlight);
int page_text_length(const char* name);
void page_text_into(const char* name, char16_t* letters);
void page_set_text(const char* name, const char16_t* text, int length);
void page_focus(const char* name);
int page_has_focus(const char* name);
void page_post_click(int button);
void page_close_box();
int page_prompt_fits(const char16_t* text, int length, int width, int height);
int page_viewport_width();
int page_viewport_height();
void page_listen();
void page_listen_click(const char* name, int button);
}

// Waits for the next click of a button and returns its number (the order in
// which OnClick named it). Data state "ready" while it waits.
int PageNextClick();

// How a box shows its prompt: wrapped at the room's width in CSS pixels, or
// in a view of its own, scrolled, when it does not fit the room.
struct PromptShown {
    bool inView = false;
    int width = 0;
};

// Shows a message box and waits until it is closed.
void PageShowBox(std::u16string_view title, std::u16string_view text, std::u16string_view copy,
                 bool error, PromptShown shown);
