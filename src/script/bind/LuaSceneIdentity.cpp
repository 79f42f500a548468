/*
 * Gives Lua scripts the current scene's name, texts, tags, authors, draw switches and user scene
 * data. The functions take a SceneWrap but ignore it: they look up the current scene, or the part
 * of it they need, on each call, and answer an empty or neutral value when there is none. The tag
 * calls share one StringArray, whose selected field is a position that has to be kept in step when
 * tags are removed. Registration is split by SceneFamily, so the caller runs
 * AddSceneIdentityMethods once for each family whose methods it wants.
 */
#include <string>

#include "foundation/StringArray.h"
#include "foundation/Strings.h"
#include "gameplay/SceneCopies.h"
#include "gameplay/SceneDrawLists.h"
#include "script/bind/CurrentOwners.h"
#include "script/bind/detail/LuaConventions.h"
#include "script/bind/detail/LuaSceneParts.h"
#include "world/DrawOptions.h"
#include "world/SceneIdentity.h"
#include "world/SceneNames.h"
#include "world/SceneRuntime.h"
#include "world/SceneUserTags.h"

namespace SLV {

namespace {

// Reads the name directly from the scene's names, while SetSceneName goes through SceneIdentity,
// so that whatever SetName does besides storing is not bypassed.
std::string SceneName(const SceneWrap&)
{
    SceneCore* core = CurrentCore();
    return core ? NamesOf(core)->mName : std::string();
}
void SetSceneName(const SceneWrap&, const std::string& name)
{
    if (SceneIdentity* identity = CurrentOwner<SceneIdentity>())
        identity->SetName(name);
}
std::string GetDescription(const SceneWrap&)
{
    SceneIdentity* identity = CurrentOwner<SceneIdentity>();
    return identity ? identity->mDescription : std::string();
}
void SetDescription(const SceneWrap&, const std::string& text)
{
    if (SceneIdentity* identity = CurrentOwner<SceneIdentity>())
        identity->SetDescription(text);
}
std::string GetGoal(const SceneWrap&)
{
    SceneIdentity* identity = CurrentOwner<SceneIdentity>();
    return identity ? identity->mGoal : std::string();
}
void SetGoal(const SceneWrap&, const std::string& text)
{
    if (SceneIdentity* identity = CurrentOwner<SceneIdentity>())
        identity->SetGoal(text);
}

bool SceneHasTag(const SceneWrap&, const std::string& tag)
{
    SceneIdentity* identity = CurrentOwner<SceneIdentity>();
    return identity && identity->HasTag(tag);
}
// Both tags go to the identity in one call, which decides how they combine.
bool SceneHasTags(const SceneWrap&, const std::string& a, const std::string& b)
{
    SceneIdentity* identity = CurrentOwner<SceneIdentity>();
    return identity && identity->HasTags(a, b);
}
// False means either that there is no scene or that the identity did not add the tag; a script
// can't tell the two apart.
bool AddSceneTag(const SceneWrap&, const std::string& tag)
{
    SceneIdentity* identity = CurrentOwner<SceneIdentity>();
    return identity && identity->AddTag(tag);
}

// After a removal a selection at or past the old last item follows the new last one.
void RemoveTagAt(StringArray& tags, int index)
{
    // Both values are worked out before RemoveAt, because the removal changes the count they
    // depend on.
    const int oldLast = tags.count - 1;
    const bool follow = tags.selected >= oldLast;
    tags.RemoveAt(index);
    // With three tags and position 2 selected, removing position 0 leaves two tags and moves the
    // selection to 1. Removing the only tag while it is selected gives 0 - 1 = -1, the value for
    // no selection.
    if (follow)
        tags.selected = tags.count - 1;
}
bool RemoveSceneTag(const SceneWrap&, const std::string& tag)
{
    SceneIdentity* identity = CurrentOwner<SceneIdentity>();
    // An empty tag is refused before the search, so it can't match an empty entry in the list.
    if (!identity || tag.empty())
        return false;
    const int index = identity->mTags.Find(tag, identity->mTags.count);
    if (index < 0)
        return false;
    // Goes through RemoveTagAt and not straight to the array, so the selection is corrected here
    // as it is in DeleteSelectedTag.
    RemoveTagAt(identity->mTags, index);
    return true;
}
void RemoveAllSceneTags(const SceneWrap&)
{
    // Passes the present capacity along with the new size of 0, asking for the list to be emptied
    // without a change of capacity.
    if (SceneIdentity* identity = CurrentOwner<SceneIdentity>())
        identity->mTags.SetSize(0, identity->mTags.capacity);
}
std::string SceneTagsListArray(const SceneWrap&)
{
    SceneIdentity* identity = CurrentOwner<SceneIdentity>();
    return identity ? StringArrayToJsArray(identity->mTags) : std::string();
}
void SelectTag(const SceneWrap&, int index)
{
    // A position outside the list clears the selection and does not keep the old one: with three
    // tags, 2 is stored as 2, while 3 and -5 both become -1.
    if (SceneIdentity* identity = CurrentOwner<SceneIdentity>())
        identity->mTags.selected = index >= 0 && index < identity->mTags.count ? index : -1;
}
int SelectedTagIndex(const SceneWrap&)
{
    SceneIdentity* identity = CurrentOwner<SceneIdentity>();
    // Without a scene this is 0, which is also the first tag's position, whereas a scene with
    // nothing selected can give -1.
    return identity ? identity->mTags.selected : 0;
}
void DeleteSelectedTag(const SceneWrap&)
{
    SceneIdentity* identity = CurrentOwner<SceneIdentity>();
    // The selection may be -1, so it is checked against the list before it is used as a position.
    if (identity && identity->mTags.selected >= 0 && identity->mTags.selected < identity->mTags.count)
        RemoveTagAt(identity->mTags, identity->mTags.selected);
}

std::string UserListArray(const SceneWrap&)
{
    SceneIdentity* identity = CurrentOwner<SceneIdentity>();
    return identity ? identity->GetAuthorsText() : std::string();
}
std::string CurrentUserInfo(const SceneWrap&)
{
    SceneIdentity* identity = CurrentOwner<SceneIdentity>();
    return identity ? identity->GetCurrentAuthorText() : std::string();
}

// The scene's draw switches by reference; without a scene the defaults every
// new scene starts from, so a script always gets a value.
DrawOptions* GetDrawOptions(const SceneWrap&)
{
    // Static so that the pointer handed to the script stays valid after the call. With a scene the
    // pointer leads to the scene's own options, and what a script writes through it takes effect
    // there directly.
    static DrawOptions defaults;
    SceneCore* core = CurrentCore();
    return core ? &RuntimeOf(core)->mDrawOptions : &defaults;
}

// A copy of the tags, in order; the selection is TagsGetSelectedIndex's.
luabind::object GetTags(const SceneWrap&, lua_State* state)
{
    SceneIdentity* identity = CurrentOwner<SceneIdentity>();
    // Without a scene an empty array is converted, so scripts get an empty table they can loop
    // over and not nil.
    return StringTable(state, identity ? identity->mTags : StringArray());
}

// One body for four lists: Take is fixed at compile time, which gives each binding a plain
// function of its own. The lua_State parameter is filled in by luabind and is not an argument of
// the script.
template <void (*Take)(StringArray&)>
luabind::object UserSceneTable(const SceneWrap&, lua_State* state)
{
    StringArray names;
    // Take has no scene parameter, so the test for a current scene has to be made here; names
    // stays empty when it fails.
    if (Current())
        Take(names);
    return StringTable(state, names);
}

// The four tag value calls use free functions addressed by name and key. Current() serves only as
// a gate and its result is not passed on.
std::string GetTagValue(const SceneWrap&, const std::string& name, const std::string& key)
{
    return Current() ? GetSceneUserTagValue(name, key) : std::string();
}
double GetTagValueNumber(const SceneWrap&, const std::string& name, const std::string& key)
{
    return Current() ? GetSceneUserTagValueNumber(name, key) : 0.0;
}
bool SetTagValue(const SceneWrap&, const std::string& name, const std::string& key, float value)
{
    return Current() && SetSceneUserTagValue(name, key, value);
}
bool RemoveTagValue(const SceneWrap&, const std::string& name, const std::string& key)
{
    return Current() && RemoveSceneUserTag(name, key);
}

std::string GetLightSelectedInfo(const SceneWrap&)
{
    SceneDrawLists* drawLists = CurrentOwner<SceneDrawLists>();
    return drawLists ? drawLists->GetLightSelectedInfo() : std::string();
}
void SaveSelectedPSToPSLib(const SceneWrap&)
{
    if (SceneCopies* copies = CurrentOwner<SceneCopies>())
        copies->SaveSelectedPSToPSLib();
}

}  // namespace

void AddSceneIdentityMethods(SceneClass& scene, SceneFamily family)
{
    // One family is handled per call, so a family's methods are missing from Lua until the caller
    // has passed that family.
    switch (family)
    {
    case SceneFamily::Identity:
        scene.def("GetName", &SceneName)
            .def("SetName", &SetSceneName)
            .def("GetTags", &GetTags)
            .def("HasTag", &SceneHasTag)
            .def("HasTags", &SceneHasTags)
            .def("AddTag", &AddSceneTag)
            .def("RemoveTag", &RemoveSceneTag)
            .def("RemoveAllTags", &RemoveAllSceneTags)
            .def("GetTagsListArray", &SceneTagsListArray)
            .def("TagsSelect", &SelectTag)
            .def("TagsGetSelectedIndex", &SelectedTagIndex)
            .def("TagsDeleteSelected", &DeleteSelectedTag)
            .def("GetDescriptionString", &GetDescription)
            .def("SetDescriptionString", &SetDescription)
            .def("GetGoalString", &GetGoal)
            .def("SetGoalString", &SetGoal)
            .def("GetDrawOptions", &GetDrawOptions);
        break;
    case SceneFamily::SceneState:
        scene.def("GetUserListArray", &UserListArray)
            .def("GetCurrentUserInfo", &CurrentUserInfo);
        break;
    case SceneFamily::SelectedPS:
        scene.def("SaveSelectedPSToPSLib", &SaveSelectedPSToPSLib);
        break;
    case SceneFamily::Lights:
        scene.def("GetLightSelectedInfo", &GetLightSelectedInfo);
        break;
    // Each Take function gives its own instance of UserSceneTable, so the four lists share the
    // handling of a missing scene.
    case SceneFamily::UserScenes:
        scene.def("GetAllUserScenes", &UserSceneTable<&TakeAllUserScenes>)
            .def("GetAddedUserScenes", &UserSceneTable<&TakeAddedUserScenes>)
            .def("GetRemovedUserScenes", &UserSceneTable<&TakeRemovedUserScenes>)
            .def("GetUpdatedUserScenes", &UserSceneTable<&TakeUpdatedUserScenes>)
            .def("GetSceneUserTagValue", &GetTagValue)
            .def("GetSceneUserTagValueNumber", &GetTagValueNumber)
            .def("SetSceneUserTagValue", &SetTagValue)
            .def("RemoveSceneUserTag", &RemoveTagValue);
        break;
    // Families with nothing to add here are accepted and leave the class unchanged.
    default:
        break;
    }
}

}  // namespace SLV
