#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "page_keys.h"
#include "runtime/core/combo_rules.h"

// An editable combo box whose list the page draws (the WAI-ARIA editable
// combobox pattern). Its text is the user's, kept exactly as typed; the list
// opens from the arrow, F4 or Alt+Down and highlights the item the text
// starts; the arrows step, in the list or through the text (closed), and
// the wheel steps while the combo has the focus (runtime/core/combo_rules.h).
class WebCombo {
public:
    WebCombo(std::string name, std::span<const std::u16string_view> items);

    // True when the key was the combo's, and the page does nothing more with it.
    bool Key(const PageKeyPress& press);
    void ArrowPressed();
    void ItemClicked(std::size_t item);
    // True when the turn stepped (or would have, at an end): the page then
    // does not scroll.
    bool Wheel(ItemStep step, bool focused);
    void FocusLeft();

private:
    void Open();
    void Close();
    void Show() const;
    void Pick(std::size_t item);
    void StepText(ItemStep step);

    std::string name_;
    std::span<const std::u16string_view> items_;
    bool open_ = false;
    std::optional<std::size_t> highlight_;
};
