/*
 * Checks the three form rules against the Form2 table and against small hand-built forms whose
 * rows each isolate one case: Tab order by TabIndex, the label that names an input, and the
 * one-column order built from both. Each small form keeps its rows in a std::array local that
 * outlives the FormDescription span pointing at it.
 */
#include "window/form_rules.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "window/form2_description.h"

namespace {

// Turns the pointers TabOrder returns into names, so EXPECT_EQ can compare them with a literal
// list and print both on failure.
std::vector<std::string_view> Names(const std::vector<const ControlDescription*>& controls) {
    std::vector<std::string_view> names;
    names.reserve(controls.size());
    for (const ControlDescription* control : controls)
        names.push_back(control->name);
    return names;
}

// Form2's TabIndex runs 0 to 3 over the four inputs, then 8 and 10 over the buttons; the labels
// and Frame1 drop out.
TEST(FormRules, TabReachesTheInputsAndButtonsOfForm2ByTabIndex) {
    EXPECT_EQ(Names(TabOrder(Form2Description())),
              (std::vector<std::string_view>{"Text1", "Text2", "Combo1", "Text3", "Command1",
                                             "Command2"}));
}

// A small form whose rows are out of Tab order, with a label and a frame
// among them: neither is reached, and equal indices keep their rows' order.
TEST(FormRules, TabOrderFollowsTabIndexNotTheRowsAndSkipsLabelsAndFrames) {
    using enum ControlKind;
    // Go and Kind both have TabIndex 2, so the stable sort keeps Go, the earlier row, ahead of
    // Kind; Name at 3 comes last.
    const std::array<ControlDescription, 5> rows{{
        {CommandButton, "Go", u"Go", {0, 900, 600, 300}, 2, "F"},
        {Frame, "Box", u"Box", {0, 0, 900, 900}, 0, "F"},
        {Label, "Caption", u"Name", {0, 0, 600, 300}, 1, "F"},
        {TextBox, "Name", u"", {600, 0, 600, 300}, 3, "F"},
        {ComboBox, "Kind", u"", {600, 300, 600, 300}, 2, "F"},
    }};
    const FormDescription form{"F", u"F", 1200, 1200, rows};
    EXPECT_EQ(Names(TabOrder(form)), (std::vector<std::string_view>{"Go", "Kind", "Name"}));
}

// Frame1 enters just before Command2, the first control in Tab order that it contains; Label5 and
// Label6 name no input and so never appear.
TEST(FormRules, Form2InOneColumnPutsEachLabelOverItsInputInTabOrder) {
    EXPECT_EQ(
        OneColumnOrder(Form2Description()),
        (std::vector<std::string_view>{"Label1", "Text1", "Label4", "Text2", "Label3", "Combo1",
                                       "Label2", "Text3", "Command1", "Frame1", "Command2"}));
}

TEST(FormRules, EachInputOfForm2IsNamedByTheLabelInItsRow) {
    struct Case {
        std::string_view control;
        std::string_view label; // empty: named by no label
    };
    // Buttons, a label, a frame and a name absent from the table all yield nullptr, which the loop
    // compares as an empty name.
    const Case cases[] = {
        {"Text1", "Label1"}, {"Text2", "Label4"}, {"Combo1", "Label3"},
        {"Text3", "Label2"}, {"Command1", ""},    {"Command2", ""},
        {"Label1", ""},      {"Frame1", ""},      {"NoSuchControl", ""},
    };
    for (const Case& expected : cases) {
        const ControlDescription* label = LabelNaming(Form2Description(), expected.control);
        EXPECT_EQ(label == nullptr ? std::string_view{} : label->name, expected.label)
            << expected.control;
    }
}

// A label at the same top in another container, or in the same container at
// another top, names nothing.
TEST(FormRules, ALabelNamesOnlyTheInputInItsOwnRowAndContainer) {
    using enum ControlKind;
    // Inner shares Outside's top of 0 but sits in Box, and Below shares Inner's container but sits
    // at top 300, so only Outer, in F at top 0, is named.
    const std::array<ControlDescription, 5> rows{{
        {Frame, "Box", u"Box", {0, 600, 1800, 900}, 0, "F"},
        {Label, "Outside", u"Outside", {0, 0, 600, 300}, 1, "F"},
        {TextBox, "Inner", u"", {600, 0, 600, 300}, 2, "Box"},
        {Label, "Below", u"Below", {0, 300, 600, 300}, 3, "Box"},
        {TextBox, "Outer", u"", {600, 0, 600, 300}, 4, "F"},
    }};
    const FormDescription form{"F", u"F", 1800, 1800, rows};
    EXPECT_EQ(LabelNaming(form, "Inner"), nullptr);
    // ASSERT ends the test on nullptr, so the dereference below never runs on it.
    ASSERT_NE(LabelNaming(form, "Outer"), nullptr);
    EXPECT_EQ(LabelNaming(form, "Outer")->name, "Outside");
}

} // namespace
