#include <emscripten.h>

#include "page.h"

namespace {

// The program's only two waits. Asyncify keeps one saved stack, so the
// C++ never waits in two places at once: the loop of main waits for a
// click, and the handler that click runs waits for its boxes one by one.
// Each promise settles whatever happens on the page (page_library.js).
EM_ASYNC_JS(int, page_next_click, (), { return await Page.nextClick(); })

EM_ASYNC_JS(void, page_show_box,
            (const char16_t* title, int titleLength, const char16_t* text, int textLength,
             const char16_t* copy, int copyLength, int error, int inView, int width),
            {
                await Page.showBox(Page.text(title, titleLength), Page.text(text, textLength),
                                   Page.text(copy, copyLength), error, inView, width);
            })

int Length(std::u16string_view text) { return static_cast<int>(text.size()); }

} // namespace

int PageNextClick() { return page_next_click(); }

void PageShowBox(std::u16string_view title, std::u16string_view text, std::u16string_view copy,
                 bool error, PromptShown shown) {
    page_show_box(title.data(), Length(title), text.data(), Length(text), copy.data(), Length(copy),
                  error ? 1 : 0, shown.inView ? 1 : 0, shown.width);
}
