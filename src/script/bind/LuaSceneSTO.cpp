// The scene's STO_ getters and the setters that store one property: getters
// read the primary selected terrain object (the list's selected entry), with
// the page's default when there is none; setters write every selected one
// through the editor's hooks.
#include <cmath>
#include <memory>
#include <string>

#include "foundation/SLVLogger.h"
#include "gameplay/SceneServices.h"
#include "script/bind/CurrentOwners.h"
#include "script/bind/detail/LuaSceneParts.h"
#include "script/handles/CheckedRef.h"
#include "world/SceneEditorHooks.h"
#include "world/SceneEditorState.h"
#include "world/SceneTerrain.h"
#include "world/TO.h"

namespace SLV {

namespace {

using ObjectEdits = SelectedObjectEditing;
// A getter's answer: the neutral value without a scene, the default without
// a primary selected TO, else the TO's value.
template <typename T, typename F>
T ReadSelection(F&& f, T fallback)
{
    SceneTerrain* terrain = CurrentOwner<SceneTerrain>();
    // Two different answers stand for nothing to read. STO_GetTextureWrapX gives 0 without a
    // scene, as float() is 0, but its fallback of 1 when a scene has no primary selected object.
    if (!terrain)
        return T();
    const DefaultMan<TO>& tos = terrain->mTOs;
    // The selected index is checked at both ends, so a negative one or one equal to the count
    // gives the fallback and never reads the array.
    const TO* to = tos.selected >= 0 && tos.selected < tos.count ? tos.data[tos.selected] : nullptr;
    return to ? f(*to) : fallback;
}

template <typename F>
void DoWithSelection(F&& f)
{
    // Shared by the STO_ setters. Without a scene, or when the hooks give no editing object, the
    // setter does nothing and the script is not told.
    Scene* s = SceneWrap::GetScene();
    // The unique_ptr owns the editing object for the length of this if statement, so f must finish
    // its work with it before it returns and must not keep the reference.
    if (std::unique_ptr<ObjectEdits> ops = s ? GetSceneEditorHooks().SelectedEditing(*s) : nullptr)
        f(*ops);
}

// The primary selected TO as a checked reference; nil when none.
luabind::object SelectedTOObject(W, lua_State* state)
{
    Scene* s = SceneWrap::GetScene();
    // The scene is fetched once and tested here, then used both to find the terrain and to make
    // the reference, so the two belong to the same scene.
    if (!s)
        return luabind::object();
    const DefaultMan<TO>& tos = OwnerOf<SceneTerrain>(s)->mTOs;
    TO* to = tos.selected >= 0 && tos.selected < tos.count ? tos.data[tos.selected] : nullptr;
    // Unlike the getters there is no default to fall back on: the script gets nil and must test
    // for it before it uses the object.
    return to ? luabind::object(state, RefOf(to, s)) : luabind::object();
}

// The SCENE edit mode's input step makes the object, as for its add key.
bool CreateTO(W)
{
    SceneEditorState* editor = CurrentOwner<SceneEditorState>();
    if (!editor)
        return false;
    // Only a request is stored. True means that it was noted, not that the object exists, so a
    // script that calls STO right after this still gets the earlier selection.
    editor->mEditInput.mReqCreateTO = true;
    return true;
}
bool ShowTOEditButtons(W)
{
    SceneServices* services = CurrentOwner<SceneServices>();
    // False can mean either that the buttons are off or that there is no scene.
    return services && services->mShowTOEditButtons;
}
void SetShowTOEditButtons(W, bool on)
{
    // Without a scene the value is dropped, and a later scene does not get it.
    if (SceneServices* services = CurrentOwner<SceneServices>())
        services->mShowTOEditButtons = on;
}

}  // namespace

void AddSceneSTOMethods(SceneClass& scene)
{
    // The unary plus turns each captureless lambda into a plain function pointer, from which
    // luabind reads the signature. The type given to ReadSelection fixes both the result's type
    // and that of the fallback. The fallbacks are not all zero: visible is true, the heating range
    // is -1 to 1 and the border's least alpha is 128. STO_SetDefaultMaterial is STO_SetBlender
    // with 0.
    scene.def("STO", &SelectedTOObject)
        .def("STO_GetLayer", +[](W) { return ReadSelection<int32_t>([](const TO& t) { return t.mLayer; }, 0); })
        .def("STO_SetBlender", +[](W, int32_t blender) { DoWithSelection([blender](ObjectEdits& e) { e.STO_SetBlender(blender); }); })
        .def("STO_GetBlender", +[](W) { return ReadSelection<int32_t>([](const TO& t) { return t.mBlender; }, 0); })
        .def("STO_SetDefaultMaterial", +[](W) { DoWithSelection([](ObjectEdits& e) { e.STO_SetBlender(0); }); })
        .def("STO_GetTextureWrapX", +[](W) { return ReadSelection<float>([](const TO& t) { return t.mTextureWrap.mX; }, 1.0f); })
        .def("STO_GetTextureWrapY", +[](W) { return ReadSelection<float>([](const TO& t) { return t.mTextureWrap.mY; }, 1.0f); })
        .def("STO_GetParalTex", +[](W) { return ReadSelection<bool>([](const TO& t) { return t.mParalTex; }, false); })
        .def("STO_SetParalTex", +[](W, bool on) { DoWithSelection([on](ObjectEdits& e) { e.STO_SetParalTex(on); }); })
        .def("STO_SetParalTexScale", +[](W, const VectorF& v) {
            // Finite is given the method's Lua name and runs before the selection is looked up, so
            // the argument is checked even when no object is selected. Its result, not the raw
            // argument, is what gets stored.
            const VectorF scale = Finite(v, "STO_SetParalTexScale");
            // Capturing scale by reference is enough, because DoWithSelection calls the lambda
            // before it returns and keeps no copy.
            DoWithSelection([&scale](ObjectEdits& e) { e.STO_SetParalTexScale(scale); });
        })
        .def("STO_GetRingPolygon", +[](W) { return ReadSelection<bool>([](const TO& t) { return t.mRingPolygon; }, false); })
        .def("STO_GetRingRadius", +[](W) { return ReadSelection<float>([](const TO& t) { return t.mRingRadius; }, 0.0f); })
        .def("STO_GetRingSegments", +[](W) { return ReadSelection<int32_t>([](const TO& t) { return t.mRingSegments; }, 1); })
        .def("STO_GetRingThickness",
             +[](W) { return ReadSelection<float>([](const TO& t) { return t.mRingThickness; }, 0.0f); })
        .def("STO_SetVisible", +[](W, bool on) { DoWithSelection([on](ObjectEdits& e) { e.STO_SetVisible(on); }); })
        .def("STO_GetVisible", +[](W) { return ReadSelection<bool>([](const TO& t) { return t.mVisible; }, true); })
        .def("STO_SetTextureBlur", +[](W, float v) {
            // The checked value replaces the argument before the lambda captures it, so the raw
            // number can't reach the editor's hooks. A new float setter needs the same step.
            v = Finite(v, "STO_SetTextureBlur");
            DoWithSelection([v](ObjectEdits& e) { e.STO_SetTextureBlur(v); });
        })
        .def("STO_GetTextureBlur", +[](W) { return ReadSelection<float>([](const TO& t) { return t.mTextureBlur; }, 1.0f); })
        .def("STO_IsActiveZone", +[](W) { return ReadSelection<bool>([](const TO& t) { return t.mActiveZone; }, false); })
        .def("STO_GetFadeOutWhenPlayerInZone",
             +[](W) { return ReadSelection<bool>([](const TO& t) { return t.mFadeOutWhenPlayerInZone; }, false); })
        .def("STO_SetFadeOutWhenPlayerInZone",
             +[](W, bool on) { DoWithSelection([on](ObjectEdits& e) { e.STO_SetFadeOutWhenPlayerInZone(on); }); })
        .def("STO_GetFadeInWhenPlayerNotInZone",
             +[](W) { return ReadSelection<bool>([](const TO& t) { return t.mFadeInWhenPlayerNotInZone; }, false); })
        .def("STO_SetFadeInWhenPlayerNotInZone",
             +[](W, bool on) { DoWithSelection([on](ObjectEdits& e) { e.STO_SetFadeInWhenPlayerNotInZone(on); }); })
        .def("STO_GetHeating", +[](W) { return ReadSelection<float>([](const TO& t) { return t.mHeating; }, 0.0f); })
        .def("STO_GetHeatingMin", +[](W) { return ReadSelection<float>([](const TO& t) { return t.mHeatingMin; }, -1.0f); })
        .def("STO_GetHeatingMax", +[](W) { return ReadSelection<float>([](const TO& t) { return t.mHeatingMax; }, 1.0f); })
        .def("STO_SetSlippery", +[](W, float v) {
            // Checked before the capture, as for the texture blur, and with this method's own
            // name.
            v = Finite(v, "STO_SetSlippery");
            DoWithSelection([v](ObjectEdits& e) { e.STO_SetSlippery(v); });
        })
        .def("STO_GetSlippery", +[](W) { return ReadSelection<float>([](const TO& t) { return t.mSlippery; }, 0.0f); })
        .def("STO_GetVectorBorderMinAlpha",
             +[](W) { return ReadSelection<int32_t>([](const TO& t) { return int32_t(t.mVectorBorderMinAlpha); }, 128); })
        .def("STO_GetCollisions", +[](W) { return ReadSelection<bool>([](const TO& t) { return t.mCollisions; }, false); })
        .def("STO_GetAtomizable", +[](W) { return ReadSelection<bool>([](const TO& t) { return t.mAtomizable; }, false); })
        .def("STO_SetAtomizable", +[](W, bool on) { DoWithSelection([on](ObjectEdits& e) { e.STO_SetAtomizable(on); }); })
        .def("STO_SetPassDynamics", +[](W, bool on) { DoWithSelection([on](ObjectEdits& e) { e.STO_SetPassDynamics(on); }); })
        .def("STO_GetPassDynamics", +[](W) { return ReadSelection<bool>([](const TO& t) { return t.mPassDynamics; }, false); })
        .def("STO_SetPassParticles", +[](W, bool on) { DoWithSelection([on](ObjectEdits& e) { e.STO_SetPassParticles(on); }); })
        .def("STO_GetPassParticles",
             +[](W) { return ReadSelection<bool>([](const TO& t) { return t.mPassParticles; }, false); })
        .def("GetShowTOEditButtons", &ShowTOEditButtons)
        .def("SetShowTOEditButtons", &SetShowTOEditButtons)
        .def("CreateTO", &CreateTO);
}

}  // namespace SLV
