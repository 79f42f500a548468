// What a particle system asks of MOs, the world grid, assemblies, players and
// its scene, all in higher folders: tables of hooks that each owner fills in
// when its first object is made (an MO or a scene's physics for the MO and
// grid calls, an assembly, a player, a scene's physics for the scene calls),
// replaceable in a test. The particle code calls the small functions below
// with its pointers and never includes the classes themselves; those that
// take a null owner go on alone, so a live owner means its table is set.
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
extern PSMOLinks gPSMOLinks;

struct PSAssemblyLinks
{
    void (*removePSFromAssembly)(Assembly* assembly, PS* ps) = nullptr;
    std::string (*assemblyLegacyPathPrefix)(const Assembly* assembly) = nullptr;
    bool (*assemblyHasTag)(const Assembly* assembly, const std::string& tag) = nullptr;
    std::string (*assemblyName)(const Assembly* assembly) = nullptr;
};
extern PSAssemblyLinks gPSAssemblyLinks;

struct PSControllerLinks
{
    void (*controllerStocks)(const Controller* controller, float stocks[4]) = nullptr;
    void (*consumeControllerStocks)(Controller* controller, const float amounts[4]) = nullptr;
    void (*restartControllerShortWarning)(Controller* controller, int32_t stock) = nullptr;
    void (*startControllerAuriumBlink)(Controller* controller) = nullptr;
};
extern PSControllerLinks gPSControllerLinks;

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
extern PSSceneLinks gPSSceneLinks;

// ---- MOs
// Takes the PS out of the MO's linked particle systems.
inline void UnlinkPSFromMOForPS(MO* mo, PS* ps)
{
    if (mo)
        gPSMOLinks.unlinkPSFromMO(mo, ps);
}
// Takes the PS out of its assembly's particle systems.
inline void RemovePSFromAssemblyForPS(Assembly* assembly, PS* ps)
{
    if (assembly)
        gPSAssemblyLinks.removePSFromAssembly(assembly, ps);
}
inline bool IsMOHiddenForPS(const MO* mo)
{
    return gPSMOLinks.isMOHidden(mo);
}
// The approximate position of the MO's assembly; false without MO or assembly.
inline bool GetMOAssemblyApproxPosForPS(const MO* mo, VectorF& position)
{
    return mo ? gPSMOLinks.moAssemblyApproxPos(mo, position) : false;
}
inline std::string GetMONameForPS(const MO* mo)
{
    return gPSMOLinks.moName(mo);
}
inline int32_t GetMOIDForPS(const MO* mo)
{
    return gPSMOLinks.moID(mo);
}
inline VectorF GetMOPositionForPS(const MO* mo)
{
    return gPSMOLinks.moPosition(mo);
}
inline float GetMOAngleForPS(const MO* mo)
{
    return gPSMOLinks.moAngle(mo);
}
inline VectorF GetMOWorldPointForPS(const MO* mo, const VectorF& local)
{
    return gPSMOLinks.moWorldPoint(mo, local);
}
inline VectorF GetMOLocalPointForPS(const MO* mo, const VectorF& world)
{
    return gPSMOLinks.moLocalPoint(mo, world);
}
inline VectorF GetMOVelocityOfLocalPointForPS(const MO* mo, const VectorF& local)
{
    return gPSMOLinks.moVelocityOfLocalPoint(mo, local);
}
inline bool IsPointInsideMOForPS(const MO* mo, const VectorF& world)
{
    return gPSMOLinks.isPointInsideMO(mo, world);
}
// Triangles and outline in MO-local coordinates; counts 0 when the MO has none.
inline int32_t GetMOTriangleCountForPS(const MO* mo)
{
    return gPSMOLinks.moTriangleCount(mo);
}
inline void GetMOLocalTriangleForPS(const MO* mo, int32_t triangle, VectorF corners[3])
{
    gPSMOLinks.moLocalTriangle(mo, triangle, corners);
}
inline int32_t GetMOOutlineCountForPS(const MO* mo)
{
    return gPSMOLinks.moOutlineCount(mo);
}
inline VectorF GetMOLocalOutlinePointForPS(const MO* mo, int32_t index)
{
    return gPSMOLinks.moLocalOutlinePoint(mo, index);
}
// Direction of an outline edge in the world (point index + 1 minus point index).
inline VectorF GetMOEdgeDirectionForPS(const MO* mo, int32_t edge)
{
    return gPSMOLinks.moEdgeDirection(mo, edge);
}
// The triangle that owns an outline edge, -1 when none.
inline int32_t FindMOTriangleOfEdgeForPS(const MO* mo, int32_t edge)
{
    return gPSMOLinks.findMOTriangleOfEdge(mo, edge);
}
// The MO's triangle groups (triangles whose first corner shares a half-unit
// cell), rebuilt when missing or stale; 0 when the MO keeps no triangle states.
inline int32_t PrepareMOTriangleGroupsForPS(MO* mo)
{
    return gPSMOLinks.prepareMOTriangleGroups(mo);
}
// The group of a triangle that carries the burning (else the melting) mark,
// with its first corner MO-local; -1 when it carries none.
inline int32_t GetMOMarkedTriangleGroupForPS(const MO* mo, int32_t triangle, bool burning, VectorF& firstCorner)
{
    return gPSMOLinks.moMarkedTriangleGroup(mo, triangle, burning, firstCorner);
}
// Adds the PS id once to the MO's list of hitting systems when it keeps one.
inline void NoteMOHitByPSForPS(MO* mo, int32_t psID)
{
    gPSMOLinks.noteMOHitByPS(mo, psID);
}
// Adds a triangle once to the MO's list of triangles to break and flags the MO.
inline void AddMOTriangleToBreakForPS(MO* mo, int32_t triangle)
{
    gPSMOLinks.addMOTriangleToBreak(mo, triangle);
}
// A body of mass m moving with velocity strikes the MO at point.
inline void PushMOAtWorldPointForPS(MO* mo, const VectorF& point, const VectorF& velocity, float mass)
{
    gPSMOLinks.pushMOAtWorldPoint(mo, point, velocity, mass);
}
// The MO takes a particle's hit on an outline edge and changes its velocity.
inline bool ApplyParticleImpactForPS(MO* mo, VectorF& velocity, float mass, float restitution, float turn, float slide,
                                     int32_t edge)
{
    return gPSMOLinks.applyParticleImpact(mo, velocity, mass, restitution, turn, slide, edge);
}

