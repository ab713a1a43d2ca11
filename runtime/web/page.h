#pragma once

#include <string_view>

// The page's side of the browser build (page_library.js): the calls that
// make and change its elements, and the two waits of the program. Controls
// are named by their names, given as C strings; texts go as UTF-16.
extern "C" {
// One item of a combo box's list.
struct PageItem {
    const char16_t* caption;
    int length;
};

// One control of the form as page_make_form reads it from memory: every
// field four bytes, in this order (page_library.js reads them so). kind is
// a ControlKind; a place is in CSS pixels in the container; labelledBy is
// the label that names an input, or null.
struct PageControl {
    int kind;
    const char* name;
    const char* container;
    const char16_t* caption;
    int captionLength;
    int left;
    int top;
    int width;
    int height;
    const char* labelledBy;
    const PageItem* items;
    int itemCount;
    int columnPlace;    // its place from the top in the one-column layout, or -1
    int numberKeyboard; // 1 for an input that asks for a number keyboard
};
static_assert(sizeof(PageControl) == 14 * 4, "the page reads a control as fourteen 4-byte fields");

// The form and all its controls, made in one call; a combo box is known to
// the page by its number in the description (data-number).
void page_make_form(const char* name, const char16_t* caption, int length, int width, int height,
                    const PageControl* controls, int count);
// Whether the page lays the form out in one column (a phone, a narrow
// window, a larger smallest text).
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
