// The blueprint editor's operations on the whole blueprint: settings, tags
// and targets, the four entry lists (select, add, delete, move, list texts),
// copy and paste, renames, scaling and mirroring, and the user information.
#include <algorithm>
#include <cmath>

#include "assembly/Assembly.h"
#include "assembly/Blueprint.h"
#include "foundation/Strings.h"
#include "foundation/settings/SLVConfig.h"
#include "foundation/settings/UserConfig.h"
#include "particles/PS.h"

namespace SLV {

namespace {

// Names of list texts: empty or repeated names are marked for the panel.
template <typename T>
bool IsNameProblem(const DefaultMan<T>& list, int32_t index)
{
    const std::string& name = list.data[index]->mName;
    if (name.empty())
        return true;
    // Compares with the whole list, not only with earlier entries, so both sides of a repeated
    // pair count as a problem. In a list A, B, A the entries 0 and 2 are marked and entry 1 is
    // not.
    for (int32_t j = 0; j < list.count; ++j)
        if (j != index && list.data[j]->mName == name)
            return true;
    return false;
}

// With lastFirst, row k shows entry count - 1 - k, so with three entries row 0 is entry 2. The
// selection is kept as an entry index, so code that starts from a row has to undo this.
template <typename T>
std::string NamesArray(const DefaultMan<T>& list, bool lastFirst)
{
    std::string text = "[";
    for (int32_t k = 0; k < list.count; ++k)
        AppendJsArrayItem(text, NameOrUnnamed(list.data[lastFirst ? list.count - 1 - k : k]->mName));
    CloseJsArray(text);
    return text;
}

// Gives one item per row of NamesArray. Both must get the same lastFirst for a list, or the marks
// land beside the wrong names.
template <typename T>
std::string ColorsArray(const DefaultMan<T>& list, bool lastFirst)
{
    std::string text = "[";
    for (int32_t k = 0; k < list.count; ++k)
        AppendJsArrayItem(text, IsNameProblem(list, lastFirst ? list.count - 1 - k : k) ? "#AA0000" : "");
    CloseJsArray(text);
    return text;
}

template <typename T>
std::string NamesJoined(const DefaultMan<T>& list)
{
    std::string text;
    for (int32_t i = 0; i < list.count; ++i)
    {
        if (i > 0)
            text += ", ";
        text += list.data[i]->mName;
    }
    return text;
}

// A new entry after the selection (at the end without one), selected.
template <typename T>
T* InsertAfterSelection(DefaultMan<T>& list)
{
    int32_t position;
    // With entry 1 of 3 selected, the new entry goes to index 2.
    if (list.selected >= 0 && list.selected <= list.count && list.count > 0)
        position = list.selected + 1;
    else
    {
        // The old count is both the insert position and the index the appended entry will have, so
        // the selection can be set before the insertion.
        position = list.count;
        list.selected = list.count;
    }
    T* entry = list.InsertNew(position);
    // Tests the count after the insertion, so adding behind a selected last entry passes as well:
    // with 3 entries and entry 2 selected, position 3 is below the new count 4.
    if (entry && position < list.count)
        list.selected = position;
    return entry;
}

// Swaps the pointers in the list and lets the selection follow, so repeated calls carry the same
// entry further. Up means toward index 0. At either end, or without a valid selection, nothing
// happens; there is no wrapping round.
template <typename T>
void ShiftSelected(DefaultMan<T>& list, bool up)
{
    const int32_t s = list.selected;
    if (s < 0 || s >= list.count)
        return;
    const int32_t target = up ? s - 1 : s + 1;
    if (target < 0 || target >= list.count)
        return;
    std::swap(list.data[s], list.data[target]);
    list.selected = target;
}

template <typename T>
bool HasName(const DefaultMan<T>& list, const std::string& name)
{
    for (int32_t i = 0; i < list.count; ++i)
        if (list.data[i]->mName == name)
            return true;
    return false;
}

// An index outside the list clears the selection with -1. The entry lists behave differently:
// SelectPS, for example, keeps the old selection for such an index.
void SelectInList(StringArray& list, int32_t index)
{
    list.selected = index >= 0 && index < list.count ? index : -1;
}

void MoveUp(StringArray& list)
{
    if (list.selected > 0 && list.selected < list.count)
    {
        list.Swap(list.selected, list.selected - 1);
        --list.selected;
    }
}

void MoveDown(StringArray& list)
{
    // The limit is count - 1 because the last entry has no neighbour to swap with. In an empty
    // list that limit is -1, so no index passes.
    if (list.selected >= 0 && list.selected < list.count - 1)
    {
        list.Swap(list.selected, list.selected + 1);
        ++list.selected;
    }
}

void DeleteSelectedEntries(StringArray& list)
{
    if (list.selected >= 0 && list.selected < list.count)
        list.RemoveAt(list.selected);
}

std::string TitleName(const std::string& name)
{
    return MakeTitleName(name);
}

}  // namespace

// Leaves 30 free at the left and right: a width of 800 gives x from 30 to 770, with y fixed at 40
// to 90. The width has to exceed 60 for the right edge to lie beyond the left one.
RectF MakeTopPanelRect(float width)
{
    return RectF(VectorF(30.0f, 40.0f), VectorF(width - 30.0f, 90.0f));
}

// ---- Selected entries

BlueprintMO* Blueprint::SelectedMO() const
{
    // The index can be -1 or lie past the end, so this and the three functions below check the
    // range and return null. Callers test the pointer and need not look at the index.
    return mMOs.selected >= 0 && mMOs.selected < mMOs.count ? mMOs.data[mMOs.selected] : nullptr;
}

BlueprintJoint* Blueprint::SelectedJoint() const
{
    return mJoints.selected >= 0 && mJoints.selected < mJoints.count ? mJoints.data[mJoints.selected] : nullptr;
}

BlueprintPS* Blueprint::SelectedPS() const
{
    return mPSs.selected >= 0 && mPSs.selected < mPSs.count ? mPSs.data[mPSs.selected] : nullptr;
}

BlueprintLight* Blueprint::SelectedLight() const
{
    return mLights.selected >= 0 && mLights.selected < mLights.count ? mLights.data[mLights.selected] : nullptr;
}

// ---- Blueprint-level

void Blueprint::SetName(const std::string& name)
{
    mName = MakeCleanName(name);
}

void Blueprint::SetScript(const std::string& text)
{
    // Setting the same text again must neither mark the assembly as changed nor count as editing.
    if (text == mScript)
        return;
    // Called before mScript is replaced, so a state saved by this call still holds the old text.
    if (mAssembly)
        mAssembly->SetChangedAndUndoAutoSave("Blueprint: script changed", "bp8");
    if (gUserConfig)
    {
        // Only the change in length counts: going from 100 to 90 characters adds 10, while
        // swapping one letter for another adds 0. The sizes are unsigned, so they are converted
        // first; 90 - 100 would otherwise wrap round to a huge number.
        const int64_t difference = int64_t(text.size()) - int64_t(mScript.size());
        gUserConfig->mScriptEditChars += int32_t(difference < 0 ? -difference : difference);
    }
    mScript = text;
}

void Blueprint::SetBrokenOffMOsFriction(bool on, float value)
{
    mBrokenOffMOsFriction = on;
    mBrokenOffMOsFrictionValue = value;
}

// Joints, PSs and lights refer to MOs by name. The same conversion runs over the names and over
// the references, so links that matched before still match; converting only one side would break
// them.
void Blueprint::UpdateObjectNames()
{
    for (int32_t i = 0; i < mMOs.count; ++i)
        mMOs.data[i]->mName = TitleName(mMOs.data[i]->mName);
    for (int32_t i = 0; i < mJoints.count; ++i)
    {
        BlueprintJoint& joint = *mJoints.data[i];
        joint.mName = TitleName(joint.mName);
        joint.mObjAName = TitleName(joint.mObjAName);
        joint.mObjBName = TitleName(joint.mObjBName);
        joint.mPoses.MakeTitleNames();
    }
    for (int32_t i = 0; i < mLights.count; ++i)
    {
        mLights.data[i]->mName = TitleName(mLights.data[i]->mName);
        mLights.data[i]->mLinkObjName = TitleName(mLights.data[i]->mLinkObjName);
    }
    for (int32_t i = 0; i < mPSs.count; ++i)
    {
        mPSs.data[i]->mName = TitleName(mPSs.data[i]->mName);
        mPSs.data[i]->mLinkObjName = TitleName(mPSs.data[i]->mLinkObjName);
    }
}

void Blueprint::ScaleBlueprint(float factor)
{
    // The negated test also refuses NaN, which a plain factor <= 0 would let through into the
    // positions.
    if (!(factor > 0.0f))
        return;
    // Pairs with the reset of mUndoSerieOpen at the end. A return added between the two would
    // leave the serie open.
    if (mAssembly)
        mAssembly->UndoAutoSaveStartSerie("scale blueprint", "bp1");
    for (int32_t i = 0; i < mMOs.count; ++i)
    {
        mMOs.data[i]->mScale = mMOs.data[i]->mScale * factor;
        mMOs.data[i]->mPosition = mMOs.data[i]->mPosition * factor;
    }
    for (int32_t i = 0; i < mJoints.count; ++i)
    {
        BlueprintJoint& joint = *mJoints.data[i];
        // Points flagged ByPic keep their numbers. The others scale along with the MO positions:
        // at factor 0.5 a point (60, 20) becomes (30, 10).
        if (!joint.mObjAByPic)
            joint.mObjAPos = joint.mObjAPos * factor;
        if (!joint.mObjBByPic)
            joint.mObjBPos = joint.mObjBPos * factor;
    }
    for (int32_t i = 0; i < mPSs.count; ++i)
        if (!mPSs.data[i]->mLinkObjByPic)
            mPSs.data[i]->mLinkObjPos = mPSs.data[i]->mLinkObjPos * factor;
    for (int32_t i = 0; i < mLights.count; ++i)
        mLights.data[i]->mLinkObjPos = mLights.data[i]->mLinkObjPos * factor;
    if (mAssembly)
        mAssembly->mUndoSerieOpen = false;
}

// Mirrors by changing the sign of y and of angles while x stays: a light at (10, 5) with
// orientation 0.3 goes to (10, -5) and -0.3. A second call restores these values.
void Blueprint::FlipBlueprint()
{
    for (int32_t i = 0; i < mJoints.count; ++i)
    {
        BlueprintJoint& joint = *mJoints.data[i];
        joint.mObjAPos.mY = -joint.mObjAPos.mY;
        joint.mObjBPos.mY = -joint.mObjBPos.mY;
        for (int32_t p = 0; p < joint.mPoses.GetCount(); ++p)
            joint.mPoses.mList.data[p]->mAngle = -joint.mPoses.mList.data[p]->mAngle;
    }
    for (int32_t i = 0; i < mPSs.count; ++i)
    {
        mPSs.data[i]->mLinkObjPos.mY = -mPSs.data[i]->mLinkObjPos.mY;
        mPSs.data[i]->mLinkObjOrientation = -mPSs.data[i]->mLinkObjOrientation;
    }
    for (int32_t i = 0; i < mLights.count; ++i)
    {
        mLights.data[i]->mLinkObjPos.mY = -mLights.data[i]->mLinkObjPos.mY;
        mLights.data[i]->mLinkObjOrientation = -mLights.data[i]->mLinkObjOrientation;
    }
}

std::string Blueprint::GetUserListArray() const
{
    // With the user info option off, or without options, the loop is skipped and the result is an
    // array text without items.
    std::string list = "[";
    if (gSLVOptions && gSLVOptions->mDoShowUserInfo)
        for (int32_t i = 0; i < mAuthors.count; ++i)
        {
            // The counts and seconds are arrays of their own and may be shorter than mAuthors; an
            // author without a value there is shown with 0.
            const int32_t edits = i < mAuthorEditCounts.count ? mAuthorEditCounts.data[i] : 0;
            const float seconds = i < mAuthorEditSeconds.count ? mAuthorEditSeconds.data[i] : 0.0f;
            AppendJsArrayItem(list, mAuthors.strings[size_t(i)] + " # " + IntToString(edits) + " | " +
                                        SecondsToString(seconds));
        }
    CloseJsArray(list);
    return list;
}

std::string Blueprint::GetCurrentUserInfo() const
{
    if (!gSLVOptions || !gSLVOptions->mDoShowUserInfo)
        return {};
    return " # " + IntToString(mUnsavedEditCount) + " | " + SecondsToString(mUnsavedEditSeconds) + " | " +
           SecondsToString(mSecondsSinceLastEdit);
}

// ---- Tags and targets

bool Blueprint::HasTag(const std::string& tag) const
{
    return mTags.Contains(tag);
}

bool Blueprint::HasTags(const std::string& a, const std::string& b) const
{
    return mTags.Contains(a) && mTags.Contains(b);
}

// Cleans the text before looking for a duplicate, so two spellings that clean to the same name are
// stored once. Returns false for a duplicate and for a text of which nothing is left after
// cleaning.
bool Blueprint::AddTag(const std::string& tag)
{
    const std::string name = MakeCleanName(tag);
    if (name.empty() || mTags.Contains(name))
        return false;
    return mTags.Add(name);
}

// Returns the first tag, so the order of the tags matters: moving a tag to or from index 0, or
// deleting the one there, changes the result. Without tags the result is empty.
std::string Blueprint::GetAT() const
{
    return mTags.count > 0 ? mTags.strings[0] : std::string();
}

bool Blueprint::RemoveTag(const std::string& tag)
{
    return !tag.empty() && mTags.Remove(tag);
}

void Blueprint::RemoveAllTags()
{
    mTags.SetSize(0, 0);
}

std::string Blueprint::GetTagsListArray() const
{
    return StringArrayToJsArray(mTags);
}

void Blueprint::TagsSelect(int32_t index)
{
    SelectInList(mTags, index);
}

void Blueprint::MoveTagUp()
{
    MoveUp(mTags);
}

void Blueprint::MoveTagDown()
{
    MoveDown(mTags);
}

void Blueprint::TagsDeleteSelected()
{
    DeleteSelectedEntries(mTags);
}

void Blueprint::AddTarget(const std::string& name)
{
    const std::string clean = MakeCleanName(name);
    if (!clean.empty() && !mTargets.Contains(clean))
        mTargets.Add(clean);
}

void Blueprint::SelectTarget(int32_t index)
{
    SelectInList(mTargets, index);
}

void Blueprint::MoveTargetUp()
{
    MoveUp(mTargets);
}

void Blueprint::MoveTargetDown()
{
    MoveDown(mTargets);
}

void Blueprint::DelSelectedTarget()
{
    DeleteSelectedEntries(mTargets);
}

std::string Blueprint::GetTargetsArray() const
{
    return StringArrayToJsArray(mTargets);
}

// ---- Entry lists

void Blueprint::SelectMO(int32_t index)
{
    MarkChanged();
    if (index >= 0 && index < mMOs.count)
        mMOs.selected = index;
}

// Returns whether the index was valid. An invalid one leaves both the selection and the changed
// state alone.
bool Blueprint::SelectJoint(int32_t index)
{
    if (index < 0 || index >= mJoints.count)
        return false;
    mJoints.selected = index;
    MarkChanged();
    return true;
}

void Blueprint::SelectPS(int32_t index)
{
    if (index >= 0 && index < mPSs.count)
        mPSs.selected = index;
}

void Blueprint::SelectLight(int32_t index)
{
    if (index >= 0 && index < mLights.count)
        mLights.selected = index;
}

// Lists the last MO first, in step with GetMOsListColorsArray. SelectMO takes the index in mMOs,
// not the row: with 4 MOs, row 0 belongs to index 3.
std::string Blueprint::GetMOsListArray() const
{
    return NamesArray(mMOs, true);
}

std::string Blueprint::GetJointsListArray() const
{
    return NamesArray(mJoints, false);
}

std::string Blueprint::GetPSsListArray() const
{
    return NamesArray(mPSs, false);
}

std::string Blueprint::GetLightsListArray() const
{
    return NamesArray(mLights, false);
}

std::string Blueprint::GetMOsListColorsArray() const
{
    return ColorsArray(mMOs, true);
}

std::string Blueprint::GetJointsListColorsArray() const
{
    return ColorsArray(mJoints, false);
}

std::string Blueprint::GetPSsListColorsArray() const
{
    return ColorsArray(mPSs, false);
}

std::string Blueprint::GetLightsListColorsArray() const
{
    return ColorsArray(mLights, false);
}

void Blueprint::AddMO()
{
    // The count is tested after the insertion, so only an MO that is alone in the list becomes the
    // master here.
    if (InsertAfterSelection(mMOs) && mMOs.count == 1)
        mMOs.data[0]->mMaster = true;
}

void Blueprint::AddJoint()
{
    BlueprintJoint* joint = InsertAfterSelection(mJoints);
    if (!joint)
        return;
    // The first joint starts with the idle pose; a later one takes over the poses of the first
    // other joint in the list. The index test keeps the new joint from being its own source, which
    // would leave it without those poses.
    if (mJoints.count == 1)
        joint->mPoses.EnsureIdlePose();
    else
        joint->mPoses.CopyFrom(mJoints.data[mJoints.data[0] == joint ? 1 : 0]->mPoses);
}

void Blueprint::AddPS()
{
    BlueprintPS* ps = InsertAfterSelection(mPSs);
    if (!ps)
        return;
    // The link goes to the selected MO, else to the master, else to the first MO. Without MOs the
    // new entry keeps the link name it was created with.
    const BlueprintMO* link = SelectedMO();
    if (!link)
        link = FindMasterMO();
    if (!link && mMOs.count > 0)
        link = mMOs.data[0];
    if (link)
        ps->mLinkObjName = link->mName;
}

void Blueprint::AddLight()
{
    InsertAfterSelection(mLights);
}

void Blueprint::DeleteSelectedMO()
{
    mMOs.RemoveAt(mMOs.selected);
}

void Blueprint::DeleteSelectedJoint()
{
    mJoints.RemoveAt(mJoints.selected);
}

void Blueprint::DeleteSelectedPS()
{
    mPSs.RemoveAt(mPSs.selected);
}

void Blueprint::DeleteSelectedLight()
{
    mLights.RemoveAt(mLights.selected);
}

// Up means toward index 0. As GetMOsListArray lists the last MO first, the entry moves down in
// that text.
void Blueprint::ShiftSelectedMO(bool up)
{
    ShiftSelected(mMOs, up);
}

void Blueprint::ShiftSelectedJoint(bool up)
{
    ShiftSelected(mJoints, up);
}

std::string Blueprint::GetMOsList() const
{
    return NamesJoined(mMOs);
}

std::string Blueprint::GetJointsList() const
{
    return NamesJoined(mJoints);
}

std::string Blueprint::GetPSsList() const
{
    return NamesJoined(mPSs);
}

std::string Blueprint::GetLightsList() const
{
    return NamesJoined(mLights);
}

// ---- Joints holding MOs, renames

bool Blueprint::IsMOHeldByJoint(const std::string& name) const
{
    for (int32_t i = 0; i < mJoints.count; ++i)
    {
        const BlueprintJoint& joint = *mJoints.data[i];
        // A gear joint without mGearPinObjects and a joint mounted to the world do not count as
        // holding, even when they name the MO. For other joints a match on either side is enough.
        const bool skipped = (joint.mGearJoint && !joint.mGearPinObjects) || joint.mAutoMountToWorld;
        if (!skipped && (joint.mObjAName == name || joint.mObjBName == name))
            return true;
    }
    return false;
}

// The master may be changed even while joints hold it; another MO only while IsMOHeldByJoint finds
// no joint for it. Without a selection the answer is false.
bool Blueprint::MOCanChangePosAndOrientation() const
{
    const BlueprintMO* mo = SelectedMO();
    if (!mo)
        return false;
    return mo->mMaster || !IsMOHeldByJoint(mo->mName);
}

bool Blueprint::IsMOUsedByJoint(int32_t index) const
{
    if (index < 0 || index >= mMOs.count)
        return false;
    return IsMOHeldByJoint(mMOs.data[index]->mName);
}

bool Blueprint::MOCanRename()
{
    // Cleans the field itself, so merely asking can change mRenameName. The search below includes
    // the selected MO, so its present name is refused as taken.
    CleanName(mRenameName);
    return SelectedMO() && !mRenameName.empty() && !HasName(mMOs, mRenameName);
}

void Blueprint::MORename()
{
    if (!MOCanRename())
        return;
    // This has to be a copy. The first loop overwrites the selected MO's name, and a reference
    // would then hold the new name, so the links still carrying the old one would be missed.
    const std::string old = SelectedMO()->mName;
    const std::string name = MakeCleanName(mRenameName);
    // MOs that share the old name are renamed together, because the links hold only a name and
    // cannot tell such MOs apart.
    for (int32_t i = 0; i < mMOs.count; ++i)
        if (mMOs.data[i]->mName == old)
            mMOs.data[i]->mName = name;
    for (int32_t i = 0; i < mJoints.count; ++i)
    {
        if (mJoints.data[i]->mObjAName == old)
            mJoints.data[i]->mObjAName = name;
        if (mJoints.data[i]->mObjBName == old)
            mJoints.data[i]->mObjBName = name;
    }
    for (int32_t i = 0; i < mPSs.count; ++i)
        if (mPSs.data[i]->mLinkObjName == old)
            mPSs.data[i]->mLinkObjName = name;
    for (int32_t i = 0; i < mLights.count; ++i)
        if (mLights.data[i]->mLinkObjName == old)
            mLights.data[i]->mLinkObjName = name;
}

// ---- Copy and paste

void Blueprint::CopySelectedJoint()
{
    if (const BlueprintJoint* joint = SelectedJoint())
        mJointClipboard.CopyFrom(joint);
}

void Blueprint::PasteJoint()
{
    // AddJoint selects the new entry, which is why SelectedJoint finds it next. The poses it fills
    // in are replaced by those of the clipboard in CopyFrom.
    AddJoint();
    BlueprintJoint* joint = SelectedJoint();
    if (!joint)
        return;
    joint->CopyFrom(&mJointClipboard);
    // The new entry already carries the copied name and is found by the search itself. A name that
    // is not empty is therefore numbered on, even if the joint it was copied from is gone.
    SetSelectedJointNameUnique(joint->mName);
}

void Blueprint::SetSelectedJointNameUnique(const std::string& name)
{
    BlueprintJoint* joint = SelectedJoint();
    if (!joint)
        return;
    // Works on a copy, since name may be a reference to the entry's own mName, as in PasteJoint.
    std::string result = name;
    if (!result.empty() && HasName(mJoints, result))
    {
        // The limit guarantees an end. If 999 new names are all taken, the last one is used
        // although it is repeated.
        for (int32_t i = 0; i < 999 && !result.empty() && HasName(mJoints, result); ++i)
            result = IncrementNameNumber(result);
        if (!result.empty())
            CleanName(result);
    }
    joint->mName = MakeCleanName(result);
}

void Blueprint::SetSelectedPSNameUnique(const std::string& name)
{
    BlueprintPS* ps = SelectedPS();
    if (!ps)
        return;
    std::string result = MakeCleanName(name);
    for (int32_t i = 0; i < 999 && FindPSIndexByName(result) >= 0; ++i)
        result = IncrementNameNumber(result);
    ps->mName = result;
}

BlueprintMO* Blueprint::PasteMOEntry(const BlueprintMO& source)
{
    BlueprintMO* mo = InsertAfterSelection(mMOs);
    if (!mo)
        return nullptr;
    // Always a new number, even when no entry has the source's name.
    std::string name = source.mName;
    int32_t replacements = 0;
    do
    {
        name = IncrementNameNumber(name);
        ++replacements;
    } while (replacements < 999 && !name.empty() && HasName(mMOs, name));
    if (!name.empty())
        CleanName(name);
    // CopyFrom brings the source's name along, so the new name can only be set after it.
    mo->CopyFrom(&source);
    mo->mName = name;
    return mo;
}

BlueprintPS* Blueprint::PastePSEntry(const BlueprintPS& source)
{
    BlueprintPS* ps = InsertAfterSelection(mPSs);
    if (!ps)
        return nullptr;
    std::string name = source.mName;
    int32_t replacements = 0;
    do
    {
        name = IncrementNameNumber(name);
        ++replacements;
    } while (replacements < 999 && HasName(mPSs, name));
    ps->CopyFrom(&source);
    // The pasted entry must not refer to the source's PS object. FindSelectedPSObject takes a
    // negative id as having no object.
    ps->mPSId = -1;
    ps->mName = name;
    return ps;
}

PS* Blueprint::FindSelectedPSObject() const
{
    const BlueprintPS* entry = SelectedPS();
    if (!mAssembly || !entry || entry->mPSId < 0)
        return nullptr;
    // Runs from the end, so if several objects had the same ID, the one last in the list would be
    // returned. Empty slots are skipped.
    for (int32_t i = mAssembly->mPSs.count - 1; i >= 0; --i)
    {
        PS* ps = mAssembly->mPSs.data[i];
        if (ps && ps->GetID() == entry->mPSId)
            return ps;
    }
    return nullptr;
}

}  // namespace SLV
