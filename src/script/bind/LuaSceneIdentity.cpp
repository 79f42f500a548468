#include <string>

#include "foundation/StringArray.h"
#include "foundation/Strings.h"
#include "gameplay/SceneCopies.h"
#include "script/bind/detail/LuaConventions.h"
#include "script/bind/detail/LuaSceneParts.h"
#include "gameplay/SceneDrawLists.h"
#include "world/DrawOptions.h"
#include "world/SceneIdentity.h"
#include "world/scene/Scene.h"
#include "world/SceneUserTags.h"

namespace SLV {

namespace {

std::string SceneName(const SceneWrap&)
{
    Scene* s = Current();
    return s ? s->mName : std::string();
}
void SetSceneName(const SceneWrap&, const std::string& name)
{
    if (Scene* s = Current())
        s->Identity().SetName(name);
}
std::string GetDescription(const SceneWrap&)
{
    Scene* s = Current();
    return s ? s->Identity().mDescription : std::string();
}
void SetDescription(const SceneWrap&, const std::string& text)
{
    if (Scene* s = Current())
        s->Identity().SetDescription(text);
}
std::string GetGoal(const SceneWrap&)
{
    Scene* s = Current();
    return s ? s->Identity().mGoal : std::string();
}
void SetGoal(const SceneWrap&, const std::string& text)
{
    if (Scene* s = Current())
        s->Identity().SetGoal(text);
}

bool SceneHasTag(const SceneWrap&, const std::string& tag)
{
    Scene* s = Current();
    return s && s->Identity().HasTag(tag);
}
bool SceneHasTags(const SceneWrap&, const std::string& a, const std::string& b)
{
    Scene* s = Current();
    return s && s->Identity().HasTags(a, b);
}
bool AddSceneTag(const SceneWrap&, const std::string& tag)
{
    Scene* s = Current();
    return s && s->Identity().AddTag(tag);
}

// After a removal a selection at or past the old last item follows the new last one.
void RemoveTagAt(StringArray& tags, int index)
{
    const int oldLast = tags.count - 1;
    const bool follow = tags.selected >= oldLast;
    tags.RemoveAt(index);
    if (follow)
        tags.selected = tags.count - 1;
}
bool RemoveSceneTag(const SceneWrap&, const std::string& tag)
{
    Scene* s = Current();
    if (!s || tag.empty())
        return false;
    const int index = s->Identity().mTags.Find(tag, s->Identity().mTags.count);
    if (index < 0)
        return false;
    RemoveTagAt(s->Identity().mTags, index);
    return true;
}
void RemoveAllSceneTags(const SceneWrap&)
{
    if (Scene* s = Current())
        s->Identity().mTags.SetSize(0, s->Identity().mTags.capacity);
}
std::string SceneTagsListArray(const SceneWrap&)
{
    Scene* s = Current();
    return s ? StringArrayToJsArray(s->Identity().mTags) : std::string();
}
void SelectTag(const SceneWrap&, int index)
{
    if (Scene* s = Current())
        s->Identity().mTags.selected = index >= 0 && index < s->Identity().mTags.count ? index : -1;
}
int SelectedTagIndex(const SceneWrap&)
{
    Scene* s = Current();
    return s ? s->Identity().mTags.selected : 0;
}
void DeleteSelectedTag(const SceneWrap&)
{
    Scene* s = Current();
    if (s && s->Identity().mTags.selected >= 0 && s->Identity().mTags.selected < s->Identity().mTags.count)
        RemoveTagAt(s->Identity().mTags, s->Identity().mTags.selected);
}

std::string UserListArray(const SceneWrap&)
{
    Scene* s = Current();
    return s ? s->Identity().GetAuthorsText() : std::string();
}
std::string CurrentUserInfo(const SceneWrap&)
{
    Scene* s = Current();
    return s ? s->Identity().GetCurrentAuthorText() : std::string();
}

// The scene's draw switches by reference; without a scene the defaults every
// new scene starts from, so a script always gets a value.
DrawOptions* GetDrawOptions(const SceneWrap&)
{
    static DrawOptions defaults;
    Scene* s = Current();
    return s ? &s->mDrawOptions : &defaults;
}

// A copy of the tags, in order; the selection is TagsGetSelectedIndex's.
luabind::object GetTags(const SceneWrap&, lua_State* state)
{
    Scene* s = Current();
    return StringTable(state, s ? s->Identity().mTags : StringArray());
}

template <void (*Take)(StringArray&)>
luabind::object UserSceneTable(const SceneWrap&, lua_State* state)
{
    StringArray names;
    if (Current())
        Take(names);
    return StringTable(state, names);
}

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
    Scene* s = Current();
    return s ? s->DrawLists().GetLightSelectedInfo() : std::string();
}
void SaveSelectedPSToPSLib(const SceneWrap&)
{
    if (Scene* s = Current())
        s->Copies().SaveSelectedPSToPSLib();
}

}  // namespace

void AddSceneIdentityMethods(SceneClass& scene, SceneFamily family)
{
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
    default:
        break;
    }
}

}  // namespace SLV