// Penetration: what the MO and its material allow and their thresholds.
struct PSPenetrationInfo
{
    bool mAllowed = false;        // the MO and its material accept particles inside
    bool mWoundsAllowed = false;  // the material makes wounds
    float mEntryThreshold = 0.0f;
    float mThroughThreshold = 0.0f;
    float mDamage = 0.0f;  // 0..1
};
inline void GetMOPenetrationInfoForPS(const MO* mo, PSPenetrationInfo& info)
{
    gPSMOLinks.moPenetrationInfo(mo, info);
}

// ---- Assemblies
// The texture-path prefix of the assembly's old records; empty without one.
inline std::string GetAssemblyLegacyPathPrefixForPS(const Assembly* assembly)
{
    return assembly ? gPSAssemblyLinks.assemblyLegacyPathPrefix(assembly) : std::string();
}
inline bool AssemblyHasTagForPS(const Assembly* assembly, const std::string& tag)
{
    return assembly ? gPSAssemblyLinks.assemblyHasTag(assembly, tag) : false;
}
inline std::string GetAssemblyNameForPS(const Assembly* assembly)
{
    return assembly ? gPSAssemblyLinks.assemblyName(assembly) : std::string();
}

// ---- Resources of the players' structures
// The MO at the other end of one of mo's joints; null when the joint has no
// other MO or is a mount joint that the resource walk does not cross.
inline int32_t GetMOJointCountForPS(const MO* mo)
{
    return gPSMOLinks.moJointCount(mo);
}
inline MO* GetMOJointNeighbourForPS(const MO* mo, int32_t joint)
{
    return gPSMOLinks.moJointNeighbour(mo, joint);
}
inline float GetMOAuriumForPS(const MO* mo)
{
    return gPSMOLinks.moAurium(mo);
}
inline void ConsumeMOAuriumForPS(MO* mo, float amount)
{
    gPSMOLinks.consumeMOAurium(mo, amount);
}
// The controller of the MO's assembly; null when there is none.
inline Controller* GetMOControllerForPS(const MO* mo)
{
    return gPSMOLinks.moController(mo);
}
// Stocks in the order metals, carbon, water, silicon.
inline void GetControllerStocksForPS(const Controller* controller, float stocks[4])
{
    gPSControllerLinks.controllerStocks(controller, stocks);
}
inline void ConsumeControllerStocksForPS(Controller* controller, const float amounts[4])
{
    gPSControllerLinks.consumeControllerStocks(controller, amounts);
}
// Restarts the warning of a short stock (0 to 3 as above, 4 aurium) unless
// more than 0.8 s of it remain.
inline void RestartControllerShortWarningForPS(Controller* controller, int32_t stock)
{
    gPSControllerLinks.restartControllerShortWarning(controller, stock);
}
// Starts the aurium change blink when it is not running.
inline void StartControllerAuriumBlinkForPS(Controller* controller)
{
    gPSControllerLinks.startControllerAuriumBlink(controller);
}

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
// Nearest terrain or MO line crossed from a to b; false without a hit.
inline bool FindPSLineHit(WorldGrid* grid, const VectorF& a, const VectorF& b, bool terrain, bool mos, MO* ignoreMO,
                          Assembly* ignoreAssembly, PSLineHit& hit)
{
    return gPSMOLinks.findLineHit(grid, a, b, terrain, mos, ignoreMO, ignoreAssembly, hit);
}
// As FindPSLineHit with the lines of one MO and the terrain only.
inline bool FindPSLineHitOnMO(WorldGrid* grid, const VectorF& a, const VectorF& b, MO* mo, PSLineHit& hit)
{
    return gPSMOLinks.findLineHitOnMO(grid, a, b, mo, hit);
}
inline VectorF GetGridGravityForPS(WorldGrid* grid, const VectorF& point)
{
    return gPSMOLinks.gridGravity(grid, point);
}
// Starts fetching the grid cell of a particle that a query will visit soon.
inline void PrefetchGridCellForPS(const WorldGrid* grid, const VectorF& point)
{
    gPSMOLinks.prefetchGridCell(grid, point);
}
// For a system's moves at once: near[i] 0 where FindPSLineHit of
// positions[order[i]] by moves[i] would find nothing and stay in the world.
inline void MarkPSMovesNearLines(const WorldGrid* grid, const VectorF* positions, const int32_t* order,
                                 const VectorF* moves, int32_t n, bool terrain, bool mos, uint8_t* near)
{
    gPSMOLinks.markMovesNearLines(grid, positions, order, moves, n, terrain, mos, near);
}

