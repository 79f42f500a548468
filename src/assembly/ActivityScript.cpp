// The bodies of the Lua class "Activity": the activity editor's page and the
// activity script call these.
#include "assembly/Activity.h"

#include "assembly/ActivityBlueprint.h"
#include "foundation/Strings.h"
#include "foundation/Timer.h"
#include "world/BlueprintEditLists.h"
#include "world/SceneWorldLinks.h"
#include "world/SceneLists.h"
#include "world/SceneWorldLinks.h"
#include "world/TimerList.h"

namespace SLV {

namespace {

// Gives null when the selection lies outside the list, as with -1 or an empty list, so callers
// need only one null test.
template <typename T>
T* SelectedOf(const DefaultMan<T>& list)
{
    return list.selected >= 0 && list.selected < list.count ? list.data[list.selected] : nullptr;
}

// The text for many is put right behind the number and so has to bring its own leading space: 3
// with " targets" gives "3 targets". Zero and negative counts both give the text for none.
std::string CountText(int32_t count, const char* none, const char* one, const char* many)
{
    if (count <= 0)
        return none;
    if (count == 1)
        return one;
    return IntToString(count) + many;
}

}  // namespace

// Two selections are followed here: the activity's selected entry, then the selected item in that
// entry's own list. Null comes back if either is not set. The vector and value versions below work
// alike, and the BP getters and setters rest on them.
TargetAssembly* Activity::SelectedTargetAssembly() const
{
    const ActivityBlueprint* entry = GetSelected();
    return entry ? SelectedOf(entry->mTargetAssemblies) : nullptr;
}

TargetVector* Activity::SelectedTargetVector() const
{
    const ActivityBlueprint* entry = GetSelected();
    return entry ? SelectedOf(entry->mTargetVectors) : nullptr;
}

TargetValues* Activity::SelectedTargetValues() const
{
    const ActivityBlueprint* entry = GetSelected();
    return entry ? SelectedOf(entry->mTargetValues) : nullptr;
}

// ---- The activity as a whole

void Activity::Clear()
{
    mChanged = false;
    mUnsaved = false;
    DeleteAllBlueprints();
    mScript.clear();
}

// The text arrives percent-encoded and is compared after decoding, so "a%20b" equals a stored "a
// b". Sending the same script again therefore does not mark the activity as unsaved.
void Activity::SetScript(const std::string& encoded)
{
    const std::string text = PercentDecode(encoded);
    if (text == mScript)
        return;
    mScript = text;
    mUnsaved = true;
}

void Activity::SetBPNameReplace(const std::string& name)
{
    mBPNameReplace = MakeCleanName(name);
}

// Renames the entries called oldName and also the targets that refer to that name. Targets are
// looked through in every entry, not just in the renamed ones, because any entry may point at a
// renamed one. An empty new name changes nothing.
void Activity::ChangeBPsName(const std::string& oldName, const std::string& newName)
{
    if (newName.empty())
        return;
    for (int32_t i = 0; i < mBlueprints.count; ++i)
    {
        ActivityBlueprint& entry = *mBlueprints.data[i];
        if (entry.GetName() == oldName)
            entry.SetNameFromBase(newName);
        for (int32_t j = 0; j < entry.mTargetAssemblies.count; ++j)
            if (entry.mTargetAssemblies.data[j]->mTargetName == oldName)
                entry.mTargetAssemblies.data[j]->mTargetName = newName;
    }
}

std::string Activity::GetSelectedBlueprintName() const
{
    const ActivityBlueprint* entry = GetSelected();
    return entry ? entry->GetName() : std::string();
}

// Builds the text of a JavaScript array with one decoded name per entry, in list order, so a
// position in the array is also the entry's index.
std::string Activity::GetBlueprintsListArray() const
{
    std::string list = "[";
    for (int32_t i = 0; i < mBlueprints.count; ++i)
        AppendJsArrayItem(list, PercentDecode(mBlueprints.data[i]->GetName()));
    CloseJsArray(list);
    return list;
}

// Gives one colour for each entry in the same order as GetBlueprintsListArray, so the two arrays
// can be matched by index. An entry without a special colour still adds an empty item, as skipping
// it would shift the colours after it.
std::string Activity::GetBlueprintsListColorsArray() const
{
    std::string list = "[";
    for (int32_t i = 0; i < mBlueprints.count; ++i)
    {
        const ActivityBlueprint& entry = *mBlueprints.data[i];
        std::string colour;
        if (mScene && entry.mName != ActivityBlueprint::StandardKelvanName)
        {
            std::u16string path;
            // Starting from -1 means that a lookup which leaves kind untouched ends in the #AA0000
            // case. A kind not listed in the switch, such as 0, keeps the colour empty.
            int32_t kind = -1;
            FindBlueprintTexture(mScene, entry.GetName(), path, kind, nullptr);
            switch (kind)
            {
            case -1: colour = "#AA0000"; break;
            case 1: colour = "#1E2B3B"; break;
            case 2: colour = "#1E3B2B"; break;
            case 3: colour = "#3B1E2B"; break;
            default: break;
            }
        }
        AppendJsArrayItem(list, colour);
    }
    CloseJsArray(list);
    return list;
}

float Activity::GetSelectedBlueprintPosX() const
{
    return GetSelectedBlueprintPosition().mX;
}

float Activity::GetSelectedBlueprintPosY() const
{
    return GetSelectedBlueprintPosition().mY;
}

// Changes one axis and leaves the other. The entry is marked and the activity's flags are set on
// each call with a selected entry, even if x is the value it already had.
void Activity::SetSelectedBlueprintPosX(float x)
{
    if (ActivityBlueprint* entry = GetSelected())
    {
        entry->mPosition.mX = x;
        entry->MarkChanged();
        SetFlags();
    }
}

void Activity::SetSelectedBlueprintPosY(float y)
{
    if (ActivityBlueprint* entry = GetSelected())
    {
        entry->mPosition.mY = y;
        entry->MarkChanged();
        SetFlags();
    }
}

float Activity::GetSelectedBlueprintOrientation() const
{
    const ActivityBlueprint* entry = GetSelected();
    return entry ? entry->mOrientation : 0.0f;
}

void Activity::SetSelectedBlueprintOrientation(float radians)
{
    if (ActivityBlueprint* entry = GetSelected())
    {
        entry->SetOrientation(radians);
        SetFlags();
    }
}

Timer* Activity::CreateTimer()
{
    return NewTimer();
}

// The overloads with arguments hand NewTimer to StartTimer as a function, so timers made through
// any of them come from the same place as those of the plain CreateTimer.
Timer* Activity::CreateTimer(float limit)
{
    return StartTimer([this] { return NewTimer(); }, limit);
}

Timer* Activity::CreateTimer(float time, float limit)
{
    return StartTimer([this] { return NewTimer(); }, time, limit);
}

Timer* Activity::CreateTimer(float time, float limit, bool paused, bool looping)
{
    return StartTimer([this] { return NewTimer(); }, time, limit, paused, looping);
}

// Handles two kinds of timer. One in the blueprint edit list is deleted from there directly,
// without a look at mTimerIds. Any other is deleted only if its id is in mTimerIds, so a script
// can't destroy a scene timer that this activity does not list. A null timer or an activity
// without a scene does nothing.
void Activity::DestroyTimer(Timer* timer)
{
    if (!timer || !mScene)
        return;
    if (timer->mInBlueprintEditList)
    {
        BlueprintEditListsOf(GetSceneCore(mScene))->mBlueprintEditTimers.Delete(timer);
        return;
    }
    for (int32_t i = 0; i < mTimerIds.count; ++i)
        if (mTimerIds.data[i] == timer->mID)
        {
            // The last id fills the gap and the list shrinks by one, so the order of ids is not
            // kept: removing 4 from 4, 7, 9 leaves 9, 7. Returning right after this keeps the loop
            // from running on over the changed list.
            mTimerIds.data[i] = mTimerIds.data[mTimerIds.count - 1];
            mTimerIds.SetSize(mTimerIds.count - 1, mTimerIds.capacity);
            ListsOf(GetSceneCore(mScene))->mTimers.Delete(timer);
            return;
        }
}

// ---- The selected entry's roles

void Activity::SetSelectedBlueprintIsConstruct(bool on)
{
    ActivityBlueprint* entry = GetSelected();
    if (!entry)
        return;
    // Only a real change marks the entry, while SetFlags below runs for each call that finds a
    // selected entry.
    if (entry->mIsConstruct != on)
    {
        entry->mIsConstruct = on;
        entry->MarkChanged();
    }
    SetFlags();
}

bool Activity::GetSelectedBlueprintIsConstruct() const
{
    const ActivityBlueprint* entry = GetSelected();
    return entry && entry->mIsConstruct;
}

void Activity::SetSelBPConstructAutoRecreate(bool on)
{
    if (ActivityBlueprint* entry = GetSelected())
    {
        entry->mConstructAutoRecreate = on;
        SetFlags();
    }
}

bool Activity::GetSelBPConstructAutoRecreate() const
{
    const ActivityBlueprint* entry = GetSelected();
    return entry && entry->mConstructAutoRecreate;
}

void Activity::SetBPConstructAssembledPart(float part)
{
    ActivityBlueprint* entry = GetSelected();
    if (!entry)
        return;
    // The comparison is exact, so the smallest difference counts as a change. The part is stored
    // as given, without limiting its range.
    if (entry->mConstructAssembledPart != part)
    {
        entry->mConstructAssembledPart = part;
        entry->MarkChanged();
    }
    SetFlags();
}

// With no entry selected this gives 0, the same value Load sets for records too old to hold the
// part.
float Activity::GetBPConstructAssembledPart() const
{
    const ActivityBlueprint* entry = GetSelected();
    return entry ? entry->mConstructAssembledPart : 0.0f;
}

void Activity::SetSelectedBlueprintIsPlayer(bool on)
{
    if (ActivityBlueprint* entry = GetSelected())
    {
        entry->mIsPlayer = on;
        SetFlags();
    }
}

bool Activity::GetSelectedBlueprintIsPlayer() const
{
    const ActivityBlueprint* entry = GetSelected();
    return entry && entry->mIsPlayer;
}

// Each use defines one setter and one getter for a text member of the selected entry. The setter
// stores the name after MakeCleanName, so the getter may return something other than the text
// passed in. With no entry selected the setter does nothing and the getter gives an empty string.
#define SLV_ACTIVITY_ZONE(Setter, Getter, member)              \
    void Activity::Setter(const std::string& name)             \
    {                                                          \
        if (ActivityBlueprint* entry = GetSelected())          \
            entry->member = MakeCleanName(name);               \
    }                                                          \
    std::string Activity::Getter() const                       \
    {                                                          \
        const ActivityBlueprint* entry = GetSelected();        \
        return entry ? entry->member : std::string();          \
    }

SLV_ACTIVITY_ZONE(SetSelectedBlueprintHomeZone, GetSelectedBlueprintHomeZone, mHomeZone)
SLV_ACTIVITY_ZONE(SetSelectedBlueprintGuardZone, GetSelectedBlueprintGuardZone, mGuardZone)
SLV_ACTIVITY_ZONE(SetSelectedBlueprintAttackZone, GetSelectedBlueprintAttackZone, mAttackZone)
SLV_ACTIVITY_ZONE(SetSelectedBlueprintTeamTag, GetSelectedBlueprintTeamTag, mTeamTag)
#undef SLV_ACTIVITY_ZONE

void Activity::SetSelectedBlueprintIsBroken(bool on)
{
    ActivityBlueprint* entry = GetSelected();
    // Setting the state it already has does nothing at all, so the entry is not marked as changed
    // without need. The setters for the broken part and the mirror follow the same rule.
    if (entry && entry->mIsBroken != on)
    {
        entry->mIsBroken = on;
        entry->MarkChanged();
    }
}

bool Activity::GetSelectedBlueprintIsBroken() const
{
    const ActivityBlueprint* entry = GetSelected();
    return entry && entry->mIsBroken;
}

void Activity::SetSelectedBlueprintBrokenPart(float part)
{
    ActivityBlueprint* entry = GetSelected();
    if (entry && entry->mBrokenPart != part)
    {
        entry->mBrokenPart = part;
        entry->MarkChanged();
    }
}

// The fallback is 1, not 0, in line with the value Load gives mBrokenPart when the record has
// none.
float Activity::GetSelectedBlueprintBrokenPart() const
{
    const ActivityBlueprint* entry = GetSelected();
    return entry ? entry->mBrokenPart : 1.0f;
}

void Activity::SetSelectedBlueprintMirror(bool on)
{
    ActivityBlueprint* entry = GetSelected();
    if (entry && entry->mMirror != on)
    {
        entry->mMirror = on;
        entry->MarkChanged();
    }
}

bool Activity::GetSelectedBlueprintMirror() const
{
    const ActivityBlueprint* entry = GetSelected();
    return entry && entry->mMirror;
}

// ---- The selected entry's target assemblies

void Activity::BPSelectTargetAssembly(int32_t index)
{
    ActivityBlueprint* entry = GetSelected();
    // An index outside the list is ignored and the earlier selection stays, so this call can't be
    // used to select nothing.
    if (entry && index >= 0 && index < entry->mTargetAssemblies.count)
        entry->mTargetAssemblies.selected = index;
}

int32_t Activity::BPGetSelectedTargetAssembly() const
{
    const ActivityBlueprint* entry = GetSelected();
    return entry ? entry->mTargetAssemblies.selected : 0;
}

// Each item reads as name, connector in angle brackets, then target name: "arm <hook> - Tower".
// Without a connector the brackets are left out as well, giving "arm - Tower".
std::string Activity::BPGetTargetAssembliesArray() const
{
    const ActivityBlueprint* entry = GetSelected();
    if (!entry)
        return std::string();
    std::string list = "[";
    for (int32_t i = 0; i < entry->mTargetAssemblies.count; ++i)
    {
        const TargetAssembly& t = *entry->mTargetAssemblies.data[i];
        std::string item = NameOrNoName(t.mName);
        if (!t.mConnector.empty())
            item += " <" + NameOrNoName(t.mConnector) + ">";
        item += " - " + NameOrNoName(t.mTargetName);
        AppendJsArrayItem(list, item);
    }
    CloseJsArray(list);
    return list;
}

void Activity::BPDeleteTargetAssembly()
{
    ActivityBlueprint* entry = GetSelected();
    // Delete reports whether an item was removed, so the entry is marked only when the list really
    // became shorter.
    if (entry && entry->mTargetAssemblies.Delete(entry->mTargetAssemblies.selected))
        entry->MarkChanged();
}

std::string Activity::BPGetTargetName() const
{
    const TargetAssembly* t = SelectedTargetAssembly();
    return t ? t->mName : std::string();
}

void Activity::BPSetTargetName(const std::string& name)
{
    if (TargetAssembly* t = SelectedTargetAssembly())
        t->mName = name;
}

std::string Activity::BPGetTargetConnector() const
{
    const TargetAssembly* t = SelectedTargetAssembly();
    return t ? t->mConnector : std::string();
}

void Activity::BPSetTargetConnector(const std::string& name)
{
    if (TargetAssembly* t = SelectedTargetAssembly())
        t->mConnector = name;
}

// Having no selected entry counts as 0, which BPGetTargetsCountStr then shows as "No targets".
int32_t Activity::BPGetTargetsCount() const
{
    const ActivityBlueprint* entry = GetSelected();
    return entry ? entry->mTargetAssemblies.count : 0;
}

std::string Activity::BPGetTargetsCountStr() const
{
    return CountText(BPGetTargetsCount(), "No targets", "1 target", " targets");
}

// ---- The selected entry's target vectors

void Activity::BPSelectTargetVector(int32_t index)
{
    ActivityBlueprint* entry = GetSelected();
    if (!entry)
        return;
    if (index >= 0 && index < entry->mTargetVectors.count)
        entry->mTargetVectors.selected = index;
    // Both flags are raised even if the index was refused and the selection is the same as before.
    entry->mPictureChanged = 1;
    entry->mMarkersChanged = 1;
}

int32_t Activity::BPGetSelectedTargetVector() const
{
    const ActivityBlueprint* entry = GetSelected();
    return entry ? entry->mTargetVectors.selected : -1;
}

std::string Activity::BPGetTargetVectorsArray() const
{
    const ActivityBlueprint* entry = GetSelected();
    std::string list = "[";
    // The entry is tested in the loop condition, so without a selection the loop is skipped and
    // the result is still a closed, empty array.
    for (int32_t i = 0; entry && i < entry->mTargetVectors.count; ++i)
    {
        const TargetVector& v = *entry->mTargetVectors.data[i];
        AppendJsArrayItem(list, NameOrNoName(v.mName) + " -> " + FloatToString(v.mOffset.mX, 4) + "," +
                                    FloatToString(v.mOffset.mY, 4));
    }
    CloseJsArray(list);
    return list;
}

void Activity::BPDeleteTargetVector()
{
    ActivityBlueprint* entry = GetSelected();
    if (!entry)
        return;
    // The selected index is passed on as it is, and the result of Delete is not looked at: the two
    // flags below are raised whether or not a vector was removed.
    entry->mTargetVectors.Delete(entry->mTargetVectors.selected);
    entry->mPictureChanged = 1;
    entry->mMarkersChanged = 1;
}

std::string Activity::BPGetTargetVectorName() const
{
    const TargetVector* v = SelectedTargetVector();
    return v ? v->mName : std::string();
}

void Activity::BPSetTargetVectorName(const std::string& name)
{
    if (TargetVector* v = SelectedTargetVector())
        v->mName = name;
}

int32_t Activity::BPGetTargetVectorsCount() const
{
    const ActivityBlueprint* entry = GetSelected();
    return entry ? entry->mTargetVectors.count : 0;
}

std::string Activity::BPGetTargetVectorsCountStr() const
{
    return CountText(BPGetTargetVectorsCount(), "No target vectors", "1 target vector", " target vectors");
}

// ---- The selected entry's target values

void Activity::BPSelectTargetValues(int32_t index)
{
    ActivityBlueprint* entry = GetSelected();
    if (entry && index >= 0 && index < entry->mTargetValues.count)
        entry->mTargetValues.selected = index;
}

int32_t Activity::BPGetSelectedTargetValues() const
{
    const ActivityBlueprint* entry = GetSelected();
    return entry ? entry->mTargetValues.selected : -1;
}

void Activity::BPDeleteTargetValues()
{
    if (ActivityBlueprint* entry = GetSelected())
        entry->mTargetValues.Delete(entry->mTargetValues.selected);
}

// Lists only the target names. The bool, number and text of an item are read through the getters
// below, after BPSelectTargetValues has chosen the item.
std::string Activity::BPGetTargetValuesInArray() const
{
    const ActivityBlueprint* entry = GetSelected();
    std::string list = "[";
    for (int32_t i = 0; entry && i < entry->mTargetValues.count; ++i)
        AppendJsArrayItem(list, NameOrNoName(entry->mTargetValues.data[i]->mTargetName));
    CloseJsArray(list);
    return list;
}

std::string Activity::BPGetTargetValuesTargetName() const
{
    const TargetValues* v = SelectedTargetValues();
    return v ? v->mTargetName : std::string();
}

// An item holds a bool, a number and a text side by side, with nothing that says which one is
// meant. Each getter reads its own field, and false, 0 or an empty string can also mean that no
// item is selected.
bool Activity::BPGetTargetValuesBool() const
{
    const TargetValues* v = SelectedTargetValues();
    return v && v->mBool;
}

// Writes only this field; the item's number and text keep their values, and Save stores all three.
void Activity::BPSetTargetValuesBool(bool on)
{
    if (TargetValues* v = SelectedTargetValues())
        v->mBool = on;
}

float Activity::BPGetTargetValuesNumber() const
{
    const TargetValues* v = SelectedTargetValues();
    return v ? v->mNumber : 0.0f;
}

void Activity::BPSetTargetValuesNumber(float value)
{
    if (TargetValues* v = SelectedTargetValues())
        v->mNumber = value;
}

std::string Activity::BPGetTargetValuesString() const
{
    const TargetValues* v = SelectedTargetValues();
    return v ? v->mString : std::string();
}

void Activity::BPSetTargetValuesString(const std::string& text)
{
    if (TargetValues* v = SelectedTargetValues())
        v->mString = text;
}

}  // namespace SLV
