// What a particle system asks of MOs, the world grid, assemblies, players and
// its scene, all in higher folders: one set of hook tables per scene, which
// the scene holder fills in and hands to its PS lists; each PS reaches its
// list's set through mLinks, which the list sets when it takes the PS in. A
// test hands its own set the same way. The particle code calls the small
// functions below with its pointers and never includes the classes
// themselves; those that take a null owner go on alone, so a live owner means
// the PS's set is there.
#pragma once

#include <cstdint>
#include <string>

#include "foundation/Vector.h"

namespace SLV {

class Assembly;
class Controller;
class LayerList;
class MO;
class PS;
class Scene;
class SoundSet;
class TO;
class WorldGrid;
struct PSLineHit;
struct PSPenetrationInfo;

struct PSMOLinks
{
    void (*unlinkPSFromMO)(MO* mo, PS* ps) = nullptr;
    bool (*isMOHidden)(const MO* mo) = nullptr;
    bool (*moAssemblyApproxPos)(const MO* mo, VectorF& position) = nullptr;
    std::string (*moName)(const MO* mo) = nullptr;
    int32_t (*moID)(const MO* mo) = nullptr;
    VectorF (*moPosition)(const MO* mo) = nullptr;
    float (*moAngle)(const MO* mo) = nullptr;
    VectorF (*moWorldPoint)(const MO* mo, const VectorF& local) = nullptr;
    VectorF (*moLocalPoint)(const MO* mo, const VectorF& world) = nullptr;
    VectorF (*moVelocityOfLocalPoint)(const MO* mo, const VectorF& local) = nullptr;
    bool (*isPointInsideMO)(const MO* mo, const VectorF& world) = nullptr;
    int32_t (*moTriangleCount)(const MO* mo) = nullptr;
    void (*moLocalTriangle)(const MO* mo, int32_t triangle, VectorF corners[3]) = nullptr;
    int32_t (*moOutlineCount)(const MO* mo) = nullptr;
    VectorF (*moLocalOutlinePoint)(const MO* mo, int32_t index) = nullptr;
    VectorF (*moEdgeDirection)(const MO* mo, int32_t edge) = nullptr;
    int32_t (*findMOTriangleOfEdge)(const MO* mo, int32_t edge) = nullptr;
    int32_t (*prepareMOTriangleGroups)(MO* mo) = nullptr;
    int32_t (*moMarkedTriangleGroup)(const MO* mo, int32_t triangle, bool burning, VectorF& firstCorner) = nullptr;
    void (*noteMOHitByPS)(MO* mo, int32_t psID) = nullptr;
    void (*addMOTriangleToBreak)(MO* mo, int32_t triangle) = nullptr;
    void (*pushMOAtWorldPoint)(MO* mo, const VectorF& point, const VectorF& velocity, float mass) = nullptr;
    bool (*applyParticleImpact)(MO* mo, VectorF& velocity, float mass, float restitution, float turn, float slide,
                                int32_t edge) = nullptr;
    void (*moPenetrationInfo)(const MO* mo, PSPenetrationInfo& info) = nullptr;
    int32_t (*moJointCount)(const MO* mo) = nullptr;
    MO* (*moJointNeighbour)(const MO* mo, int32_t joint) = nullptr;
    float (*moAurium)(const MO* mo) = nullptr;
    void (*consumeMOAurium)(MO* mo, float amount) = nullptr;
    Controller* (*moController)(const MO* mo) = nullptr;
    bool (*findLineHit)(WorldGrid* grid, const VectorF& a, const VectorF& b, bool terrain, bool mos, MO* ignoreMO,
                        Assembly* ignoreAssembly, PSLineHit& hit) = nullptr;
    bool (*findLineHitOnMO)(WorldGrid* grid, const VectorF& a, const VectorF& b, MO* mo, PSLineHit& hit) = nullptr;
    VectorF (*gridGravity)(WorldGrid* grid, const VectorF& point) = nullptr;
    void (*prefetchGridCell)(const WorldGrid* grid, const VectorF& point) = nullptr;
    void (*markMovesNearLines)(const WorldGrid* grid, const VectorF* positions, const int32_t* order,
                               const VectorF* moves, int32_t n, bool terrain, bool mos, uint8_t* near) = nullptr;
    int32_t (*moAssemblyID)(const MO* mo) = nullptr;
};

struct PSAssemblyLinks
{
    void (*removePSFromAssembly)(Assembly* assembly, PS* ps) = nullptr;
    std::string (*assemblyLegacyPathPrefix)(const Assembly* assembly) = nullptr;
    bool (*assemblyHasTag)(const Assembly* assembly, const std::string& tag) = nullptr;
    std::string (*assemblyName)(const Assembly* assembly) = nullptr;
};

struct PSControllerLinks
{
    void (*controllerStocks)(const Controller* controller, float stocks[4]) = nullptr;
    void (*consumeControllerStocks)(Controller* controller, const float amounts[4]) = nullptr;
    void (*restartControllerShortWarning)(Controller* controller, int32_t stock) = nullptr;
    void (*startControllerAuriumBlink)(Controller* controller) = nullptr;
};

struct PSSceneLinks
{
    WorldGrid* (*sceneWorldGrid)(Scene* scene) = nullptr;
    int32_t (*sceneFrame)(Scene* scene) = nullptr;
    bool (*isSceneInEditMode)(Scene* scene) = nullptr;
    VectorF (*sceneCameraPoint)(Scene* scene) = nullptr;
    VectorF (*rotateSceneVectorForGravity)(Scene* scene, const VectorF& vector, const VectorF& point) = nullptr;
    VectorF (*sceneConstantGravity)(Scene* scene) = nullptr;
    VectorF (*sceneCentre)(Scene* scene) = nullptr;
    void (*makeSceneExplosionWave)(Scene* scene, const VectorF& position, float radius, float power, float breakRadius,
                                   float breakPower, float delay) = nullptr;
    void (*queuePSReindex)(Scene* scene, PS* ps) = nullptr;
    void (*unqueuePSReindex)(Scene* scene, PS* ps) = nullptr;
    bool (*isSceneMainLayer)(Scene* scene, int32_t layer) = nullptr;
    PS* (*sceneSelectedPS)(Scene* scene) = nullptr;
    std::string (*sceneAuthorFolder)(Scene* scene) = nullptr;
    // A blueprint's texture file by title in the libraries; empty when none.
    std::u16string (*blueprintTexturePath)(Scene* scene, const std::string& name) = nullptr;
    void (*addPSToSceneLayers)(Scene* scene, PS* ps) = nullptr;
    void (*removePSFromSceneLayers)(Scene* scene, PS* ps) = nullptr;
    int32_t (*findLayerByParallax)(LayerList* target, LayerList* source, int32_t index) = nullptr;
    bool (*isSceneEditIdUnique)(Scene* scene, int32_t id, const void* object) = nullptr;
    int32_t (*takeSceneEditId)(Scene* scene) = nullptr;
    MO* (*findSceneMO)(Scene* scene, int32_t id) = nullptr;
    void (*deleteScenePS)(Scene* scene, PS* ps) = nullptr;
    void (*playSceneEffectSound)(Scene* scene, SoundSet* set, const VectorF& point) = nullptr;
    void (*dentTO)(Scene* scene, TO* to, const VectorF& point, const VectorF& velocity,
                   const VectorF& normal) = nullptr;
    void (*dentMO)(Scene* scene, MO* mo, const VectorF& point, const VectorF& velocity, const VectorF& normal,
                   float decalSize, int32_t edge) = nullptr;
    void (*entryWoundMO)(Scene* scene, MO* mo, int32_t triangle, const VectorF& point, VectorF& velocity, float weight,
                         float decalSize, int32_t edge) = nullptr;
    void (*exitWoundMO)(Scene* scene, MO* mo, int32_t triangle, const VectorF& point, VectorF& velocity,
                        float decalSize, int32_t edge) = nullptr;
    void (*heatMOByParticle)(Scene* scene, MO* mo, int32_t edge, float heat) = nullptr;
    void (*etchMOByParticle)(Scene* scene, MO* mo, int32_t edge, float power, float meltSpeed) = nullptr;
};

// Penetration: what the MO and its material allow and their thresholds.
struct PSPenetrationInfo
{
    bool mAllowed = false;        // the MO and its material accept particles inside
    bool mWoundsAllowed = false;  // the material makes wounds
    float mEntryThreshold = 0.0f;
    float mThroughThreshold = 0.0f;
    float mDamage = 0.0f;  // 0..1
};

// ---- World grid
struct PSLineHit
{
    VectorF mPoint;
    VectorF mNormal;   // terrain: the line's normal; MO: (d.y, -d.x) of the edge direction d
    float mLineAngle;  // direction angle of the hit line
    TO* mTerrain;      // owner of a terrain line hit (may be null for lines without owner)
    bool mTerrainHit;
    MO* mMO;  // MO of an MO line hit
    int32_t mEdge;
    bool mOutside;  // the segment leaves the grid
};

// One scene's tables, filled by the scene holder and handed to its lists.
struct PSLinks
{
    PSMOLinks mo;
    PSAssemblyLinks assembly;
    PSControllerLinks controller;
    PSSceneLinks scene;
};

// The calls a particle system makes through the table of the list that holds
// it; a PS of no list asks nothing above it.
class PSLinkCalls
{
public:
    const PSLinks* mLinks = nullptr;

