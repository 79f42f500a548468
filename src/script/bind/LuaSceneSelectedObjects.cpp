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
#include "script/bind/LuaHandles.h"
#include "script/bind/detail/LuaMaterialParts.h"
#include "script/bind/detail/LuaSceneParts.h"
#include "world/SceneEditorHooks.h"
#include "world/scene/Scene.h"

namespace SLV {

namespace {

using E = SelectedObjectEditing;
std::unique_ptr<E> Ops()
{
    Scene* scene = SceneWrap::GetScene();
    return scene ? GetSceneEditorHooks().SelectedEditing(*scene) : nullptr;
}

template <typename R, typename F>
R Call(F&& f, R neutral = R())
{
    std::unique_ptr<E> ops = Ops();
    return ops ? f(*ops) : neutral;
}

// As Call, with the page's default where a scene has nothing selected and
// the neutral value where there is no scene.
template <typename R, typename F>
R CallOr(F&& f, R fallback)
{
    return SceneWrap::GetScene() ? Call<R>(std::forward<F>(f), fallback) : R();
}

template <typename F>
void Do(F&& f)
{
    if (std::unique_ptr<E> ops = Ops())
        f(*ops);
}

luabind::object SelectedPS(W, lua_State* state)
{
    PS* ps = Call<PS*>([](E& e) { return e.GetSelectedPS(); });
    return ps ? luabind::object(state, HandleOfPS(ps)) : luabind::object();
}

luabind::object MaterialMO(W, lua_State* state)
{
    MO* mo = Call<MO*>([](E& e) { return e.GetSelectedMaterialMO(); });
    return mo ? luabind::object(state, HandleOfMO(mo)) : luabind::object();
}

ColorRGBA DayLayersColorInPreviewPic(W)
{
    Scene* scene = SceneWrap::GetScene();
    return scene ? scene->FileIO().mColor : ColorRGBA(0, 0, 0, 0);
}

std::string EffTriggeredInfo(W)
{
    Scene* scene = SceneWrap::GetScene();
    return scene ? scene->Effects().GetEffTriggeredInfo() : std::string();
}

std::string EffTriggeredInfoColors(W)
{
    Scene* scene = SceneWrap::GetScene();
    return scene ? scene->Effects().GetEffTriggeredInfoColors() : std::string();
}

}  // namespace

void AddSceneSelectedObjectMethods(SceneClass& scene, SceneFamily family)
{
    using S = const std::string&;
    switch (family)
    {
    case SceneFamily::SceneState:
        scene.def("GetDayLayersColorInPreviewPic", &DayLayersColorInPreviewPic);
        break;
    case SceneFamily::SelectedObjects:
        scene.def("SMO_MaterialChangeEvent", +[](W, bool reload) { Do([reload](E& e) { e.SMO_MaterialChangeEvent(reload); }); });
        break;
    case SceneFamily::SelectedPS:
        scene.def("SPS", &SelectedPS)
            .def("SPS_GetWhere", +[](W) { return Call<std::string>([](E& e) { return e.GetSelectedPSWhere(); }); })
            .def("SPS_GetLinkedMOName",
                 +[](W) { return Call<std::string>([](E& e) { return e.GetSelectedPSLinkedMOName(); }); })
            .def("SPS_GetLinkedAssemblyName",
                 +[](W) { return Call<std::string>([](E& e) { return e.GetSelectedPSLinkedAssemblyName(); }); })
            .def("SPS_SetNoColliding", +[](W) { Do([](E& e) { e.SetSelectedPSsNoColliding(); }); });
        break;
    case SceneFamily::SelectedTO:
        scene.def("STO_SetFillColor", +[](W, const ColorRGBA& c) { Do([&c](E& e) { e.STO_SetFillColor(c); }); })
            .def("STO_GetFillColor", +[](W) {
                return CallOr<ColorRGBA>([](E& e) { return e.STO_GetFillColor(); }, ColorRGBA(255, 255, 255, 255));
            })
            .def("STO_SetTextureWrapX", +[](W, float x) {
                x = Finite(x, "STO_SetTextureWrapX");
                Do([x](E& e) { e.STO_SetTextureWrapX(x); });
            })
            .def("STO_SetTextureWrapY", +[](W, float y) {
                y = Finite(y, "STO_SetTextureWrapY");
                Do([y](E& e) { e.STO_SetTextureWrapY(y); });
            })
            .def("STO_SetSceneTexture", +[](W, S t) { Do([&t](E& e) { e.STO_SetSceneTexture(t); }); })
            .def("STO_GetSceneTexture", +[](W) { return Call<std::string>([](E& e) { return e.STO_GetSceneTexture(); }); })
            .def("STO_GetParalTexFn", +[](W) { return Call<std::string>([](E& e) { return e.STO_GetParalTexFn(); }); })
            .def("STO_SetParalTexFn", +[](W, S t) { Do([&t](E& e) { e.STO_SetParalTexFn(t); }); })
            .def("STO_SetParalTexFnFromLib", +[](W) { Do([](E& e) { e.STO_SetParalTexFnFromLib(); }); })
            .def("STO_GetParalTexScale", +[](W) {
                return CallOr<VectorF>([](E& e) { return e.STO_GetParalTexScale(); }, VectorF(1.0f, 1.0f));
            })
            .def("STO_SetRingPolygon", +[](W, bool on) { Do([on](E& e) { e.STO_SetRingPolygon(on); }); })
            .def("STO_SetRingRadius", +[](W, float r) {
                r = Finite(r, "STO_SetRingRadius");
                Do([r](E& e) { e.STO_SetRingRadius(r); });
            })
            .def("STO_SetRingSegments", +[](W, int32_t n) { Do([n](E& e) { e.STO_SetRingSegments(n); }); })
            .def("STO_SetRingThickness", +[](W, float t) {
                t = Finite(t, "STO_SetRingThickness");
                Do([t](E& e) { e.STO_SetRingThickness(t); });
            })
            .def("STO_SetZoneName", +[](W, S t) { Do([&t](E& e) { e.STO_SetZoneName(t); }); })
            .def("STO_GetZoneName", +[](W) { return Call<std::string>([](E& e) { return e.STO_GetZoneName(); }); })
            .def("STO_SetZoneText", +[](W, S t) { Do([&t](E& e) { e.STO_SetZoneText(t); }); })
            .def("STO_GetZoneText", +[](W) { return Call<std::string>([](E& e) { return e.STO_GetZoneText(); }); })
            .def("STO_SetActiveZone", +[](W, bool on) { Do([on](E& e) { e.STO_SetActiveZone(on); }); })
            .def("STO_GetFadeZoneName", +[](W) { return Call<std::string>([](E& e) { return e.STO_GetFadeZoneName(); }); })
            .def("STO_SetFadeZoneName", +[](W, S t) { Do([&t](E& e) { e.STO_SetFadeZoneName(t); }); })
            .def("STO_SetHeating", +[](W, float v) {
                v = Finite(v, "STO_SetHeating");
                Do([v](E& e) { e.STO_SetHeating(v); });
            })
            .def("STO_SetHeatingMin", +[](W, float v) {
                v = Finite(v, "STO_SetHeatingMin");
                Do([v](E& e) { e.STO_SetHeatingMin(v); });
            })
            .def("STO_SetHeatingMax", +[](W, float v) {
                v = Finite(v, "STO_SetHeatingMax");
                Do([v](E& e) { e.STO_SetHeatingMax(v); });
            })
            .def("STO_GetPhysicsMaterialName",
                 +[](W) { return Call<std::string>([](E& e) { return e.STO_GetPhysicsMaterialName(); }); })
            .def("STO_SetPhysicsMaterialName", +[](W, S t) { Do([&t](E& e) { e.STO_SetPhysicsMaterialName(t); }); })
            .def("STO_SetVectorBorderMinAlpha",
                 +[](W, int32_t a) { Do([a](E& e) { e.STO_SetVectorBorderMinAlpha(a); }); })
            .def("STO_SetTextureFromLib", +[](W) { Do([](E& e) { e.STO_SetTextureFromLib(); }); })
            .def("STO_SetCollisions", +[](W, bool on) { Do([on](E& e) { e.STO_SetCollisions(on); }); })
            .def("STO_ScaleXY", +[](W, float x, float y) {
                x = Finite(x, "STO_ScaleXY");
                y = Finite(y, "STO_ScaleXY");
                Do([x, y](E& e) { e.STO_ScaleXY(x, y); });
            })
            .def("STO_SetFragments", +[](W, int32_t x, int32_t y) { Do([x, y](E& e) { e.STO_SetFragments(x, y); }); })
            .def("STO_SetDefaultFragments", +[](W) { Do([](E& e) { e.STO_SetDefaultFragments(); }); })
            .def("STO_CenterToGravityPoint", +[](W) { Do([](E& e) { e.STO_CenterToGravityPoint(); }); });
        break;
    case SceneFamily::Materials:
        scene.def("SM", +[](W, lua_State* state) {
                return Call<luabind::object>(
                    [state](E& e) { return MaterialObject(state, e.GetSelectedMaterial(), SceneWrap::GetScene()); });
            })
            .def("SM_GetWhere", +[](W) { return Call<std::string>([](E& e) { return e.GetSelectedMaterialWhere(); }); })
            .def("SMMO", &MaterialMO)
            .def("SelectPhysicsMaterial", +[](W, int32_t i) { Do([i](E& e) { e.SelectPhysicsMaterial(i); }); })
            .def("SelectObjectMaterial", +[](W) { Do([](E& e) { e.SelectObjectMaterial(); }); })
            .def("MaterialsUndoNow", +[](W) { Do([](E& e) { e.MaterialsUndoNow(); }); })
            .def("MaterialsRedoNow", +[](W) { Do([](E& e) { e.MaterialsRedoNow(); }); });
        break;
    case SceneFamily::BlueprintsWithTags:
        scene.def("GetEffTriggeredInfo", &EffTriggeredInfo)
            .def("GetEffTriggeredInfoColors", &EffTriggeredInfoColors);
        break;
    default:
        break;
    }
}

}  // namespace SLV
