#include "web_form_window.h"

#include <algorithm>
#include <array>
#include <set>
#include <utility>

#include "page.h"
#include "page_text.h"
#include "runtime/core/application.h"
#include "runtime/core/box_copy.h"
#include "runtime/core/event_handler.h"
#include "runtime/core/prompt_room.h"
#include "window/form_rules.h"

namespace {

WebFormWindow* current = nullptr;

// CSS pixels are 1/96 inch, so a pixel is 15 twips.
constexpr int TwipsPerPixel = 15;
int Pixels(int twips) { return twips / TwipsPerPixel; }

std::string Name(std::string_view name) { return std::string(name); }

int Length(std::u16string_view text) { return static_cast<int>(text.size()); }

constexpr std::u16string_view OkCaption = u"OK";

// A box wraps its prompt at half the page's width, at most 500 pixels, less
// its margins; above and below the prompt come the box's title, its margins
// and its row with the OK button. The room errs on the small side: a prompt
// that only just fits goes into the view rather than off the page.
// Where the form is one column, the box takes the page's width less its
// margins, and its own beside the prompt.
constexpr int PromptWrapWidthLimit = 500;
constexpr int BesideThePrompt = 60;
constexpr int BesideTheWidePrompt = 96;
constexpr int AboveAndBelowThePrompt = 120;

int PromptWrapWidth() {
    if (page_one_column() != 0) return page_viewport_width() - BesideTheWidePrompt;
    return std::min(page_viewport_width() / 2, PromptWrapWidthLimit) - BesideThePrompt;
}

PromptShown HowThePromptIsShown(std::u16string_view text) {
    const int width = PromptWrapWidth();
    const int height = page_viewport_height() - AboveAndBelowThePrompt;
    const bool fits = PromptFitsInRoom(text, [width, height](std::u16string_view part) {
        return page_prompt_fits(part.data(), Length(part), width, height) != 0;
    });
    return {.inView = !fits, .width = width};
}

// A key while a box is open. The keyboard stays on OK: Tab goes nowhere;
// Enter (as the rule for a focused button says) and Escape close the box;
// Space clicks OK itself, or scrolls the view a click took the keyboard to.
bool BoxKey(const PageKeyPress& press) {
    switch (press.key) {
    case PageKey::Tab: return true;
    case PageKey::Enter:
        if (EnterClicksFocusedButton(press.held)) page_close_box();
        return true;
    case PageKey::Escape: page_close_box(); return true;
    default: return false;
    }
}

} // namespace

WebFormWindow::WebFormWindow(const FormDescription& description)
    : description_(description), tabOrder_(TabOrder(description)) {
    current = this;
    Build();
    NameInputsByTheirLabels();
    OrderTheColumn();
    AskForNumberKeyboards();
    page_listen();
    if (!tabOrder_.empty()) page_focus(Name(tabOrder_.front()->name).c_str());
}

WebFormWindow::~WebFormWindow() {
    if (current == this) current = nullptr;
}

WebFormWindow* WebFormWindow::Current() { return current; }

// Containers come before the controls they hold in every description.
void WebFormWindow::Build() {
    page_make_form(Name(description_.name).c_str(), description_.caption.data(),
                   Length(description_.caption), Pixels(description_.clientWidth),
                   Pixels(description_.clientHeight));
    int number = 0;
    for (const ControlDescription& control : description_.controls) {
        const std::string name = Name(control.name);
        const TwipRect& rect = control.rect;
        page_make_control(static_cast<int>(control.kind), name.c_str(),
                          Name(control.container).c_str(), control.caption.data(),
                          Length(control.caption), Pixels(rect.left), Pixels(rect.top),
                          Pixels(rect.width), Pixels(rect.height));
        if (control.kind == ControlKind::ComboBox) {
            page_set_attribute(name.c_str(), "data-number", std::to_string(number).c_str());
            int index = 0;
            for (std::u16string_view item : control.listItems)
                page_add_item(name.c_str(), index++, item.data(), Length(item));
            combos_.emplace(number, WebCombo(name, control.listItems));
        }
        ++number;
    }
}

void WebFormWindow::NameInputsByTheirLabels() {
    for (const ControlDescription& input : description_.controls) {
        if (const ControlDescription* label = LabelNaming(description_, input.name))
            page_set_attribute(Name(input.name).c_str(), "aria-labelledby",
                               Name(label->name).c_str());
    }
}

