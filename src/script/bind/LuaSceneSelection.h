// The scene's Lua methods that select objects for the editor and list their
// names, added to the registration of the class "Scene". Only that
// registration includes this.
#pragma once

#define BOOST_BIND_GLOBAL_PLACEHOLDERS
#include <luabind/luabind.hpp>

#include "script/bind/SceneWrap.h"

namespace SLV {

luabind::class_<SceneWrap>& DefineSceneSelectionMethods(luabind::class_<SceneWrap>& scene);

}  // namespace SLV
