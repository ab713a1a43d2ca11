/*
 * Keeps an editable combo's open state and highlighted item, and turns keys, arrow clicks, item
 * clicks, wheel turns and focus loss into changes to both. Open highlights the item the current
 * text starts, Close clears the highlight, and each change is sent to the page through Show. Pick
 * and StepText change only the page's text.
 */
#include "web_combo.h"

#include <utility>

#include "page.h"
#include "page_text.h"

namespace {

// Only Down, Up and F4 keep their identity; every other key reaches KeyTogglesList as Other.
ComboKey ComboKeyOf(PageKey key) {
    switch (key) {
    case PageKey::Down: return ComboKey::Down;
    case PageKey::Up: return ComboKey::Up;
    case PageKey::F4: return ComboKey::F4;
    default: return ComboKey::Other;
    }
}

} // namespace

WebCombo::WebCombo(std::string name, std::span<const std::u16string_view> items)
    : name_(std::move(name)), items_(items) {}

bool WebCombo::Key(const PageKeyPress& press) {
    if (KeyTogglesList(ComboKeyOf(press.key), press.held.alt)) {
        open_ ? Close() : Open();
        return true;
    }
    const bool arrow = press.key == PageKey::Down || press.key == PageKey::Up;
    // A closed combo claims only the arrows; every other key goes back to the page.
    if (!arrow && !open_) return false;
    // Any key other than Down counts as Up here, but the step is used only for the two arrows.
    const ItemStep step = press.key == PageKey::Down ? ItemStep::Down : ItemStep::Up;
    if (!open_) {
        if (press.held.alt || press.held.control) return false;
        StepText(step);
        return true;
    }
    switch (press.key) {
    case PageKey::Down:
    case PageKey::Up:
        highlight_ = SteppedItem(highlight_, items_.size(), step);
        Show();
        return true;
    case PageKey::Enter:
        // With nothing highlighted, the list closes and the text stays.
        if (highlight_) Pick(*highlight_);
        Close();
        return true;
    case PageKey::Escape: Close(); return true;
    default: return false;
    }
}

void WebCombo::ArrowPressed() { open_ ? Close() : Open(); }

void WebCombo::ItemClicked(std::size_t item) {
    // An index past the items picks nothing, though the list still closes.
    if (item < items_.size()) Pick(item);
    Close();
}

bool WebCombo::Wheel(ItemStep step, bool focused) {
    // Returning false lets the page scroll instead.
    if (!focused || open_) return false;
    StepText(step);
    return true;
}

void WebCombo::FocusLeft() {
    if (open_) Close();
}

void WebCombo::Open() {
    open_ = true;
    highlight_ = ItemTheTextStarts(items_, PageText(name_));
    Show();
}

void WebCombo::Close() {
    open_ = false;
    highlight_.reset();
    Show();
}

void WebCombo::Show() const {
    // -1 tells the page that nothing is highlighted.
    page_show_list(name_.c_str(), open_ ? 1 : 0, highlight_ ? static_cast<int>(*highlight_) : -1);
}

void WebCombo::Pick(std::size_t item) { PageSetText(name_, items_[item]); }

void WebCombo::StepText(ItemStep step) {
    const auto current = ItemTheTextStarts(items_, PageText(name_));
    // When SteppedItem gives no item, the text stays as it is.
    if (const auto next = SteppedItem(current, items_.size(), step)) Pick(*next);
}
