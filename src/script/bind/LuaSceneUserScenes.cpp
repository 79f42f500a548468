// The scene's Lua methods on the user's scene entries, the meta game, and
// the library blueprints that carry given tags. Names, tags and values stay
// configuration texts; blueprint names come from the libraries' own lists.
#include <string>

#include "foundation/Rect.h"
#include "foundation/StringArray.h"
#include "persistence/FileLibrary.h"
#include "persistence/SceneFileIO.h"
#include "script/bind/CurrentOwners.h"
#include "script/bind/detail/LuaSceneParts.h"
#include "world/SceneIdentity.h"
#include "world/SceneUserTags.h"

namespace SLV {

namespace {

using NameArg = const std::string&;
using luabind::object;

// The current scene serves only as a gate here: the lookup goes by name and never receives it. The
// same holds for SceneRect and SetTagText.
bool SceneExists(W, NameArg name)
{
    return Current() && GetUserSceneExists(name);
}
RectF SceneRect(W, NameArg name)
{
    return Current() ? GetUserSceneRect(name) : RectF();
}
bool SetTagText(W, NameArg name, NameArg key, NameArg value)
{
    return Current() && SetSceneUserTagValue(name, key, value);
}
bool WasLoadedFromMetaGame(W)
{
    // Unlike the lookups by name, this reads the identity of the current scene itself.
    SceneIdentity* identity = CurrentOwner<SceneIdentity>();
    return identity && identity->mLoadedFromMetaGame;
}

object NamesTable(const StringArray& names, lua_State* state)
{
    object table = luabind::newtable(state);
    // Lua tables count from 1, so strings[0] lands in table[1]. No names give an empty table,
    // which a script can loop over without a check.
    for (int32_t i = 0; i < names.count; ++i)
        table[i + 1] = names.strings[size_t(i)];
    return table;
}
object WithTags(NameArg a, NameArg b, NameArg c, NameArg d, bool workshopOnly, lua_State* state)
{
    StringArray names;
    const std::string tags[4] = {a, b, c, d};
    // The gate covers both libraries, though only GetBlueprintsWithTags uses the file owner.
    // Without a scene the names stay empty and the script still gets a table.
    if (SceneFileIO* files = CurrentOwner<SceneFileIO>())
    {
        if (workshopOnly)
            GetWorkshopBlueprintsWithTags(tags, names);
        else
            GetBlueprintsWithTags(*files, tags, names);
    }
    return NamesTable(names, state);
}
// The tag forms differ only in how many texts they take; unused places are filled with empty texts
// to make the four that WithTags expects. The template flag picks the library at registration.
template <bool Workshop>
object With1(W, NameArg a, lua_State* state)
{
    return WithTags(a, {}, {}, {}, Workshop, state);
}
template <bool Workshop>
object With2(W, NameArg a, NameArg b, lua_State* state)
{
    return WithTags(a, b, {}, {}, Workshop, state);
}
template <bool Workshop>
object With3(W, NameArg a, NameArg b, NameArg c, lua_State* state)
{
    return WithTags(a, b, c, {}, Workshop, state);
}
template <bool Workshop>
object With4(W, NameArg a, NameArg b, NameArg c, NameArg d, lua_State* state)
{
    return WithTags(a, b, c, d, Workshop, state);
}

}  // namespace

// The singular names take exactly one tag and the plural ones two to four, each count being an
// overload of its own. False binds the general blueprint search, true the workshop one.
void RegisterSceneUserScenes(SceneClass& c)
{
    c.def("GetSceneExists", &SceneExists)
        .def("GetSceneRect", &SceneRect)
        .def("SetSceneUserTagValue", &SetTagText)
        .def("WasLoadedFromMetaGame", &WasLoadedFromMetaGame)
        .def("GetBlueprintsWithTag", &With1<false>)
        .def("GetBlueprintsWithTags", &With2<false>)
        .def("GetBlueprintsWithTags", &With3<false>)
        .def("GetBlueprintsWithTags", &With4<false>)
        .def("GetWorkshopBlueprintsWithTag", &With1<true>)
        .def("GetWorkshopBlueprintsWithTags", &With2<true>)
        .def("GetWorkshopBlueprintsWithTags", &With3<true>)
        .def("GetWorkshopBlueprintsWithTags", &With4<true>);
}

}  // namespace SLV