    // ---- MOs
    // Takes the PS out of the MO's linked particle systems.
    void UnlinkPSFromMOForPS(MO* mo, PS* ps) const
    {
        if (mo)
            mLinks->mo.unlinkPSFromMO(mo, ps);
    }
    // Takes the PS out of its assembly's particle systems.
    void RemovePSFromAssemblyForPS(Assembly* assembly, PS* ps) const
    {
        if (assembly)
            mLinks->assembly.removePSFromAssembly(assembly, ps);
    }
    bool IsMOHiddenForPS(const MO* mo) const
    {
        return mLinks->mo.isMOHidden(mo);
    }
    // The approximate position of the MO's assembly; false without MO or assembly.
    bool GetMOAssemblyApproxPosForPS(const MO* mo, VectorF& position) const
    {
        return mo ? mLinks->mo.moAssemblyApproxPos(mo, position) : false;
    }
    std::string GetMONameForPS(const MO* mo) const
    {
        return mLinks->mo.moName(mo);
    }
    int32_t GetMOIDForPS(const MO* mo) const
    {
        return mLinks->mo.moID(mo);
    }
    VectorF GetMOPositionForPS(const MO* mo) const
    {
        return mLinks->mo.moPosition(mo);
    }
    float GetMOAngleForPS(const MO* mo) const
    {
        return mLinks->mo.moAngle(mo);
    }
    VectorF GetMOWorldPointForPS(const MO* mo, const VectorF& local) const
    {
        return mLinks->mo.moWorldPoint(mo, local);
    }
    VectorF GetMOLocalPointForPS(const MO* mo, const VectorF& world) const
    {
        return mLinks->mo.moLocalPoint(mo, world);
    }
    VectorF GetMOVelocityOfLocalPointForPS(const MO* mo, const VectorF& local) const
    {
        return mLinks->mo.moVelocityOfLocalPoint(mo, local);
    }
    bool IsPointInsideMOForPS(const MO* mo, const VectorF& world) const
    {
        return mLinks->mo.isPointInsideMO(mo, world);
    }
    // Triangles and outline in MO-local coordinates; counts 0 when the MO has none.
    int32_t GetMOTriangleCountForPS(const MO* mo) const
    {
        return mLinks->mo.moTriangleCount(mo);
    }
    void GetMOLocalTriangleForPS(const MO* mo, int32_t triangle, VectorF corners[3]) const
    {
        mLinks->mo.moLocalTriangle(mo, triangle, corners);
    }
    int32_t GetMOOutlineCountForPS(const MO* mo) const
    {
        return mLinks->mo.moOutlineCount(mo);
    }
    VectorF GetMOLocalOutlinePointForPS(const MO* mo, int32_t index) const
    {
        return mLinks->mo.moLocalOutlinePoint(mo, index);
    }
    // Direction of an outline edge in the world (point index + 1 minus point index).
    VectorF GetMOEdgeDirectionForPS(const MO* mo, int32_t edge) const
    {
        return mLinks->mo.moEdgeDirection(mo, edge);
    }
    // The triangle that owns an outline edge, -1 when none.
    int32_t FindMOTriangleOfEdgeForPS(const MO* mo, int32_t edge) const
    {
        return mLinks->mo.findMOTriangleOfEdge(mo, edge);
    }
    // The MO's triangle groups (triangles whose first corner shares a half-unit
    // cell), rebuilt when missing or stale; 0 when the MO keeps no triangle states.
    int32_t PrepareMOTriangleGroupsForPS(MO* mo) const
    {
        return mLinks->mo.prepareMOTriangleGroups(mo);
    }
    // The group of a triangle that carries the burning (else the melting) mark,
    // with its first corner MO-local; -1 when it carries none.
    int32_t GetMOMarkedTriangleGroupForPS(const MO* mo, int32_t triangle, bool burning, VectorF& firstCorner) const
    {
        return mLinks->mo.moMarkedTriangleGroup(mo, triangle, burning, firstCorner);
    }
    // Adds the PS id once to the MO's list of hitting systems when it keeps one.
    void NoteMOHitByPSForPS(MO* mo, int32_t psID) const
    {
        mLinks->mo.noteMOHitByPS(mo, psID);
    }
    // Adds a triangle once to the MO's list of triangles to break and flags the MO.
    void AddMOTriangleToBreakForPS(MO* mo, int32_t triangle) const
    {
        mLinks->mo.addMOTriangleToBreak(mo, triangle);
    }
    // A body of mass m moving with velocity strikes the MO at point.
    void PushMOAtWorldPointForPS(MO* mo, const VectorF& point, const VectorF& velocity, float mass) const
    {
        mLinks->mo.pushMOAtWorldPoint(mo, point, velocity, mass);
    }
    // The MO takes a particle's hit on an outline edge and changes its velocity.
    bool ApplyParticleImpactForPS(MO* mo, VectorF& velocity, float mass, float restitution, float turn, float slide,
                                         int32_t edge) const
    {
        return mLinks->mo.applyParticleImpact(mo, velocity, mass, restitution, turn, slide, edge);
    }

