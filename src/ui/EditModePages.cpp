/*
 * Keeps the editor's control pages in memory: looks up page names, gives a control its parameters
 * from the kind table, and finds, inserts and selects controls. A control's names and values run
 * in parallel, one value for each name. Value 0 serves as its id and may be stored with quotes, so
 * searches must mind them. Page indexes equal edit modes, which the constructor sets up and the
 * selection by mode relies on. Selection indexes may point at nothing, so the getters test them
 * and answer null.
 */
#include "ui/EditModePages.h"

#include "foundation/Strings.h"
#include "ui/EdyControlKinds.h"

namespace SLV {

extern const char16_t* const EditorPagesFolder = u"DATA:Editor";

std::u16string GetEditModePageName(int32_t editMode)
{
    // In edit mode order. An entry left out would be null, and a string must not be built from
    // null, so a new mode needs its name here.
    static const char16_t* const names[EditModePageCount] = {
        u"slv_edit_scene",  u"slv_edit_blueprint",       u"slv_edit_assembly", u"slv_edit_object",
        u"slv_edit_joint",  u"slv_edit_particle_system", u"slv_edit_light",    u"slv_edit_water",
        u"slv_edit_activity", u"slv_edit_materials",     u"slv_edit_tests"};
    if (editMode < 0 || editMode >= EditModePageCount)
        return std::u16string();
    return names[editMode];
}

// --- EdyControl ---------------------------------------------------------------

bool EdyControl::SetDefaultParams(const std::string& kind)
{
    const EdyControlKind* row = FindEdyControlKind(kind);
    // An unknown kind is refused before the names, values or mKind are touched.
    if (!row)
        return false;
    SetParamNames(row->mParams);
    mKind = row->mKind;
    return true;
}

void EdyControl::SetParamNames(const char* const (&names)[MaxParams])
{
    mParamNames.Clear();
    for (const char* name : names)
    {
        if (!name || !*name)
            break;
        mParamNames.Add(name);
    }
    // Read before SetCount changes it: going from 3 parameters to 5 clears slots 3 and 4, and a
    // shorter list clears none.
    const int before = mValues.count;
    mValues.SetCount(mParamNames.count);
    // Slots past the old count may hold texts of an earlier, longer list.
    for (int i = before; i < mValues.count; ++i)
        mValues.strings[size_t(i)].clear();
}

std::string EdyControl::GetParam(int index) const
{
    if (index < 0 || index >= mValues.count)
        return std::string();
    return mValues.strings[size_t(index)];
}

void EdyControl::SetParam(int index, const std::string& value)
{
    if (index >= 0 && index < mValues.count)
        mValues.strings[size_t(index)] = value;
}

std::string EdyControl::GetParamName(int index) const
{
    if (index < 0 || index >= mParamNames.count)
        return std::string();
    return mParamNames.strings[size_t(index)];
}

std::string EdyControl::GetName() const
{
    // Tested before the values: this kind shows "script" even when value 0 holds a text.
    if (mKind == "javascript")
        return "script";
    if (mValues.count > 0 && !mValues.strings[0].empty())
        return mValues.strings[0];
    return "( unnamed )";
}

std::string EdyControl::GetID() const
{
    std::string id = GetParam(0);
    std::erase(id, '"');
    return id;
}

bool EdyControl::CopyFrom(const EdyControl* other)
{
    // The kind is looked up first, so a failed copy leaves this control as it was.
    if (!other || !SetDefaultParams(other->mKind))
        return false;
    if (other == this)
        return true;
    mEnabled = other->mEnabled;
    mParamNames = other->mParamNames;
    mValues = other->mValues;
    return true;
}

int EdyControl::ReplaceInValues(const std::string& find, const std::string& replace)
{
    // An empty text would match everywhere.
    if (find.empty())
        return 0;
    int replaced = 0;
    for (int i = 0; i < mValues.count; ++i)
        replaced += ReplaceAll(mValues.strings[size_t(i)], find, replace);
    return replaced;
}

// --- EdyPage ------------------------------------------------------------------

EdyControl* EdyPage::AddNew()
{
    return mControls.AddNew();
}

EdyControl* EdyPage::InsertNewAt(int index)
{
    return mControls.InsertNew(index);
}

bool EdyPage::DeleteAt(int index)
{
    return mControls.RemoveAt(index);
}

int EdyPage::GetInsertIndex()
{
    if (mControls.selected >= 0 && mControls.selected < mControls.count)
        return mControls.selected + 1;
    // With 4 controls and control 1 selected the answer is 2; with none selected it is 4, and the
    // selection becomes 4 too.
    mControls.selected = mControls.count;
    return mControls.count;
}

bool EdyPage::HasID(const std::string& id) const
{
    for (int i = 0; i < mControls.count; ++i)
    {
        const StringArray& values = mControls.data[i]->mValues;
        if (values.count > 0 && values.strings[0] == id)
            return true;
    }
    return false;
}

std::string EdyPage::MakeUniqueID(const std::string& name) const
{
    std::string candidate = name;
    // Ids are stored in quotes, so the name box is looked for with quotes around it. The round
    // limit ends the search if names keep colliding.
    for (int round = 0; round < 1000 && HasID('"' + candidate + '"'); ++round)
        candidate = IncrementNameNumber(candidate);
    return candidate;
}

void EdyPage::SelectByID(const std::string& id)
{
    if (id.empty())
        return;
    const std::string quoted = '"' + id + '"';
    // An id that is not found leaves the selection alone.
    for (int i = 0; i < mControls.count; ++i)
    {
        const std::string value = mControls.data[i]->GetParam(0);
        if (value == id || value == quoted)
        {
            mControls.selected = i;
            return;
        }
    }
}

int EdyPage::ReplaceInSelected(const std::string& find, const std::string& replace)
{
    EdyControl* control = GetSelected();
    return control ? control->ReplaceInValues(find, replace) : 0;
}

EdyControl* EdyPage::GetSelected() const
{
    if (mControls.selected < 0 || mControls.selected >= mControls.count)
        return nullptr;
    return mControls.data[mControls.selected];
}

// --- ZurOzududa ---------------------------------------------------------------

ZurOzududa::ZurOzududa()
{
    // Added in mode order, so that a page's index is its edit mode.
    for (int mode = 0; mode < EditModePageCount; ++mode)
        if (EdyPage* page = mPages.AddNew())
            page->mName = GetEditModePageName(mode);
}

EdyPage* ZurOzududa::GetSelectedPage() const
{
    if (mPages.selected < 0 || mPages.selected >= mPages.count)
        return nullptr;
    return mPages.data[mPages.selected];
}

void ZurOzududa::SelectPageOfMode(int mode)
{
    if (mode >= 0 && mode < mPages.count)
        mPages.selected = mode;
}

EdyControl* ZurOzududa::GetSelectedControl() const
{
    EdyPage* page = GetSelectedPage();
    return page ? page->GetSelected() : nullptr;
}

}  // namespace SLV
