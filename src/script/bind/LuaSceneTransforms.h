// The scene's Lua methods that move, scale, turn and mirror the editor's
// selection and place the meta map's terrain objects, added to the registration of the class "Scene". Only that
// registration includes this.
#pragma once

#define BOOST_BIND_GLOBAL_PLACEHOLDERS
#include <luabind/luabind.hpp>

#include "script/bind/SceneWrap.h"

namespace SLV {

luabind::class_<SceneWrap>& DefineSceneTransformMethods(luabind::class_<SceneWrap>& scene);

}  // namespace SLV