    void GetMOPenetrationInfoForPS(const MO* mo, PSPenetrationInfo& info) const
    {
        mLinks->mo.moPenetrationInfo(mo, info);
    }

    // ---- Assemblies
    // The texture-path prefix of the assembly's old records; empty without one.
    std::string GetAssemblyLegacyPathPrefixForPS(const Assembly* assembly) const
    {
        return assembly ? mLinks->assembly.assemblyLegacyPathPrefix(assembly) : std::string();
    }
    bool AssemblyHasTagForPS(const Assembly* assembly, const std::string& tag) const
    {
        return assembly ? mLinks->assembly.assemblyHasTag(assembly, tag) : false;
    }
    std::string GetAssemblyNameForPS(const Assembly* assembly) const
    {
        return assembly ? mLinks->assembly.assemblyName(assembly) : std::string();
    }

    // ---- Resources of the players' structures
    // The MO at the other end of one of mo's joints; null when the joint has no
    // other MO or is a mount joint that the resource walk does not cross.
    int32_t GetMOJointCountForPS(const MO* mo) const
    {
        return mLinks->mo.moJointCount(mo);
    }
    MO* GetMOJointNeighbourForPS(const MO* mo, int32_t joint) const
    {
        return mLinks->mo.moJointNeighbour(mo, joint);
    }
    float GetMOAuriumForPS(const MO* mo) const
    {
        return mLinks->mo.moAurium(mo);
    }
    void ConsumeMOAuriumForPS(MO* mo, float amount) const
    {
        mLinks->mo.consumeMOAurium(mo, amount);
    }
    // The controller of the MO's assembly; null when there is none.
    Controller* GetMOControllerForPS(const MO* mo) const
    {
        return mLinks->mo.moController(mo);
    }
    // Stocks in the order metals, carbon, water, silicon.
    void GetControllerStocksForPS(const Controller* controller, float stocks[4]) const
    {
        mLinks->controller.controllerStocks(controller, stocks);
    }
    void ConsumeControllerStocksForPS(Controller* controller, const float amounts[4]) const
    {
        mLinks->controller.consumeControllerStocks(controller, amounts);
    }
    // Restarts the warning of a short stock (0 to 3 as above, 4 aurium) unless
    // more than 0.8 s of it remain.
    void RestartControllerShortWarningForPS(Controller* controller, int32_t stock) const
    {
        mLinks->controller.restartControllerShortWarning(controller, stock);
    }
    // Starts the aurium change blink when it is not running.
    void StartControllerAuriumBlinkForPS(Controller* controller) const
    {
        mLinks->controller.startControllerAuriumBlink(controller);
    }

