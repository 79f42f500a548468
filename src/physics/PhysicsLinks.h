// The physics' tables of one scene: what an MO, a joint, the world grid and
// the assembly list ask of the scene, the lights, the assemblies, the players
// and the terrain objects, all above this folder. The scene holder fills one
// set per scene in and hands it to its lists and its grid; a list hands it on
// to each object it makes. A test hands its own set the same way. The
// physics code calls the small functions below, which go on alone for a null
// scene, light, assembly or controller; a live one means the set is there.
#pragma once

#include "physics/AssemblyLinks.h"
#include "physics/ControllerLinks.h"
#include "physics/SceneLinks.h"
#include "physics/TerrainLinks.h"

namespace SLV {

struct PhysicsLinks
{
    SceneLinks scene;
    LightLinks light;
    AssemblyLinks assembly;
    ControllerLinks controller;
    TerrainLinks terrain;
};

// The calls of the physics' objects and lists through the set they were handed.
class PhysicsLinkCalls
{
public:
    const PhysicsLinks* mLinks = nullptr;

    // ---- The scene and its lights

    // The scene's MO of that id; null for none or a null scene.
    MO* FindSceneMO(Scene* scene, int32_t id) const
    {
        return scene ? mLinks->scene.findMO(scene, id) : nullptr;
    }
    VectorF GetSceneGravityAtPoint(Scene* scene, VectorF point) const
    {
        return scene ? mLinks->scene.gravityAtPoint(scene, point) : VectorF();
    }
    // Frames stepped since the scene's last reset; fades count in them.
    int32_t GetSceneFrame(const Scene* scene) const
    {
        return scene ? mLinks->scene.frame(scene) : 0;
    }
    // The editor is on: no fades.
    bool GetSceneEditMode(const Scene* scene) const
    {
        return scene && mLinks->scene.editMode(scene);
    }
    // Physics steps per second.
    float GetSceneStepFrequency(const Scene* scene) const
    {
        return scene ? mLinks->scene.stepFrequency(scene) : 210.0f;
    }
    // The scene's world MO list, in drawing order.
    MOList* GetSceneMOList(Scene* scene) const
    {
        return scene ? mLinks->scene.moList(scene) : nullptr;
    }
    // The first MO a ray meets before any terrain, ignoring one MO and one assembly; null for none.
    MO* SceneRayCastMO(Scene* scene, VectorF from, VectorF to, VectorF* outHit, MO* ignoreMO,
                              Assembly* ignoreAssembly) const
    {
        return scene ? mLinks->scene.rayCastMO(scene, from, to, outHit, ignoreMO, ignoreAssembly) : nullptr;
    }
    // A line of the scene's debug wires, shown until the next step.
    void AddSceneDebugWire(Scene* scene, VectorF a, VectorF b, const ColorRGBA& color) const
    {
        if (scene)
            mLinks->scene.addDebugWire(scene, a, b, color);
    }
    // The folder of the scene's file with its trailing "\"; empty without a file.
    std::string GetSceneFileFolder(Scene* scene) const
    {
        return scene ? mLinks->scene.fileFolder(scene) : std::string();
    }
    // The material's break effects along a stretch of the MO's outline; the
    // break sound only when asked.
    void BreakSceneMOEffects(Scene* scene, MO* mo, int32_t firstPoint, int32_t count, bool playSound) const
    {
        if (scene)
            mLinks->scene.breakMOEffects(scene, mo, firstPoint, count, playSound);
    }
    // Ash of the MO at a point in its frame.
    void EmitSceneAshAt(Scene* scene, MO* mo, VectorF localPoint) const
    {
        if (scene)
            mLinks->scene.emitAshAt(scene, mo, localPoint);
    }
    // The sun's heat at a point for one heat period of 0.077 s, 0 while sun
    // heating is off; the scene's default heat limits.
    float GetSceneSunHeat(Scene* scene, VectorF point) const
    {
        return scene ? mLinks->scene.sunHeat(scene, point) : 0.0f;
    }
    void GetSceneHeatLimits(Scene* scene, float& maxTemperature, float& minTemperature) const
    {
        if (scene)
            return mLinks->scene.heatLimits(scene, maxTemperature, minTemperature);
        maxTemperature = 1.0f;
        minTemperature = -1.0f;
    }


