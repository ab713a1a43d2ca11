/*
 * Holds Form2 as constant data: thirteen rows giving each control's kind, name, caption, twip
 * rectangle, TabIndex and container, plus the two inputs read as numbers. Each label shares its
 * input's top (Label4 and Text2 both at 840), which is how LabelNaming pairs them. The last three
 * rows sit in Frame1, so their rectangles are relative to its client area.
 */
#include "form2_description.h"

#include <array>

#include "form2_controls.h"

namespace {

// Combo1's list items, shown in this order.
constexpr std::array<std::u16string_view, 2> SexList{u"Male", u"Female"};

using enum ControlKind;
using namespace Form2Controls;

// clang-format off
constexpr std::array<ControlDescription, 13> Form2Rows{{
    // kind          name      caption                 left   top  width height  tab  container
    {Label,         Label1,   u"Фамилия,Имя",        {240,  240, 1695, 255},   4, Form2},
    {TextBox,       Text1,    u"",                   {1800, 240, 2535, 375},   0, Form2},
    {Label,         Label4,   u"Год рождения",       {240,  840, 1575, 255},   7, Form2},
    {TextBox,       Text2,    u"",                   {1800, 840, 2535, 375},   1, Form2},
    {Label,         Label3,   u"Пол",                {240, 1440, 1335, 255},   6, Form2},
    {ComboBox,      Combo1,   u"",                   {1800, 1440, 2535, 315},  2, Form2, SexList},
    {Label,         Label2,   u"Рост",               {240, 2040, 1455, 255},   5, Form2},
    {TextBox,       Text3,    u"",                   {1800, 2040, 2535, 375},  3, Form2},
    {CommandButton, Command1, u"добавить",           {2040, 2640, 2295, 375},  8, Form2},
    {Frame,         Frame1,   u"Поиск",              {120, 3240, 4335, 855},   9, Form2},
    {Label,         Label5,   u"Людей с одинаковым", {120,  240, 2175, 255},  11, Frame1},
    {Label,         Label6,   u" ростом",            {120,  480, 1095, 255},  12, Frame1},
    {CommandButton, Command2, u"Найти",              {2280, 240, 1935, 495},  10, Frame1},
}};
// clang-format on

// The year of birth and the height.
constexpr std::array<std::string_view, 2> Form2NumberInputs{Text2, Text3};

// A 4575 by 4155 twip client area; the spans refer to the namespace-scope arrays above, so they
// stay valid for the whole program.
constexpr FormDescription Form2Form{Form2, u"Form2", 4575, 4155, Form2Rows, Form2NumberInputs};

} // namespace

// Returns the same constant object on every call.
const FormDescription& Form2Description() { return Form2Form; }