    // Nearest terrain or MO line crossed from a to b; false without a hit.
    bool FindPSLineHit(WorldGrid* grid, const VectorF& a, const VectorF& b, bool terrain, bool mos, MO* ignoreMO,
                              Assembly* ignoreAssembly, PSLineHit& hit) const
    {
        return mLinks->mo.findLineHit(grid, a, b, terrain, mos, ignoreMO, ignoreAssembly, hit);
    }
    // As FindPSLineHit with the lines of one MO and the terrain only.
    bool FindPSLineHitOnMO(WorldGrid* grid, const VectorF& a, const VectorF& b, MO* mo, PSLineHit& hit) const
    {
        return mLinks->mo.findLineHitOnMO(grid, a, b, mo, hit);
    }
    VectorF GetGridGravityForPS(WorldGrid* grid, const VectorF& point) const
    {
        return mLinks->mo.gridGravity(grid, point);
    }
    // Starts fetching the grid cell of a particle that a query will visit soon.
    void PrefetchGridCellForPS(const WorldGrid* grid, const VectorF& point) const
    {
        mLinks->mo.prefetchGridCell(grid, point);
    }
    // For a system's moves at once: near[i] 0 where FindPSLineHit of
    // positions[order[i]] by moves[i] would find nothing and stay in the world.
    void MarkPSMovesNearLines(const WorldGrid* grid, const VectorF* positions, const int32_t* order,
                              const VectorF* moves, int32_t n, bool terrain, bool mos, uint8_t* near) const
    {
        mLinks->mo.markMovesNearLines(grid, positions, order, moves, n, terrain, mos, near);
    }

