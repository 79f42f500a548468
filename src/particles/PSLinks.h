// What a particle system asks of MOs, the world grid and its scene. Those live
// in higher folders: physics/PSPhysicsLinks.cpp defines the MO and grid calls,
// world/PSSceneLinks.cpp the scene calls. The particle code calls them with
// its pointers and never includes the classes themselves.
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

// ---- MOs
// Takes the PS out of the MO's linked particle systems.
void UnlinkPSFromMOForPS(MO* mo, PS* ps);
// Takes the PS out of its assembly's particle systems.
void RemovePSFromAssemblyForPS(Assembly* assembly, PS* ps);
// The MO's world point of a point in its local frame.
VectorF GetLinkedMOWorldPoint(const MO* mo, VectorF localPoint);
bool IsMOHiddenForPS(const MO* mo);
// The approximate position of the MO's assembly; false without MO or assembly.
bool GetMOAssemblyApproxPosForPS(const MO* mo, VectorF& position);
std::string GetMONameForPS(const MO* mo);
int32_t GetMOIDForPS(const MO* mo);
VectorF GetMOPositionForPS(const MO* mo);
float GetMOAngleForPS(const MO* mo);
VectorF GetMOWorldPointForPS(const MO* mo, const VectorF& local);
VectorF GetMOLocalPointForPS(const MO* mo, const VectorF& world);
VectorF GetMOVelocityOfLocalPointForPS(const MO* mo, const VectorF& local);
bool IsPointInsideMOForPS(const MO* mo, const VectorF& world);
// Triangles and outline in MO-local coordinates; counts 0 when the MO has none.
int32_t GetMOTriangleCountForPS(const MO* mo);
void GetMOLocalTriangleForPS(const MO* mo, int32_t triangle, VectorF corners[3]);
int32_t GetMOOutlineCountForPS(const MO* mo);
VectorF GetMOLocalOutlinePointForPS(const MO* mo, int32_t index);
// Direction of an outline edge in the world (point index + 1 minus point index).
VectorF GetMOEdgeDirectionForPS(const MO* mo, int32_t edge);
// The triangle that owns an outline edge, -1 when none.
int32_t FindMOTriangleOfEdgeForPS(const MO* mo, int32_t edge);
// The MO's triangle groups (triangles whose first corner shares a half-unit
// cell), rebuilt when missing or stale; 0 when the MO keeps no triangle states.
int32_t PrepareMOTriangleGroupsForPS(MO* mo);
// The group of a triangle that carries the burning (else the melting) mark,
// with its first corner MO-local; -1 when it carries none.
int32_t GetMOMarkedTriangleGroupForPS(const MO* mo, int32_t triangle, bool burning, VectorF& firstCorner);
// Adds the PS id once to the MO's list of hitting systems when it keeps one.
void NoteMOHitByPSForPS(MO* mo, int32_t psID);
// Adds a triangle once to the MO's list of triangles to break and flags the MO.
void AddMOTriangleToBreakForPS(MO* mo, int32_t triangle);
// A body of mass m moving with velocity strikes the MO at point.
void PushMOAtWorldPointForPS(MO* mo, const VectorF& point, const VectorF& velocity, float mass);
// The MO takes a particle's hit on an outline edge and changes its velocity.
bool ApplyParticleImpactForPS(MO* mo, VectorF& velocity, float mass, float restitution, float turn, float slide,
                              int32_t edge);

// Penetration: what the MO and its material allow and their thresholds.
struct PSPenetrationInfo
{
    bool mAllowed = false;        // the MO and its material accept particles inside
    bool mWoundsAllowed = false;  // the material makes wounds
    float mEntryThreshold = 0.0f;
    float mThroughThreshold = 0.0f;
    float mDamage = 0.0f;  // 0..1
};
void GetMOPenetrationInfoForPS(const MO* mo, PSPenetrationInfo& info);

// ---- Assemblies
// The texture-path prefix of the assembly's old records; empty without one.
std::string GetAssemblyLegacyPathPrefixForPS(const Assembly* assembly);
bool AssemblyHasTagForPS(const Assembly* assembly, const std::string& tag);
std::string GetAssemblyNameForPS(const Assembly* assembly);

// ---- Resources of the players' structures
// The MO at the other end of one of mo's joints; null when the joint has no
// other MO or is a mount joint that the resource walk does not cross.
int32_t GetMOJointCountForPS(const MO* mo);
MO* GetMOJointNeighbourForPS(const MO* mo, int32_t joint);
float GetMOAuriumForPS(const MO* mo);
void ConsumeMOAuriumForPS(MO* mo, float amount);
// The controller of the MO's assembly; null when there is none.
Controller* GetMOControllerForPS(const MO* mo);
// Stocks in the order metals, carbon, water, silicon.
void GetControllerStocksForPS(const Controller* controller, float stocks[4]);
void ConsumeControllerStocksForPS(Controller* controller, const float amounts[4]);
// Restarts the warning of a short stock (0 to 3 as above, 4 aurium) unless
// more than 0.8 s of it remain.
void RestartControllerShortWarningForPS(Controller* controller, int32_t stock);
// Starts the aurium change blink when it is not running.
void StartControllerAuriumBlinkForPS(Controller* controller);