// The column's places, from the top: each control in Tab order, right under
// the label that names it; a frame where the first control it holds comes.
void WebFormWindow::OrderTheColumn() {
    std::set<std::string_view> placed{description_.name};
    int place = 0;
    for (const ControlDescription* control : tabOrder_) {
        if (const ControlDescription* label = LabelNaming(description_, control->name))
            page_set_order(Name(label->name).c_str(), place);
        page_set_order(Name(control->name).c_str(), place + 1);
        if (placed.insert(control->container).second)
            page_set_order(Name(control->container).c_str(), place + 1);
        place += 2;
    }
}

// A decimal keyboard has the digits and a decimal point: a year, and a
// height such as 175.5. The inputs stay text inputs.
void WebFormWindow::AskForNumberKeyboards() {
    for (std::string_view input : description_.numberInputs)
        page_set_attribute(Name(Input(input).name).c_str(), "inputmode", "decimal");
}

void WebFormWindow::OnClick(std::string_view button, std::function<void()> handler) {
    const ControlDescription* found = nullptr;
    for (const ControlDescription& control : description_.controls) {
        if (control.name == button && control.kind == ControlKind::CommandButton) found = &control;
    }
    if (found == nullptr) RaiseRunTimeError(RunTimeErrorNumber::ObjectRequired);
    const int number = static_cast<int>(handlers_.size());
    handlers_.push_back(std::move(handler));
    buttons_.emplace(Name(button), number);
    page_listen_click(Name(button).c_str(), number);
}

void WebFormWindow::Run() {
    while (true) {
        const auto button = static_cast<std::size_t>(PageNextClick());
        if (button >= handlers_.size()) continue;
        RunEventHandler(handlers_[button], [this](const RunTimeError& error) {
            ShowBox(RunTimeErrorMessage(error.Number()), true);
        });
    }
}

WebCombo* WebFormWindow::Combo(int number) {
    const auto found = combos_.find(number);
    return found == combos_.end() ? nullptr : &found->second;
}

const ControlDescription& WebFormWindow::Input(std::string_view name) const {
    for (const ControlDescription& control : description_.controls) {
        if (control.name == name && IsInput(control.kind)) return control;
    }
    RaiseRunTimeError(RunTimeErrorNumber::ObjectRequired);
}

std::u16string WebFormWindow::Text(std::string_view control) const {
    return PageText(Name(Input(control).name));
}

void WebFormWindow::SetText(std::string_view control, std::u16string_view text) {
    PageSetText(Name(Input(control).name), text);
}

void WebFormWindow::ShowMessage(std::u16string_view prompt) { ShowBox(prompt, false); }

void WebFormWindow::ShowBox(std::u16string_view text, bool error) {
    const std::array<std::u16string_view, 1> buttons{OkCaption};
    const std::u16string copy = CopiedBoxText(ApplicationTitle, text, buttons, u"\n");
    boxOpen_ = true;
    PageShowBox(ApplicationTitle, text, copy, error, HowThePromptIsShown(text));
    boxOpen_ = false;
}

bool WebFormWindow::Key(const PageKeyPress& press) {
    if (boxOpen_) return BoxKey(press);
    if (press.character && KeyWithCharacterIsCommand(press.held)) return true;
    if (press.key == PageKey::Tab && !press.held.control && !press.held.alt)
        return MoveFocus(press.held.shift);
    const ControlDescription* focused = Focused();
    if (focused == nullptr) return false;
    int number = static_cast<int>(focused - description_.controls.data());
    if (WebCombo* combo = Combo(number); combo != nullptr && combo->Key(press)) return true;
    if (press.key != PageKey::Enter) return false;
    // Enter never submits anything; on a button it clicks as the rule says.
    if (focused->kind == ControlKind::CommandButton && EnterClicksFocusedButton(press.held)) {
        if (const auto button = buttons_.find(focused->name); button != buttons_.end())
            page_post_click(button->second);
    }
    return true;
}

// Tab goes round the form's controls and never leaves the form.
bool WebFormWindow::MoveFocus(bool backwards) {
    if (tabOrder_.empty()) return false;
    const std::size_t count = tabOrder_.size();
    std::size_t next = backwards ? count - 1 : 0;
    for (std::size_t i = 0; i < count; ++i) {
        if (page_has_focus(Name(tabOrder_[i]->name).c_str()) != 0) {
            next = backwards ? (i + count - 1) % count : (i + 1) % count;
            break;
        }
    }
    page_focus(Name(tabOrder_[next]->name).c_str());
    return true;
}

const ControlDescription* WebFormWindow::Focused() const {
    for (const ControlDescription& control : description_.controls) {
        if (TakesFocus(control.kind) && page_has_focus(Name(control.name).c_str()) != 0)
            return &control;
    }
    return nullptr;
}