    // ---- Scene
    WorldGrid* GetSceneWorldGridForPS(Scene* scene) const
    {
        return scene ? mLinks->scene.sceneWorldGrid(scene) : nullptr;
    }
    int32_t GetSceneFrameForPS(Scene* scene) const
    {
        return mLinks->scene.sceneFrame(scene);
    }
    bool IsSceneInEditModeForPS(Scene* scene) const
    {
        return mLinks->scene.isSceneInEditMode(scene);
    }
    // The camera in use (edit camera in edit mode, else the game camera).
    VectorF GetSceneCameraPointForPS(Scene* scene) const
    {
        return mLinks->scene.sceneCameraPoint(scene);
    }
    VectorF RotateSceneVectorForGravityForPS(Scene* scene, const VectorF& vector, const VectorF& point) const
    {
        return mLinks->scene.rotateSceneVectorForGravity(scene, vector, point);
    }
    VectorF GetSceneConstantGravityForPS(Scene* scene) const
    {
        return mLinks->scene.sceneConstantGravity(scene);
    }
    // The centre the scene's world turns around (its gravity centre).
    VectorF GetSceneCentreForPS(Scene* scene) const
    {
        return mLinks->scene.sceneCentre(scene);
    }
    void MakeSceneExplosionWaveForPS(Scene* scene, const VectorF& position, float radius, float power,
                                            float breakRadius, float breakPower, float delay) const
    {
        mLinks->scene.makeSceneExplosionWave(scene, position, radius, power, breakRadius, breakPower, delay);
    }
    void QueuePSReindexForPS(Scene* scene, PS* ps) const
    {
        mLinks->scene.queuePSReindex(scene, ps);
    }
    void UnqueuePSReindexForPS(Scene* scene, PS* ps) const
    {
        mLinks->scene.unqueuePSReindex(scene, ps);
    }
    // The layer lies in the scene's layer range and is a main layer.
    bool IsSceneMainLayerForPS(Scene* scene, int32_t layer) const
    {
        return mLinks->scene.isSceneMainLayer(scene, layer);
    }
    PS* GetSceneSelectedPSForPS(Scene* scene) const
    {
        return mLinks->scene.sceneSelectedPS(scene);
    }
    // The scene's author folder ("" without a scene).
    std::string GetSceneAuthorFolderForPS(Scene* scene) const
    {
        return scene ? mLinks->scene.sceneAuthorFolder(scene) : std::string();
    }
    // The texture file of a blueprint by title ("" without a scene or libraries).
    std::u16string GetBlueprintTexturePathForPS(Scene* scene, const std::string& name) const
    {
        return scene && mLinks->scene.blueprintTexturePath ? mLinks->scene.blueprintTexturePath(scene, name)
                                                            : std::u16string();
    }
    // Files a PS in the scene's layers, or takes it out.
    void AddPSToSceneLayersForPS(Scene* scene, PS* ps) const
    {
        mLinks->scene.addPSToSceneLayers(scene, ps);
    }
    void RemovePSFromSceneLayersForPS(Scene* scene, PS* ps) const
    {
        mLinks->scene.removePSFromSceneLayers(scene, ps);
    }
    // The index of the target layer whose parallax is nearest to that of the
    // source layer of the index; the index itself when the source has no such layer.
    int32_t FindLayerByParallaxForPS(LayerList* target, LayerList* source, int32_t index) const
    {
        return mLinks->scene.findLayerByParallax(target, source, index);
    }
    bool IsSceneEditIdUniqueForPS(Scene* scene, int32_t id, const void* object) const
    {
        return mLinks->scene.isSceneEditIdUnique(scene, id, object);
    }
    // The scene's next edit-ID (the counter then moves on).
    int32_t TakeSceneEditIdForPS(Scene* scene) const
    {
        return mLinks->scene.takeSceneEditId(scene);
    }
    MO* FindSceneMOForPS(Scene* scene, int32_t id) const
    {
        return mLinks->scene.findSceneMO(scene, id);
    }
    // The id of the MO's assembly; -1 when it belongs to none.
    int32_t GetMOAssemblyIDForPS(const MO* mo) const
    {
        return mLinks->mo.moAssemblyID(mo);
    }
    void DeleteScenePSForPS(Scene* scene, PS* ps) const
    {
        mLinks->scene.deleteScenePS(scene, ps);
    }
    // The scene plays a PS's sound set at a point (its effect-sound delays apply).
    void PlaySceneEffectSoundForPS(Scene* scene, SoundSet* set, const VectorF& point) const
    {
        mLinks->scene.playSceneEffectSound(scene, set, point);
    }
    // The material effects of particle impacts on terrain and bodies. A wound
    // slows the particle's velocity down by the MO's material.
    void DentTOForPS(Scene* scene, TO* to, const VectorF& point, const VectorF& velocity, const VectorF& normal) const
    {
        if (scene)
            mLinks->scene.dentTO(scene, to, point, velocity, normal);
    }
    void DentMOForPS(Scene* scene, MO* mo, const VectorF& point, const VectorF& velocity, const VectorF& normal,
                            float decalSize, int32_t edge) const
    {
        if (scene)
            mLinks->scene.dentMO(scene, mo, point, velocity, normal, decalSize, edge);
    }
    void EntryWoundMOForPS(Scene* scene, MO* mo, int32_t triangle, const VectorF& point, VectorF& velocity,
                                  float weight, float decalSize, int32_t edge) const
    {
        if (scene)
            mLinks->scene.entryWoundMO(scene, mo, triangle, point, velocity, weight, decalSize, edge);
    }
    void ExitWoundMOForPS(Scene* scene, MO* mo, int32_t triangle, const VectorF& point, VectorF& velocity,
                                 float decalSize, int32_t edge) const
    {
        if (scene)
            mLinks->scene.exitWoundMO(scene, mo, triangle, point, velocity, decalSize, edge);
    }
    void HeatMOByParticleForPS(Scene* scene, MO* mo, int32_t edge, float heat) const
    {
        if (scene)
            mLinks->scene.heatMOByParticle(scene, mo, edge, heat);
    }
    void EtchMOByParticleForPS(Scene* scene, MO* mo, int32_t edge, float power, float meltSpeed) const
    {
        if (scene)
            mLinks->scene.etchMOByParticle(scene, mo, edge, power, meltSpeed);
    }
};

}  // namespace SLV