// ---- World grid
struct PSLineHit
{
    VectorF mPoint;
    VectorF mNormal;   // terrain: the line's normal; MO: (d.y, -d.x) of the edge direction d
    float mLineAngle;  // direction angle of the hit line
    TO* mTerrain;      // owner of a terrain line hit (may be null for lines without owner)
    bool mTerrainHit;
    MO* mMO;           // MO of an MO line hit
    int32_t mEdge;
    bool mOutside;  // the segment leaves the grid
};
// Nearest terrain or MO line crossed from a to b; false without a hit.
bool FindPSLineHit(WorldGrid* grid, const VectorF& a, const VectorF& b, bool terrain, bool mos, MO* ignoreMO,
                   Assembly* ignoreAssembly, PSLineHit& hit);
// As FindPSLineHit with the lines of one MO and the terrain only.
bool FindPSLineHitOnMO(WorldGrid* grid, const VectorF& a, const VectorF& b, MO* mo, PSLineHit& hit);
VectorF GetGridGravityForPS(WorldGrid* grid, const VectorF& point);
// Starts fetching the grid cell of a particle that a query will visit soon.
void PrefetchGridCellForPS(const WorldGrid* grid, const VectorF& point);

// ---- Scene
WorldGrid* GetSceneWorldGridForPS(Scene* scene);
int32_t GetSceneFrameForPS(Scene* scene);
bool IsSceneInEditModeForPS(Scene* scene);
// The camera in use (edit camera in edit mode, else the game camera).
VectorF GetSceneCameraPointForPS(Scene* scene);
VectorF RotateSceneVectorForGravityForPS(Scene* scene, const VectorF& vector, const VectorF& point);
VectorF GetSceneConstantGravityForPS(Scene* scene);
// The centre the scene's world turns around (its gravity centre).
VectorF GetSceneCentreForPS(Scene* scene);
void MakeSceneExplosionWaveForPS(Scene* scene, const VectorF& position, float radius, float power,
                                 float breakRadius, float breakPower, float delay);
void QueuePSReindexForPS(Scene* scene, PS* ps);
void UnqueuePSReindexForPS(Scene* scene, PS* ps);
// The layer lies in the scene's layer range and is a main layer.
bool IsSceneMainLayerForPS(Scene* scene, int32_t layer);
PS* GetSceneSelectedPSForPS(Scene* scene);
// The scene's author folder ("" without a scene).
std::string GetSceneAuthorFolderForPS(Scene* scene);
// Files a PS in the scene's layers, or takes it out.
void AddPSToSceneLayersForPS(Scene* scene, PS* ps);
void RemovePSFromSceneLayersForPS(Scene* scene, PS* ps);
// The index of the target layer whose parallax is nearest to that of the
// source layer of the index; the index itself when the source has no such layer.
int32_t FindLayerByParallaxForPS(LayerList* target, LayerList* source, int32_t index);
bool IsSceneEditIdUniqueForPS(Scene* scene, int32_t id, const void* object);
// The scene's next edit-ID (the counter then moves on).
int32_t TakeSceneEditIdForPS(Scene* scene);
MO* FindSceneMOForPS(Scene* scene, int32_t id);
// The id of the MO's assembly; -1 when it belongs to none.
int32_t GetMOAssemblyIDForPS(const MO* mo);
void DeleteScenePSForPS(Scene* scene, PS* ps);
// The scene plays a PS's sound set at a point (its effect-sound delays apply).
void PlaySceneEffectSoundForPS(Scene* scene, SoundSet* set, const VectorF& point);
// The material effects of particle impacts on terrain and bodies. A wound
// slows the particle's velocity down by the MO's material.
void DentTOForPS(Scene* scene, TO* to, const VectorF& point, const VectorF& velocity, const VectorF& normal);
void DentMOForPS(Scene* scene, MO* mo, const VectorF& point, const VectorF& velocity, const VectorF& normal,
                 float decalSize, int32_t edge);
void EntryWoundMOForPS(Scene* scene, MO* mo, int32_t triangle, const VectorF& point, VectorF& velocity,
                       float weight, float decalSize, int32_t edge);
void ExitWoundMOForPS(Scene* scene, MO* mo, int32_t triangle, const VectorF& point, VectorF& velocity,
                      float decalSize, int32_t edge);
void HeatMOByParticleForPS(Scene* scene, MO* mo, int32_t edge, float heat);
void EtchMOByParticleForPS(Scene* scene, MO* mo, int32_t edge, float power, float meltSpeed);

}  // namespace SLV
