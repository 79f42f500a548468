// Every Lua class of the API, one registration each, in the order
// RegisterLuaApi.cpp chains them. Each returns its class's description;
// registering the chain creates the classes in the state.
#pragma once

#include "script/bind/detail/LuaForward.h"

namespace SLV {

// RegisterLuaClassesCore: the value classes, then the world's objects.
luabind::scope RegisterVectorFClass();
luabind::scope RegisterVectorIClass();
luabind::scope RegisterAngleClass();
luabind::scope RegisterIntervalFClass();
luabind::scope RegisterIntervalIClass();
luabind::scope RegisterRectIClass();
luabind::scope RegisterRectFClass();
luabind::scope RegisterColorRGBClass();
luabind::scope RegisterColorRGBAClass();
luabind::scope RegisterTOClass();
luabind::scope RegisterMOClass();
luabind::scope RegisterMOsSetClass();
luabind::scope RegisterPSClass();
// The sound-set list of a particle system (LuaPSSounds.cpp).
luabind::scope RegisterPSSoundSetsClass();

// RegisterLuaClassesGameplay.
luabind::scope RegisterTimerClass();
luabind::scope RegisterJointClass();
luabind::scope RegisterJointsSetClass();
luabind::scope RegisterBlueprintClass();
luabind::scope RegisterAssemblyClass();
luabind::scope RegisterControllerClass();
luabind::scope RegisterBPsAddedToControllersClass();
luabind::scope RegisterBPAddedToControllerInfoClass();
luabind::scope RegisterUIBarClass();
luabind::scope RegisterLightClass();
luabind::scope RegisterActivityClass();
luabind::scope RegisterSoundSetClass();
luabind::scope RegisterSoundSetManClass();
luabind::scope RegisterSoundClass();

// RegisterLuaClassesCamera.
luabind::scope RegisterRadarClass();
luabind::scope RegisterRadarManClass();
luabind::scope RegisterRadarSignalClass();
luabind::scope RegisterConstructClass();

// The API's own step, after the free functions.
luabind::scope RegisterMaterialClass();
luabind::scope RegisterSceneClass();
luabind::scope RegisterZurOzududaClass();
luabind::scope RegisterSLVGameClass();
luabind::scope RegisterUserConfigClass();
luabind::scope RegisterSLVConfigClass();

}  // namespace SLV
