// The families of the class "MO", each added to the class chain by its own
// file before LuaMO.cpp registers it, so no one file takes long to compile.
#pragma once

// luabind still reaches boost's placeholders through the global namespace.
#define BOOST_BIND_GLOBAL_PLACEHOLDERS
#include <luabind/luabind.hpp>

#include "script/MOWrap.h"

namespace SLV {

class ColorRGBA;
class MO;
class VectorF;

// The rules the MO class and the MO set both apply, the set to each member.
void AddMOAngularVelocity(MO& mo, float w);
void MakeMOIndestructible(MO& mo);
void RestoreMODestruction(MO& mo);
// Colour, lightness and render scale at once, without a fade.
void SetMOColorNow(MO& mo, const ColorRGBA& c);
void SetMOLightnessNow(MO& mo, float l);
void SetMORenderScaleNow(MO& mo, VectorF s);

// LuaMOShape.cpp: textures, outline, area, mass quantities and hull marks.
void AddMOShapeMethods(luabind::class_<MOWrap>& mo);
// LuaMOMaterial.cpp: bounce, friction, destruction, filters, material, Aurium.
void AddMOMaterialMethods(luabind::class_<MOWrap>& mo);
// LuaMOMotion.cpp: pose, velocities, frames, gravity, pushes and forces.
void AddMOMotionMethods(luabind::class_<MOWrap>& mo);
// LuaMOLooks.cpp: colour, lightness, render transform, sounds, debug lines.
void AddMOLooksMethods(luabind::class_<MOWrap>& mo);
// LuaMOContacts.cpp: contacts, collided lists and links.
void AddMOContactMethods(luabind::class_<MOWrap>& mo);

}  // namespace SLV
