// The builder page's operations: they work on the selected page and its
// selected control, and keep the changed flag.
#include "ui/EditModePages.h"

#include "foundation/Strings.h"
#include "ui/EdyControlKinds.h"

#include <utility>

namespace SLV {

namespace {

// Bounds the search for a free identifier: the numbers tried run from 0 to 9999.
constexpr int MaxMadeUpIDs = 10000;

void TrimLeft(std::string& text)
{
    // For text of spaces alone the search gives npos, and erasing npos characters from 0 empties
    // the text. Tabs and line ends are not trimmed.
    text.erase(0, text.find_first_not_of(' '));
}

void TrimRight(std::string& text)
{
    const size_t last = text.find_last_not_of(' ');
    text.erase(last == std::string::npos ? 0 : last + 1);
}

void DropLast(std::string& text, char c)
{
    // Takes off one character at most, so the last argument "f(1))" keeps its own bracket and
    // loses just the one that closes the call.
    if (!text.empty() && text.back() == c)
        text.pop_back();
}

// "mlab_" + the first free number, quoted; the empty text once none is free.
std::string MakeConvertedID(const EdyPage& page)
{
    for (int n = 0; n < MaxMadeUpIDs; ++n)
    {
        // The quotes are part of the identifier here, because values are kept as JavaScript source
        // text and HasID is asked with the same form.
        const std::string id = "\"mlab_" + IntToString(n) + "\"";
        if (!page.HasID(id))
            return id;
    }
    return "\"\"";
}

}  // namespace

std::string ZurOzududa::GetSelectedPageName() const
{
    const EdyPage* page = GetSelectedPage();
    if (!page)
        return std::string();
    std::string name;
    // Each UTF-16 unit is cut to its low byte, which keeps ASCII names intact.
    for (char16_t c : page->mName)
        name += char(c);
    return name;
}

std::string ZurOzududa::GetControlsList() const
{
    // Without a selected page the loop does not run and the result is "[]", a valid empty list for
    // the script that reads it.
    const EdyPage* page = GetSelectedPage();
    std::string list = "[";
    for (int i = 0; page && i < page->mControls.count; ++i)
    {
        if (i > 0)
            list += ",";
        list += "'" + PercentEncode(page->mControls.data[i]->GetName()) + "'";
    }
    return list + "]";
}

int ZurOzududa::GetSelectedControlIndex() const
{
    const EdyPage* page = GetSelectedPage();
    // The answer 0 stands both for the first control and for no page at all, so it does not prove
    // that a control exists.
    return page ? page->mControls.selected : 0;
}

void ZurOzududa::SetSelectedControlIndex(int index)
{
    EdyPage* page = GetSelectedPage();
    // An index outside the page is ignored and the old selection stays.
    if (page && index >= 0 && index < page->mControls.count)
        page->mControls.selected = index;
}

void ZurOzududa::SelectControlByID(const std::string& id)
{
    if (EdyPage* page = GetSelectedPage())
        page->SelectByID(id);
}

std::string ZurOzududa::GetControlType() const
{
    const EdyControl* control = GetSelectedControl();
    return control ? control->GetKind() : std::string();
}

std::string ZurOzududa::GetControlName() const
{
    const EdyControl* control = GetSelectedControl();
    return control ? control->GetName() : std::string();
}

std::string ZurOzududa::GetControlParamName(int index) const
{
    const EdyControl* control = GetSelectedControl();
    return control ? control->GetParamName(index) : std::string();
}

std::string ZurOzududa::GetControlParam(int index) const
{
    const EdyControl* control = GetSelectedControl();
    return control ? control->GetParam(index) : std::string();
}

void ZurOzududa::SetControlParam(int index, const std::string& value)
{
    if (EdyControl* control = GetSelectedControl())
    {
        // Raised only once a control is known to exist, and without comparing values: writing the
        // same value again also counts as a change.
        mChanged = true;
        control->SetParam(index, value);
    }
}

bool ZurOzududa::GetControlEnabled() const
{
    const EdyControl* control = GetSelectedControl();
    return control && control->mEnabled;
}

void ZurOzududa::SetControlEnabled(bool enabled)
{
    if (EdyControl* control = GetSelectedControl())
    {
        mChanged = true;
        control->mEnabled = enabled;
    }
}

// Inserts a blank control, selects it, then gives it the parameters of its kind. When the kind is
// refused the blank control is deleted again, so no half-made one stays on the page. On true the
// new control is the selected one, and MyConvert relies on that to fill in its values.
bool ZurOzududa::AddNewControl(const std::string& kind)
{
    mChanged = true;
    EdyPage* page = GetSelectedPage();
    if (!page)
        return false;
    const int at = page->GetInsertIndex();
    EdyControl* control = page->InsertNewAt(at);
    if (!control)
        return false;
    page->mControls.selected = at;
    if (control->SetDefaultParams(kind))
        return true;
    page->DeleteAt(at);
    return false;
}

void ZurOzududa::DeleteSelectedControl()
{
    EdyPage* page = GetSelectedPage();
    if (!page)
        return;
    mChanged = true;
    if (page->GetSelected())
        page->DeleteAt(page->mControls.selected);
}

void ZurOzududa::CopySelectedControl()
{
    // A control without a known kind is refused and the clipboard keeps its content.
    if (const EdyControl* control = GetSelectedControl())
        mClipboard.CopyFrom(control);
}

void ZurOzududa::PasteSelectedControl()
{
    EdyPage* page = GetSelectedPage();
    if (!page)
        return;
    mChanged = true;
    // The name is chosen before the blank control is inserted, so only the controls already on the
    // page are compared with it.
    const std::string name = page->MakeUniqueID(mClipboard.GetID());
    const int at = page->GetInsertIndex();
    EdyControl* control = page->InsertNewAt(at);
    if (!control)
        return;
    page->mControls.selected = at;
    // The copy brings the clipboard's identifier along, so the new name can be written only after
    // it.
    if (!control->CopyFrom(&mClipboard))
    {
        page->DeleteAt(at);
        return;
    }
    // A script's value 0 is its text, not an identifier: it stays as copied.
    if (control->mKind != "javascript")
        control->SetParam(0, '"' + name + '"');
}

void ZurOzududa::MoveSelectedControl(int step)
{
    EdyPage* page = GetSelectedPage();
    if (!page)
        return;
    mChanged = true;
    DefaultMan<EdyControl>& controls = page->mControls;
    const int from = controls.selected;
    const int to = from + step;
    // Both places are checked, so moving the first control up (0 to -1) or the last one down
    // leaves the order alone. An empty page fails the first test.
    if (from < 0 || from >= controls.count || to < 0 || to >= controls.count)
        return;
    // Only the pointers change places. The selection then follows the moved control, so repeated
    // moves carry the same one along.
    std::swap(controls.data[from], controls.data[to]);
    controls.selected = to;
}

void ZurOzududa::MoveSelectedControlUp()
{
    MoveSelectedControl(-1);
}

void ZurOzududa::MoveSelectedControlDown()
{
    MoveSelectedControl(1);
}

void ZurOzududa::MultiCopyNow()
{
    // Emptied before the page is looked up, so a copy without a page leaves nothing old to paste.
    mMultiCopyBuffer.mControls.Clear();
    const EdyPage* page = GetSelectedPage();
    if (!page)
        return;
    // Copies the run from mMultiCopyFrom to mMultiCopyTo, both included. With controls a, b, c, d
    // and the limits b and c, copying starts at b and the loop ends after c. Limits given in
    // reverse copy nothing, because the end is met first; an end that is not on the page lets the
    // run go on to the last control.
    bool copying = false;
    for (int i = 0; i < page->mControls.count; ++i)
    {
        const EdyControl* control = page->mControls.data[i];
        const std::string name = control->GetName();
        if (name == mMultiCopyFrom)
            copying = true;
        if (copying)
            if (EdyControl* copy = mMultiCopyBuffer.AddNew())
                copy->CopyFrom(control);
        if (name == mMultiCopyTo)
            break;
    }
}

void ZurOzududa::MultiPasteNow()
{
    EdyPage* page = GetSelectedPage();
    if (!page)
        return;
    for (int i = 0; i < mMultiCopyBuffer.mControls.count; ++i)
    {
        mChanged = true;
        // Asked anew for each control, after the selection has moved to the one just pasted,
        // because the selection and the count have changed since.
        const int at = page->GetInsertIndex();
        EdyControl* control = page->InsertNewAt(at);
        if (!control)
            return;
        page->mControls.selected = at;
        if (!control->CopyFrom(mMultiCopyBuffer.mControls.data[i]))
            page->DeleteAt(at);
    }
}

void ZurOzududa::MyReplaceNow()
{
    EdyPage* page = GetSelectedPage();
    // The flag follows the number of replacements, so a search that finds nothing does not mark
    // the pages as changed.
    if (page && page->ReplaceInSelected(mMyFind, mMyReplace) > 0)
        mChanged = true;
}

// Turns the text of one page call into a control. For 'add_hr("a","b");' the part before the
// bracket selects the kind "hr", '"a"' becomes value 0, and the rest, '"b");', loses its semicolon
// and bracket and becomes value 1. Arguments are cut at each comma without regard to quotes, so an
// argument must not contain one.
void ZurOzududa::MyConvert(const std::string& text)
{
    std::string rest = text;
    TrimLeft(rest);
    const size_t open = rest.find('(');
    if (rest.empty() || open == std::string::npos)
        return;
    const EdyControlKind* kind = FindEdyControlKindByFunction(rest.substr(0, open));
    if (!kind || !AddNewControl(kind->mKind))
        return;
    // Not null here: AddNewControl returns true only when a page is selected.
    EdyPage* page = GetSelectedPage();
    rest.erase(0, open + 1);
    for (int i = 0;; ++i)
    {
        const size_t comma = rest.find(',');
        if (comma == std::string::npos)
        {
            // The tail is peeled from the outside in: semicolon first, then bracket, with spaces
            // trimmed between, so "1 ) ;" also ends up as "1".
            std::string last = rest;
            TrimRight(last);
            DropLast(last, ';');
            TrimRight(last);
            DropLast(last, ')');
            TrimRight(last);
            TrimLeft(last);
            if (i > 0 && last == "\"\"")
                last.clear();
            // An empty last argument is not written, so the value set by the kind's defaults
            // stays.
            if (!last.empty())
                SetControlParam(i, last);
            return;
        }
        std::string argument = rest.substr(0, comma);
        rest.erase(0, comma + 1);
        TrimRight(argument);
        TrimLeft(argument);
        if (i == 0)
        {
            // The new control's own empty value 0 counts too: an empty first
            // argument is refused like a repeated identifier.
            if (page->HasID(argument))
            {
                // The control just added is still the selected one, so this takes back that
                // control and no other.
                page->DeleteAt(page->mControls.selected);
                return;
            }
            if (argument == "\"\"")
                argument = MakeConvertedID(*page);
        }
        else if (argument == "\"\"")
            argument.clear();
        // Writes through the selection, which still points to the new control throughout the loop.
        SetControlParam(i, argument);
    }
}

}  // namespace SLV
