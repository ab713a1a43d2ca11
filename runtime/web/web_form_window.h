#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "page_keys.h"
#include "runtime/core/form_host.h"
#include "web_combo.h"
#include "window/form_description.h"

// Form2 on a web page: one element per control, named after it, placed at
// its rectangle in CSS pixels (15 twips a pixel) at the browser's default
// text size, the inputs named by the labels LabelNaming picks. Where the
// form does not fit the screen or is touched, the page lays it out in one
// column in Tab order, each input headed by the label that names it. Every
// event of the page reaches the window here (page_events.cpp), and the click
// handlers run from Run, one at a time.
class WebFormWindow final : public FormHost {
public:
    explicit WebFormWindow(const FormDescription& description);
    ~WebFormWindow() override;
    WebFormWindow(const WebFormWindow&) = delete;
    WebFormWindow& operator=(const WebFormWindow&) = delete;

    // The window the page's events go to; nullptr before it is made.
    static WebFormWindow* Current();

    // Runs the handler on each click of the named button; a run-time error
    // it raises is shown in the error box and the window carries on.
    void OnClick(std::string_view button, std::function<void()> handler);

    // Waits for the clicks, and runs each one's handler; never returns.
    [[noreturn]] void Run();

    // A key pressed anywhere on the page; true when the page does nothing
    // more with it.
    bool Key(const PageKeyPress& press);
    // The combo box of the control numbered so in the description, if it is one.
    WebCombo* Combo(int number);

    std::u16string Text(std::string_view control) const override;
    void SetText(std::string_view control, std::u16string_view text) override;
    void ShowMessage(std::u16string_view prompt) override;

private:
    void Build();
    void ShowBox(std::u16string_view text, bool error);
    bool MoveFocus(bool backwards);
    // The focused control; nullptr when none of the form's has the focus.
    const ControlDescription* Focused() const;
    // The description of an input; raises error 424 for any other name.
    const ControlDescription& Input(std::string_view name) const;

    const FormDescription& description_;
    std::vector<const ControlDescription*> tabOrder_;
    std::map<int, WebCombo> combos_;
    std::vector<std::function<void()>> handlers_;
    std::map<std::string, int, std::less<>> buttons_;
    bool boxOpen_ = false;
};