    // Hides or shows a light linked to an MO.
    void SetLightHidden(Light* light, bool hidden) const
    {
        if (light)
            mLinks->light.setHidden(light, hidden);
    }
    // Clears a light's link to its MO.
    void ClearLightMOLink(Light* light) const
    {
        if (light)
            mLinks->light.clearMOLink(light);
    }
    // A light's attachment point in its MO's frame; its MO and point set anew.
    VectorF GetLightLinkLocalPoint(const Light* light) const
    {
        return light ? mLinks->light.linkLocalPoint(light) : VectorF();
    }
    void SetLightMOLink(Light* light, MO* mo, VectorF localPoint) const
    {
        if (light)
            mLinks->light.setMOLink(light, mo, localPoint);
    }
    // Refreshes a linked light from its MO: position, and the angle of a spot that
    // follows the MO's rotation (marked changed when it moved).
    void UpdateLightFromMO(Light* light, float moAngle) const
    {
        if (light)
            mLinks->light.updateFromMO(light, moAngle);
    }
    const std::string& GetLightName(const Light* light) const
    {
        static const std::string none;
        return light ? mLinks->light.name(light) : none;
    }
    // Mirrors a light's attachment with its MO's shape.
    void MirrorLightLink(Light* light) const
    {
        if (light)
            mLinks->light.mirrorLink(light);
    }

    // ---- Assemblies
    VectorF GetAssemblyApproxPos(const Assembly* assembly) const
    {
        return mLinks->assembly.approxPos(assembly);
    }
    // The assembly's node in the grid's block lists and the block it is listed under.
    int32_t& AssemblyWorldGridRef(Assembly* assembly) const
    {
        return mLinks->assembly.worldGridRef(assembly);
    }
    int32_t& AssemblyWorldGridFragment(Assembly* assembly) const
    {
        return mLinks->assembly.worldGridFragment(assembly);
    }
    // The assembly list makes and destroys assemblies and keeps their ids here;
    // without a set it makes none.
    Assembly* CreateAssemblyObject() const
    {
        return mLinks && mLinks->assembly.createObject ? mLinks->assembly.createObject(mLinks) : nullptr;
    }
    void DestroyAssemblyObject(Assembly* assembly) const
    {
        if (assembly)
            mLinks->assembly.destroyObject(assembly);
    }
    int32_t& AssemblyIDRef(Assembly* assembly) const
    {
        return mLinks->assembly.idRef(assembly);
    }
    // The handle index scripts name the assembly by.
    int32_t GetAssemblyIDForScript(const Assembly* assembly) const
    {
        return assembly ? mLinks->assembly.idForScript(assembly) : -1;
    }
    int32_t& AssemblyPairIndexRef(Assembly* assembly) const
    {
        return mLinks->assembly.pairIndexRef(assembly);
    }
    bool& AssemblyActiveRef(Assembly* assembly) const
    {
        return mLinks->assembly.activeRef(assembly);
    }
    // The report text of an assembly (joint break reports); nothing for null.
    void AddAssemblyReport(Assembly* assembly, const std::string& text) const
    {
        if (assembly)
            mLinks->assembly.addReport(assembly, text);
    }
    // Finds the joint entry of the assembly's blueprint built as that joint id and
    // writes the flags into it (toEntry) or reads them from it; false without one.
    bool ExchangeBlueprintJointMountFlags(Assembly* assembly, int32_t jointID, JointMountFlags& flags, bool toEntry) const
    {
        return assembly ? mLinks->assembly.exchangeJointMountFlags(assembly, jointID, flags, toEntry) : false;
    }
    // Old records name sound files under this prefix; "" for null.
    std::string GetAssemblyLegacyPathPrefix(const Assembly* assembly) const
    {
        return assembly ? mLinks->assembly.legacyPathPrefix(assembly) : std::string();
    }
    // Tests whether an MO of that assembly may block a query: no robot, animal or played character.
    bool IsAssemblyUnoccupied(Assembly* assembly) const
    {
        return assembly ? mLinks->assembly.isUnoccupied(assembly) : true;
    }
    // Structures never fade in or out.
    bool AssemblyHasTag(const Assembly* assembly, const char* tag) const
    {
        return assembly ? mLinks->assembly.hasTag(assembly, tag) : false;
    }
    const std::string& GetAssemblyName(const Assembly* assembly) const
    {
        return mLinks->assembly.name(assembly);
    }
    // The MO's place among the assembly's MOs; 0 without an assembly or when it is not listed.
    int32_t GetAssemblyMOIndex(const Assembly* assembly, const MO* mo) const
    {
        return assembly ? mLinks->assembly.moIndex(assembly, mo) : 0;
    }
    float GetAssemblyMass(const Assembly* assembly) const
    {
        return assembly ? mLinks->assembly.mass(assembly) : 0.0f;
    }
    Controller* GetAssemblyController(Assembly* assembly) const
    {
        return assembly ? mLinks->assembly.controllerOf(assembly) : nullptr;
    }
    // The assembly pair matrices: the entry of two assemblies, or null when either
    // index lies outside them. Kinds: 0 bounce, 1 overlap, 2 touched.
    uint8_t* GetAssemblyPairEntry(const Assembly* a, const Assembly* b, int kind) const
    {
        return a && b ? mLinks->assembly.pairEntry(a, b, kind) : nullptr;
    }
    // The MO met first by a ray through the world grid that ignores the assembly's own MOs; null for none.
    MO* AssemblyRayCastMO(Assembly* assembly, VectorF from, VectorF to) const
    {
        return assembly ? mLinks->assembly.rayCastMO(assembly, from, to) : nullptr;
    }
    // The fly-out link upkeep after each step (see Assembly::UpdateFlyOutAssemblies).
    void UpdateAssemblyFlyOutAssemblies(Assembly* assembly) const
    {
        mLinks->assembly.updateFlyOutAssemblies(assembly);
    }
    void ClearAssemblyFlyOutPairs(Assembly* assembly) const
    {
        mLinks->assembly.clearFlyOutPairs(assembly);
    }
    // The assembly's root particle systems.
    BasicArray<PS*>& AssemblyPSs(Assembly* assembly) const
    {
        return mLinks->assembly.particleSystems(assembly);
    }
    // The scene's step: the Build hook of an assembly built in the previous
    // step, the Assembled and Update hooks of an active one, and the position
    // cache that is renewed once per step.
    void RunAssemblyBuildScript(Assembly* assembly, int32_t frame) const
    {
        if (assembly)
            mLinks->assembly.runBuildScript(assembly, frame);
    }
    void RunAssemblyUpdateScripts(Assembly* assembly, int32_t frame) const
    {
        if (assembly)
            mLinks->assembly.runUpdateScripts(assembly, frame);
    }
    bool IsAssemblyAtomizing(const Assembly* assembly) const
    {
        return assembly ? mLinks->assembly.isAtomizing(assembly) : false;
    }
    void InvalidateAssemblyApproxPos(Assembly* assembly) const
    {
        if (assembly)
            mLinks->assembly.invalidateApproxPos(assembly);
    }
    // The pieces of a broken MO take its place in the assembly.
    void ReplaceAssemblyMO(Assembly* assembly, MO* broken, MO* first, MO* second) const
    {
        if (assembly)
            mLinks->assembly.replaceMO(assembly, broken, first, second);
    }
    MO* GetAssemblyMasterMO(const Assembly* assembly) const
    {
        return assembly ? mLinks->assembly.masterMO(assembly) : nullptr;
    }
    // The assembly's first MO, which its own rays pass through; null for none.
    MO* GetAssemblyFirstMO(const Assembly* assembly) const
    {
        return assembly ? mLinks->assembly.firstMO(assembly) : nullptr;
    }
    bool IsAssemblyDead(const Assembly* assembly) const
    {
        return assembly ? mLinks->assembly.isDead(assembly) : false;
    }

