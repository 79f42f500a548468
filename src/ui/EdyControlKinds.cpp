/*
 * Ties the name of a control kind to the page function that builds it and to that function's
 * parameter names, in one constant table searched from either side. Page editing looks a row up by
 * function name when it turns call text into a control, and script generation looks one up by kind
 * to write the call. Both lookups return a pointer into the table itself, so the caller owns
 * nothing and the pointer stays valid while the program runs. Null is the normal answer for an
 * unknown name, so a caller has to test for it before using the row.
 */
#include "ui/EdyControlKinds.h"

#include <iterator>

namespace SLV {

namespace {

// The place of a name in its row is the index of its value: script generation writes the values in
// this order as call arguments, and the page files store them by position, without names.
// Inserting or swapping names therefore changes what saved pages mean. In "align" the cells must
// stay at 4 to 9 and their styles at 10 to 15, because generation reaches them by number, and
// "append to obj" is matched by its exact text. Entries a row leaves out are null pointers; the
// longest row, "listbox", fills 19.
const EdyControlKind Kinds[] = {
    {"block", "add_block",
     {"block ID", "label", "append to obj", "block width", "block height", "align", "color index", "icon",
      "forbid minimize", "forbid autoscroll", "label font color", "lua getVisible", "drop file type",
      "drop file label", "drop file script"}},
    {"slider", "add_slider",
     {"object ID", "current value", "min value", "max value", "step value", "lua onchange", "lua to get value",
      "hint", "append to obj", "end with new line", "width", "lua enabled script", "lua object check"}},
    {"label", "add_label",
     {"object ID", "label string", "lua to get value", "hint", "append to obj", "end with new line", "label width",
      "icon img", "lua enabled script", "font color", "font weight"}},
    {"checkbox", "add_checkbox",
     {"object ID", "label string", "is checked", "lua on check", "lua on uncheck", "lua to get value", "hint",
      "append to obj", "end with new line", "lua enabled script"}},
    {"radio", "add_radio",
     {"object ID", "checkbox group", "label string", "value", "lua on click", "lua to get value", "hint",
      "append to obj", "end with new line", "lua enabled script", "lua object check"}},
    {"button", "add_button",
     {"object ID", "label string", "button width", "button height", "lua on click", "lua to get value", "hint",
      "append to obj", "end with new line", "lua enabled script", "jscript on click", "icon image", "margin",
      "padding"}},
    {"number", "add_number",
     {"object ID", "current value", "min value", "max value", "step value", "accept float number", "lua onchange",
      "lua to get value", "hint", "append to obj", "end with new line", "width", "height", "wheel undo start lua",
      "wheel undo end lua", "lua enabled script"}},
    {"stringbox", "add_stringbox",
     {"object ID", "current value", "lua onchange", "lua to get value", "hint", "append to obj", "end with new line",
      "width", "height", "max string length", "lua enabled script", "lua object check", "allow all chars"}},
    {"color", "add_color",
     {"object ID", "label string", "width", "height", "lua onchange", "lua to get value", "hint", "append to obj",
      "end with new line", "lua undo start series", "lua undo end series", "edited color name",
      "lua enabled script"}},
    {"textbox", "add_textbox",
     {"object ID", "current value", "rows count", "box width", "lua onchange", "lua to get value", "hint",
      "append to obj", "end with new line"}},
    {"listbox", "add_listbox",
     {"object ID", "lines cnt", "box width", "box height", "lua onselect", "get selected option script",
      "lua to get value", "hint", "bg color", "append to obj", "end with new line", "lua copy", "lua paste",
      "lua delete", "lua enabled script", "lua object check", "lua on double click", "lua update colors",
      "multiselect"}},
    {"grid", "add_grid",
     {"object ID", "update script", "hint", "append to obj", "end with new line", "row width", "lua get selected",
      "lua to select", "ico checked", "lua check", "lua check one", "ico locked", "lua lock"}},
    {"texture", "add_texture",
     {"object ID", "tex fn", "max show width", "max show height", "lua to get value", "hint", "append to obj",
      "end with new line", "border", "hide texture label", "lua update rect", "lua get multitex. frags",
      "drag item type", "drag item value", "lua set crop point", "zoom view", "lua enabled script"}},
    {"luabox", "add_luabox",
     {"object ID", "current value", "box width", "box height", "lua onchange", "lua to get value", "hint",
      "append to obj", "end with new line", "read-only", "lua update read-only"}},
    {"table", "add_table",
     {"object ID", "table width", "table height", "margin", "border", "cell padding", "cell spacing", "bg color",
      "hint", "append to obj", "end with new line"}},
    {"tr", "add_table_tr", {"object ID", "tr height", "v align", "bg color", "hint", "append to obj"}},
    {"td", "add_table_td",
     {"object ID", "width", "height", "col span", "row span", "hint", "border", "bg color", "append to obj"}},
    {"br", "add_new_line", {"object ID", "append to obj"}},
    {"hr", "add_hr", {"object ID", "append to obj"}},
    {"javascript", "", {"javascript"}},
    {"soundset", "add_soundset",
     {"object ID", "soundset_obj", "append to obj", "undo object name", "undo script", "undo start script",
      "undo end script"}},
    {"soundset_list", "add_soundset_list",
     {"object ID", "soundset_list_obj", "append to obj", "undo object name", "undo script", "undo start script",
      "undo end script", "lua enabled script"}},
    {"align", "add_line_aligner",
     {"object ID", "append to obj", "width", "style", "e1", "e2", "e3", "e4", "e5", "e6", "e1 style", "e2 style",
      "e3 style", "e4 style", "e5 style", "e6 style"}},
};

}  // namespace

// Compares the text of the names, row by row; the kinds are all different, so the first match is
// the only one.
const EdyControlKind* FindEdyControlKind(const std::string& kind)
{
    for (const EdyControlKind& row : Kinds)
        if (kind == row.mKind)
            return &row;
    return nullptr;
}

const EdyControlKind* FindEdyControlKindByFunction(const std::string& function)
{
    // The "javascript" row has an empty function name and would match an empty argument. Call text
    // such as "(1)" yields exactly that, and it must not become a script control.
    if (function.empty())
        return nullptr;
    for (const EdyControlKind& row : Kinds)
        if (function == row.mFunction)
            return &row;
    return nullptr;
}

// Stops the build when a row is added or lost by accident; a deliberate change to the table has to
// change this number too.
static_assert(std::size(Kinds) == 23);

}  // namespace SLV
