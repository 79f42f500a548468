// The scene's Lua methods on the objects being edited: STO_ for the selected
// terrain objects, SPS for the particle system, SM_ and the material history,
// and the list of material effects triggered lately. The work is the
// editor's, reached through its hooks; without an editor or a scene each
// answers its neutral value.
#include <cmath>
#include <memory>
#include <string>

#include "foundation/SLVLogger.h"
#include "gameplay/MaterialEffects.h"
#include "persistence/SceneFileIO.h"
#include "physics/materials/Material.h"
#include "script/bind/CurrentOwners.h"
#include "script/bind/LuaHandles.h"
#include "script/bind/detail/LuaMaterialParts.h"
#include "script/bind/detail/LuaSceneParts.h"
#include "world/SceneEditorHooks.h"

namespace SLV {

namespace {

using SelectionEdits = SelectedObjectEditing;
// Asks the hooks for a fresh editing object on each call and hands its ownership to the caller, so
// nothing here outlives one Lua call. The answer is null both when there is no current scene and
// when the hooks supply no editing object. Callers therefore need only one null test.
std::unique_ptr<SelectionEdits> SelectionEditOps()
{
    // The scene is looked up at the call and tested before the hooks are reached, because they
    // take it by reference.
    Scene* scene = SceneWrap::GetScene();
    return scene ? GetSceneEditorHooks().SelectedEditing(*scene) : nullptr;
}

// R stands first so that a caller names the result type while F is deduced from the lambda. Left
// out, neutral is R(): an empty string, a null pointer or an empty luabind object, according to
// the getter.
template <typename R, typename F>
R WithSelectionEditing(F&& f, R neutral = R())
{
    // The editing object is destroyed when this function returns. What f returns must therefore be
    // a value, or a pointer to something that outlives the editing object, never a reference into
    // it.
    std::unique_ptr<SelectionEdits> ops = SelectionEditOps();
    return ops ? f(*ops) : neutral;
}

// As Call, with the page's default where a scene has nothing selected and
// the neutral value where there is no scene.
template <typename R, typename F>
R CallOr(F&& f, R fallback)
{
    // There are three outcomes. Without a scene the answer is R(); with a scene but no editing
    // object it is fallback, passed on as the neutral value; otherwise it is whatever f returns.
    // STO_GetFillColor thus gives ColorRGBA() in the first case and 255, 255, 255, 255 in the
    // second.
    return SceneWrap::GetScene() ? WithSelectionEditing<R>(std::forward<F>(f), fallback) : R();
}

// The setters' counterpart of WithSelectionEditing, with nothing to answer. It runs f before it
// returns and does not store it, which is why the lambdas below may capture string and colour
// arguments by reference.
template <typename F>
void DoOnSelection(F&& f)
{
    // The pointer is declared in the condition, so the editing object lives exactly as long as the
    // call to f.
    if (std::unique_ptr<SelectionEdits> ops = SelectionEditOps())
        f(*ops);
}

// luabind supplies the lua_State itself, so a script calls SPS without arguments. The state is
// needed to build the returned object in the calling script's interpreter.
luabind::object SelectedPSObject(W, lua_State* state)
{
    // Only the raw pointer leaves the lambda, and the editing object is already gone on the next
    // line. A null covers no scene, no editing object and no selected PS alike, and becomes an
    // empty object.
    PS* ps = WithSelectionEditing<PS*>([](SelectionEdits& e) { return e.GetSelectedPS(); });
    return ps ? luabind::object(state, HandleOfPS(ps)) : luabind::object();
}

// Works as SelectedPSObject does, but wraps the MO that goes with the selected material. SMMO is
// its Lua name.
luabind::object MaterialMO(W, lua_State* state)
{
    MO* mo = WithSelectionEditing<MO*>([](SelectionEdits& e) { return e.GetSelectedMaterialMO(); });
    return mo ? luabind::object(state, HandleOfMO(mo)) : luabind::object();
}

// The read side of SetDayLayersColor in LuaSceneState.cpp, which writes mColor through the scene's
// FileIO(). It does not pass through the editor hooks, so it also works where they supply no
// editing object.
ColorRGBA DayLayersColorInPreviewPic(W)
{
    SceneFileIO* files = CurrentOwner<SceneFileIO>();
    // The neutral colour has all four components at 0, alpha included, unlike the opaque default
    // of STO_GetFillColor.
    return files ? files->mColor : ColorRGBA(0, 0, 0, 0);
}

// Asks the current MaterialEffects directly, not the editing object, so the selection plays no
// part in the answer.
std::string EffTriggeredInfo(W)
{
    MaterialEffects* effects = CurrentOwner<MaterialEffects>();
    return effects ? effects->GetEffTriggeredInfo() : std::string();
}

// The companion of EffTriggeredInfo, fetched in a separate call. A script that wants both texts
// makes two calls, each with its own lookup of the owner.
std::string EffTriggeredInfoColors(W)
{
    MaterialEffects* effects = CurrentOwner<MaterialEffects>();
    return effects ? effects->GetEffTriggeredInfoColors() : std::string();
}

}  // namespace

// Adds only the methods of the family it is given, so the registration has to pass each family
// handled here for all of them to exist. A family can be shared: SelectedTO also gets methods in
// LuaSceneSelection.cpp and LuaSceneTerrainEdits.cpp.
void AddSceneSelectedObjectMethods(SceneClass& scene, SceneFamily family)
{
    using S = const std::string&;
    switch (family)
    {
    case SceneFamily::SceneState:
        scene.def("GetDayLayersColorInPreviewPic", &DayLayersColorInPreviewPic);
        break;
    case SceneFamily::SelectedObjects:
        // The plus sign turns the outer lambda into a plain function pointer, from which luabind
        // reads the argument types. That works only while the outer lambda captures nothing; the
        // inner one may capture, as it goes to DoOnSelection.
        scene.def("SMO_MaterialChangeEvent", +[](W, bool reload) { DoOnSelection([reload](SelectionEdits& e) { e.SMO_MaterialChangeEvent(reload); }); });
        break;
    case SceneFamily::SelectedPS:
        scene.def("SPS", &SelectedPSObject)
            .def("SPS_GetWhere", +[](W) { return WithSelectionEditing<std::string>([](SelectionEdits& e) { return e.GetSelectedPSWhere(); }); })
            .def("SPS_GetLinkedMOName",
                 +[](W) { return WithSelectionEditing<std::string>([](SelectionEdits& e) { return e.GetSelectedPSLinkedMOName(); }); })
            .def("SPS_GetLinkedAssemblyName",
                 +[](W) { return WithSelectionEditing<std::string>([](SelectionEdits& e) { return e.GetSelectedPSLinkedAssemblyName(); }); })
            .def("SPS_SetNoColliding", +[](W) { DoOnSelection([](SelectionEdits& e) { e.SetSelectedPSsNoColliding(); }); });
        break;
    case SceneFamily::SelectedTO:
        // The colour is captured by reference, which holds because DoOnSelection finishes before
        // the argument goes away.
        scene.def("STO_SetFillColor", +[](W, const ColorRGBA& c) { DoOnSelection([&c](SelectionEdits& e) { e.STO_SetFillColor(c); }); })
            .def("STO_GetFillColor", +[](W) {
                // The explicit ColorRGBA is the default for a scene without an editing object; it
                // is not used when there is no scene.
                return CallOr<ColorRGBA>([](SelectionEdits& e) { return e.STO_GetFillColor(); }, ColorRGBA(255, 255, 255, 255));
            })
            .def("STO_SetTextureWrapX", +[](W, float x) {
                // The number goes through Finite before the editor is looked up, so the check runs
                // even when no editing object answers. The text is the method's Lua name and has
                // to follow any renaming in def. The other float setters here do the same.
                x = Finite(x, "STO_SetTextureWrapX");
                DoOnSelection([x](SelectionEdits& e) { e.STO_SetTextureWrapX(x); });
            })
            .def("STO_SetTextureWrapY", +[](W, float y) {
                y = Finite(y, "STO_SetTextureWrapY");
                DoOnSelection([y](SelectionEdits& e) { e.STO_SetTextureWrapY(y); });
            })
            .def("STO_SetSceneTexture", +[](W, S t) { DoOnSelection([&t](SelectionEdits& e) { e.STO_SetSceneTexture(t); }); })
            .def("STO_GetSceneTexture", +[](W) { return WithSelectionEditing<std::string>([](SelectionEdits& e) { return e.STO_GetSceneTexture(); }); })
            .def("STO_GetParalTexFn", +[](W) { return WithSelectionEditing<std::string>([](SelectionEdits& e) { return e.STO_GetParalTexFn(); }); })
            .def("STO_SetParalTexFn", +[](W, S t) { DoOnSelection([&t](SelectionEdits& e) { e.STO_SetParalTexFn(t); }); })
            .def("STO_SetParalTexFnFromLib", +[](W) { DoOnSelection([](SelectionEdits& e) { e.STO_SetParalTexFnFromLib(); }); })
            .def("STO_GetParalTexScale", +[](W) {
                // The default scale is 1 on both axes, while without a scene CallOr gives
                // VectorF().
                return CallOr<VectorF>([](SelectionEdits& e) { return e.STO_GetParalTexScale(); }, VectorF(1.0f, 1.0f));
            })
            .def("STO_SetRingPolygon", +[](W, bool on) { DoOnSelection([on](SelectionEdits& e) { e.STO_SetRingPolygon(on); }); })
            .def("STO_SetRingRadius", +[](W, float r) {
                // Of the ring's settings only the float ones, radius and thickness, go through
                // Finite. The segment count is an integer, which cannot be infinite or NaN, and is
                // forwarded as given.
                r = Finite(r, "STO_SetRingRadius");
                DoOnSelection([r](SelectionEdits& e) { e.STO_SetRingRadius(r); });
            })
            .def("STO_SetRingSegments", +[](W, int32_t n) { DoOnSelection([n](SelectionEdits& e) { e.STO_SetRingSegments(n); }); })
            .def("STO_SetRingThickness", +[](W, float t) {
                t = Finite(t, "STO_SetRingThickness");
                DoOnSelection([t](SelectionEdits& e) { e.STO_SetRingThickness(t); });
            })
            .def("STO_SetZoneName", +[](W, S t) { DoOnSelection([&t](SelectionEdits& e) { e.STO_SetZoneName(t); }); })
            .def("STO_GetZoneName", +[](W) { return WithSelectionEditing<std::string>([](SelectionEdits& e) { return e.STO_GetZoneName(); }); })
            .def("STO_SetZoneText", +[](W, S t) { DoOnSelection([&t](SelectionEdits& e) { e.STO_SetZoneText(t); }); })
            .def("STO_GetZoneText", +[](W) { return WithSelectionEditing<std::string>([](SelectionEdits& e) { return e.STO_GetZoneText(); }); })
            .def("STO_SetActiveZone", +[](W, bool on) { DoOnSelection([on](SelectionEdits& e) { e.STO_SetActiveZone(on); }); })
            .def("STO_GetFadeZoneName", +[](W) { return WithSelectionEditing<std::string>([](SelectionEdits& e) { return e.STO_GetFadeZoneName(); }); })
            .def("STO_SetFadeZoneName", +[](W, S t) { DoOnSelection([&t](SelectionEdits& e) { e.STO_SetFadeZoneName(t); }); })
            .def("STO_SetHeating", +[](W, float v) {
                // The three heating values are sent on one at a time. Nothing at this level
                // compares the minimum with the maximum, so their order of setting is not checked
                // here.
                v = Finite(v, "STO_SetHeating");
                DoOnSelection([v](SelectionEdits& e) { e.STO_SetHeating(v); });
            })
            .def("STO_SetHeatingMin", +[](W, float v) {
                v = Finite(v, "STO_SetHeatingMin");
                DoOnSelection([v](SelectionEdits& e) { e.STO_SetHeatingMin(v); });
            })
            .def("STO_SetHeatingMax", +[](W, float v) {
                v = Finite(v, "STO_SetHeatingMax");
                DoOnSelection([v](SelectionEdits& e) { e.STO_SetHeatingMax(v); });
            })
            .def("STO_GetPhysicsMaterialName",
                 +[](W) { return WithSelectionEditing<std::string>([](SelectionEdits& e) { return e.STO_GetPhysicsMaterialName(); }); })
            .def("STO_SetPhysicsMaterialName", +[](W, S t) { DoOnSelection([&t](SelectionEdits& e) { e.STO_SetPhysicsMaterialName(t); }); })
            .def("STO_SetVectorBorderMinAlpha",
                 +[](W, int32_t a) { DoOnSelection([a](SelectionEdits& e) { e.STO_SetVectorBorderMinAlpha(a); }); })
            .def("STO_SetTextureFromLib", +[](W) { DoOnSelection([](SelectionEdits& e) { e.STO_SetTextureFromLib(); }); })
            .def("STO_SetCollisions", +[](W, bool on) { DoOnSelection([on](SelectionEdits& e) { e.STO_SetCollisions(on); }); })
            .def("STO_ScaleXY", +[](W, float x, float y) {
                // Each factor is checked on its own under the one Lua name, and both then reach
                // the editor in a single call, so the scaling is one edit request and not two.
                x = Finite(x, "STO_ScaleXY");
                y = Finite(y, "STO_ScaleXY");
                DoOnSelection([x, y](SelectionEdits& e) { e.STO_ScaleXY(x, y); });
            })
            .def("STO_SetFragments", +[](W, int32_t x, int32_t y) { DoOnSelection([x, y](SelectionEdits& e) { e.STO_SetFragments(x, y); }); })
            .def("STO_SetDefaultFragments", +[](W) { DoOnSelection([](SelectionEdits& e) { e.STO_SetDefaultFragments(); }); })
            .def("STO_CenterToGravityPoint", +[](W) { DoOnSelection([](SelectionEdits& e) { e.STO_CenterToGravityPoint(); }); });
        break;
    case SceneFamily::Materials:
        scene.def("SM", +[](W, lua_State* state) {
                // The scene is looked up again inside the lambda. It was found moments before by
                // SelectionEditOps, since the lambda runs only when an editing object exists.
                // Unlike SMMO, the pointer goes to MaterialObject without a test here.
                return WithSelectionEditing<luabind::object>(
                    [state](SelectionEdits& e) { return MaterialObject(state, e.GetSelectedMaterial(), SceneWrap::GetScene()); });
            })
            .def("SM_GetWhere", +[](W) { return WithSelectionEditing<std::string>([](SelectionEdits& e) { return e.GetSelectedMaterialWhere(); }); })
            .def("SMMO", &MaterialMO)
            .def("SelectPhysicsMaterial", +[](W, int32_t i) { DoOnSelection([i](SelectionEdits& e) { e.SelectPhysicsMaterial(i); }); })
            .def("SelectObjectMaterial", +[](W) { DoOnSelection([](SelectionEdits& e) { e.SelectObjectMaterial(); }); })
            .def("MaterialsUndoNow", +[](W) { DoOnSelection([](SelectionEdits& e) { e.MaterialsUndoNow(); }); })
            .def("MaterialsRedoNow", +[](W) { DoOnSelection([](SelectionEdits& e) { e.MaterialsRedoNow(); }); });
        break;
    case SceneFamily::BlueprintsWithTags:
        // Both are named functions rather than lambdas because they read MaterialEffects and share
        // nothing with the selection helpers.
        scene.def("GetEffTriggeredInfo", &EffTriggeredInfo)
            .def("GetEffTriggeredInfoColors", &EffTriggeredInfoColors);
        break;
    default:
        break;
    }
}

}  // namespace SLV
