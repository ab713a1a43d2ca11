#include "web_form_window.h"

#include <algorithm>
#include <array>
#include <map>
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

// Each control's place from the top in the one-column layout.
std::map<std::string_view, int> ColumnPlaces(const FormDescription& description) {
    std::map<std::string_view, int> places;
    for (std::string_view name : OneColumnOrder(description))
        places.emplace(name, static_cast<int>(places.size()));
    return places;
}

bool AsksForNumberKeyboard(const FormDescription& description, std::string_view name) {
    return std::find(description.numberInputs.begin(), description.numberInputs.end(), name) !=
           description.numberInputs.end();
}

// The form's controls as page_make_form reads them. The names are kept here
// as C strings for as long as the page reads them.
class PageForm {
public:
    explicit PageForm(const FormDescription& description) {
        const std::map<std::string_view, int> places = ColumnPlaces(description);
        // Every string is in place before any pointer to one is taken.
        for (const ControlDescription& control : description.controls) {
            const ControlDescription* label = LabelNaming(description, control.name);
            names_.push_back({Name(control.name), Name(control.container),
                              label != nullptr ? Name(label->name) : std::string()});
            for (std::u16string_view item : control.listItems)
                items_.push_back({item.data(), Length(item)});
        }
        const PageItem* items = items_.data();
        for (std::size_t i = 0; i < names_.size(); ++i) {
            const ControlDescription& control = description.controls[i];
            const TwipRect& rect = control.rect;
            const auto& [name, container, label] = names_[i];
            const int itemCount = static_cast<int>(control.listItems.size());
            controls.push_back(
                {.kind = static_cast<int>(control.kind),
                 .name = name.c_str(),
                 .container = container.c_str(),
                 .caption = control.caption.data(),
                 .captionLength = Length(control.caption),
                 .left = Pixels(rect.left),
                 .top = Pixels(rect.top),
                 .width = Pixels(rect.width),
                 .height = Pixels(rect.height),
                 .labelledBy = label.empty() ? nullptr : label.c_str(),
                 .items = items,
                 .itemCount = itemCount,
                 .columnPlace = places.contains(control.name) ? places.at(control.name) : -1,
                 .numberKeyboard = AsksForNumberKeyboard(description, control.name) ? 1 : 0});
            items += itemCount;
        }
    }

    std::vector<PageControl> controls;

private:
    std::vector<std::array<std::string, 3>> names_;
    std::vector<PageItem> items_;
};

} // namespace

WebFormWindow::WebFormWindow(const FormDescription& description)
    : description_(description), tabOrder_(TabOrder(description)) {
    current = this;
    Build();
    page_listen();
    if (!tabOrder_.empty()) page_focus(Name(tabOrder_.front()->name).c_str());
}

WebFormWindow::~WebFormWindow() {
    if (current == this) current = nullptr;
}

WebFormWindow* WebFormWindow::Current() { return current; }

// The whole form goes to the page in one call (containers come before the
// controls they hold in every description).
void WebFormWindow::Build() {
    const PageForm form(description_);
    page_make_form(Name(description_.name).c_str(), description_.caption.data(),
                   Length(description_.caption), Pixels(description_.clientWidth),
                   Pixels(description_.clientHeight), form.controls.data(),
                   static_cast<int>(form.controls.size()));
    int number = 0;
    for (const ControlDescription& control : description_.controls) {
        if (control.kind == ControlKind::ComboBox)
            combos_.emplace(number, WebCombo(Name(control.name), control.listItems));
        ++number;
    }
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
