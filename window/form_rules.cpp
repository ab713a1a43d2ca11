/*
 * Implements the rules with scans of form.controls: TabOrder filters and sorts, LabelNaming
 * matches rows by container and top, and OneColumnOrder walks TabOrder, calling LabelNaming per
 * control. Returned pointers point into form.controls and are valid only while that storage lives.
 */
#include "form_rules.h"

#include <algorithm>

std::vector<const ControlDescription*> TabOrder(const FormDescription& form) {
    std::vector<const ControlDescription*> order;
    for (const ControlDescription& control : form.controls) {
        if (TakesFocus(control.kind)) order.push_back(&control);
    }
    // stable_sort keeps equal TabIndex values in row order, which std::sort would not guarantee.
    std::stable_sort(order.begin(), order.end(),
                     [](const auto* a, const auto* b) { return a->tabIndex < b->tabIndex; });
    return order;
}

const ControlDescription* LabelNaming(const FormDescription& form, std::string_view input) {
    const auto found = std::find_if(form.controls.begin(), form.controls.end(),
                                    [input](const auto& control) { return control.name == input; });
    // An unknown name, or a label, button or frame, names nothing; with duplicate names only the
    // first row counts.
    if (found == form.controls.end() || !IsInput(found->kind)) return nullptr;
    // The first matching label in row order wins.
    for (const ControlDescription& label : form.controls) {
        if (label.kind == ControlKind::Label && label.container == found->container &&
            label.rect.top == found->rect.top) {
            return &label;
        }
    }
    return nullptr;
}

std::vector<std::string_view> OneColumnOrder(const FormDescription& form) {
    std::vector<std::string_view> column;
    for (const ControlDescription* control : TabOrder(form)) {
        // A frame is emitted once, at its first control in Tab order; the form itself never is,
        // and only the immediate container is checked.
        const bool frameMet =
            std::find(column.begin(), column.end(), control->container) != column.end();
        if (control->container != form.name && !frameMet) column.push_back(control->container);
        if (const ControlDescription* label = LabelNaming(form, control->name))
            column.push_back(label->name);
        column.push_back(control->name);
    }
    return column;
}