// ---- Scene
inline WorldGrid* GetSceneWorldGridForPS(Scene* scene)
{
    return scene ? gPSSceneLinks.sceneWorldGrid(scene) : nullptr;
}
inline int32_t GetSceneFrameForPS(Scene* scene)
{
    return gPSSceneLinks.sceneFrame(scene);
}
inline bool IsSceneInEditModeForPS(Scene* scene)
{
    return gPSSceneLinks.isSceneInEditMode(scene);
}
// The camera in use (edit camera in edit mode, else the game camera).
inline VectorF GetSceneCameraPointForPS(Scene* scene)
{
    return gPSSceneLinks.sceneCameraPoint(scene);
}
inline VectorF RotateSceneVectorForGravityForPS(Scene* scene, const VectorF& vector, const VectorF& point)
{
    return gPSSceneLinks.rotateSceneVectorForGravity(scene, vector, point);
}
inline VectorF GetSceneConstantGravityForPS(Scene* scene)
{
    return gPSSceneLinks.sceneConstantGravity(scene);
}
// The centre the scene's world turns around (its gravity centre).
inline VectorF GetSceneCentreForPS(Scene* scene)
{
    return gPSSceneLinks.sceneCentre(scene);
}
inline void MakeSceneExplosionWaveForPS(Scene* scene, const VectorF& position, float radius, float power,
                                        float breakRadius, float breakPower, float delay)
{
    gPSSceneLinks.makeSceneExplosionWave(scene, position, radius, power, breakRadius, breakPower, delay);
}
inline void QueuePSReindexForPS(Scene* scene, PS* ps)
{
    gPSSceneLinks.queuePSReindex(scene, ps);
}
inline void UnqueuePSReindexForPS(Scene* scene, PS* ps)
{
    gPSSceneLinks.unqueuePSReindex(scene, ps);
}
// The layer lies in the scene's layer range and is a main layer.
inline bool IsSceneMainLayerForPS(Scene* scene, int32_t layer)
{
    return gPSSceneLinks.isSceneMainLayer(scene, layer);
}
inline PS* GetSceneSelectedPSForPS(Scene* scene)
{
    return gPSSceneLinks.sceneSelectedPS(scene);
}
// The scene's author folder ("" without a scene).
inline std::string GetSceneAuthorFolderForPS(Scene* scene)
{
    return scene ? gPSSceneLinks.sceneAuthorFolder(scene) : std::string();
}
// The texture file of a blueprint by title ("" without a scene or libraries).
inline std::u16string GetBlueprintTexturePathForPS(Scene* scene, const std::string& name)
{
    return scene && gPSSceneLinks.blueprintTexturePath ? gPSSceneLinks.blueprintTexturePath(scene, name)
                                                        : std::u16string();
}
// Files a PS in the scene's layers, or takes it out.
inline void AddPSToSceneLayersForPS(Scene* scene, PS* ps)
{
    gPSSceneLinks.addPSToSceneLayers(scene, ps);
}
inline void RemovePSFromSceneLayersForPS(Scene* scene, PS* ps)
{
    gPSSceneLinks.removePSFromSceneLayers(scene, ps);
}
// The index of the target layer whose parallax is nearest to that of the
// source layer of the index; the index itself when the source has no such layer.
inline int32_t FindLayerByParallaxForPS(LayerList* target, LayerList* source, int32_t index)
{
    return gPSSceneLinks.findLayerByParallax(target, source, index);
}
inline bool IsSceneEditIdUniqueForPS(Scene* scene, int32_t id, const void* object)
{
    return gPSSceneLinks.isSceneEditIdUnique(scene, id, object);
}
// The scene's next edit-ID (the counter then moves on).
inline int32_t TakeSceneEditIdForPS(Scene* scene)
{
    return gPSSceneLinks.takeSceneEditId(scene);
}
inline MO* FindSceneMOForPS(Scene* scene, int32_t id)
{
    return gPSSceneLinks.findSceneMO(scene, id);
}
// The id of the MO's assembly; -1 when it belongs to none.
inline int32_t GetMOAssemblyIDForPS(const MO* mo)
{
    return gPSMOLinks.moAssemblyID(mo);
}
inline void DeleteScenePSForPS(Scene* scene, PS* ps)
{
    gPSSceneLinks.deleteScenePS(scene, ps);
}
// The scene plays a PS's sound set at a point (its effect-sound delays apply).
inline void PlaySceneEffectSoundForPS(Scene* scene, SoundSet* set, const VectorF& point)
{
    gPSSceneLinks.playSceneEffectSound(scene, set, point);
}
// The material effects of particle impacts on terrain and bodies. A wound
// slows the particle's velocity down by the MO's material.
inline void DentTOForPS(Scene* scene, TO* to, const VectorF& point, const VectorF& velocity, const VectorF& normal)
{
    if (scene)
        gPSSceneLinks.dentTO(scene, to, point, velocity, normal);
}
inline void DentMOForPS(Scene* scene, MO* mo, const VectorF& point, const VectorF& velocity, const VectorF& normal,
                        float decalSize, int32_t edge)
{
    if (scene)
        gPSSceneLinks.dentMO(scene, mo, point, velocity, normal, decalSize, edge);
}
inline void EntryWoundMOForPS(Scene* scene, MO* mo, int32_t triangle, const VectorF& point, VectorF& velocity,
                              float weight, float decalSize, int32_t edge)
{
    if (scene)
        gPSSceneLinks.entryWoundMO(scene, mo, triangle, point, velocity, weight, decalSize, edge);
}
inline void ExitWoundMOForPS(Scene* scene, MO* mo, int32_t triangle, const VectorF& point, VectorF& velocity,
                             float decalSize, int32_t edge)
{
    if (scene)
        gPSSceneLinks.exitWoundMO(scene, mo, triangle, point, velocity, decalSize, edge);
}
inline void HeatMOByParticleForPS(Scene* scene, MO* mo, int32_t edge, float heat)
{
    if (scene)
        gPSSceneLinks.heatMOByParticle(scene, mo, edge, heat);
}
inline void EtchMOByParticleForPS(Scene* scene, MO* mo, int32_t edge, float power, float meltSpeed)
{
    if (scene)
        gPSSceneLinks.etchMOByParticle(scene, mo, edge, power, meltSpeed);
}

}  // namespace SLV