    // ---- Players
    float GetControllerAurium(const Controller* controller) const
    {
        return controller ? mLinks->controller.aurium(controller) : 0.0f;
    }
    // Takes up to amount from the controller's aurium stock; what was taken.
    float ControllerConsumeAurium(Controller* controller, float amount) const
    {
        return controller ? mLinks->controller.consumeAurium(controller, amount) : 0.0f;
    }
    // The HUD blink of a change of the assembly's charge, started when not running.
    void StartControllerChargeBlink(Controller* controller) const
    {
        if (controller)
            mLinks->controller.startChargeBlink(controller);
    }
    // The HUD blink of an MO whose charge ran out, restarted when 0.8 s or less remain.
    void StartControllerChargeEmptyBlink(Controller* controller) const
    {
        if (controller)
            mLinks->controller.startChargeEmptyBlink(controller);
    }
    // The assembly's team tag, copied to the controller that drives it.
    void SetControllerTeamTag(Controller* controller, const std::string& tag) const
    {
        if (controller)
            mLinks->controller.setTeamTag(controller, tag);
    }
    // An assembly that goes leaves its controller unlinked.
    void UnlinkControllerAssembly(Controller* controller, const Assembly* assembly) const
    {
        if (controller)
            mLinks->controller.unlinkAssembly(controller, assembly);
    }
    // The player's own camera; null for null.
    Camera* GetControllerCamera(Controller* controller) const
    {
        return controller ? mLinks->controller.camera(controller) : nullptr;
    }

    // ---- Terrain objects
    const BasicArray<VectorF>& GetTerrainOutline(const TO* object) const
    {
        return mLinks->terrain.outline(object);
    }
    void GetTerrainBounds(const TO* object, VectorF& low, VectorF& high) const
    {
        mLinks->terrain.bounds(object, low, high);
    }
    float GetTerrainSlippery(const TO* object) const
    {
        return mLinks->terrain.slippery(object);
    }
    void SetTerrainOutsideGrid(TO* object, bool outside) const
    {
        mLinks->terrain.setOutsideGrid(object, outside);
    }
    void SetTerrainGridIndex(TO* object, int32_t gridIndex) const
    {
        mLinks->terrain.setGridIndex(object, gridIndex);
    }
};

}  // namespace SLV
