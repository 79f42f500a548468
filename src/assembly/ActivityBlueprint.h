// One placed blueprint of an activity: where and how it spawns, the roles
// its assembly gets, its targets, and the meshes that show it in the editor.
#pragma once

#include <cstdint>
#include <string>

#include "assembly/TargetRecords.h"
#include "foundation/BasicArray.h"
#include "foundation/DefaultMan.h"
#include "foundation/Rect.h"
#include "foundation/StringArray.h"
#include "foundation/Vector.h"
#include "render/Mesh.h"

namespace SLV {

class Activity;
class AssemblySceneLinkCalls;
class Angle;
class Assembly;
class File;
class LibraryItem;
class Scene;

class ActivityBlueprint
{
public:
    static constexpr uint8_t RecordVersion = 19;
    static constexpr const char* StandardKelvanName = "Standard Kelvan";

    ActivityBlueprint();
    ~ActivityBlueprint();
    ActivityBlueprint(const ActivityBlueprint&) = delete;
    ActivityBlueprint& operator=(const ActivityBlueprint&) = delete;

    // Names and files.
    std::string GetName() const;
    // The user's standard player blueprint for "Standard Kelvan", else mName.
    std::string ResolveBlueprintName() const;
    std::u16string GetBlueprintFileNameW() const;
    void SetBlueprintName(const std::string& name);
    void SetNameFromBase(const std::string& base);
    void LoadBlueprintInfo();
    void LoadInfoAndTargetValues();

    // State.
    void MarkChanged();
    void SetSelected(bool selected);
    Scene* GetScene() const;
    // The scene calls of the activity the entry belongs to.
    const AssemblySceneLinkCalls& SceneCalls() const;
    Assembly* GetAssembly() const;
    void CopyFrom(const ActivityBlueprint& source, bool withTargets);

    // Geometry.
    VectorF GetPosition() const { return mPosition; }
    void SetOrientation(float radians);
    VectorF GetCenter() const;
    RectF GetBounds() const { return mBounds; }
    RectF GetRotatedBounds(const Angle& angle) const;
    void RotateAround(const VectorF& point, float angle);
    void MirrorAlong(const VectorF& point, float angle);
    void MirrorAlongOrigin(float angle);
    void MirrorAcross(const VectorF& point, float angle);
    void MirrorAcrossOrigin(float angle);

    // Target names and points.
    VectorF GetEdgePoint() const;
    VectorF GetTargetPoint(int32_t index) const;
    VectorF GetTargetPointShifted(int32_t index, const VectorF& shift) const;
    VectorF GetTargetPointByName(const std::string& name) const;
    int32_t TargetPointAt(const VectorF& point) const;

    // Target lists.
    bool AddTargetAssembly(const std::string& name, const std::string& connector, const std::string& targetName,
                           int32_t targetIndex);
    bool RemoveTargetAssembly(const std::string& name, const std::string& connector, int32_t targetIndex);
    void AddTargetVector(const std::string& name, const VectorF& worldPoint);
    int32_t TargetVectorAt(const VectorF& point) const;
    // -1 when no record has that link name and target index.
    int32_t FindTargetAssembly(const std::string& name, int32_t targetIndex) const;
    int32_t FindTargetAssembly(const std::string& name, const std::string& connector, int32_t targetIndex) const;

    void Save(File& file) const;
    // Counts are trusted only as far as the data goes; a cut-short record
    // keeps what was read. False when the record was damaged.
    bool Load(File& file);

    // Display (ActivityBlueprintDisplay.cpp).
    LibraryItem* LoadPreviewTexture();
    void UpdateMeshes(Scene* scene, bool firstPass);
    void BuildOutline();
    // Appends the labels to the scene's world-text mesh, in window pixels.
    void DrawLabels(bool highlighted, const std::string& hoveredName, Scene* scene);

    std::string mName;
    VectorF mPosition;
    float mOrientation = 0.0f;  // [0, 2 pi), relative to the local up
    bool mMirror = false;
    bool mIsConstruct = false;
    float mConstructAssembledPart = 0.0f;
    bool mConstructAutoRecreate = false;
    float mRecreateCountdown = 1.0f;  // neither saved nor copied
    bool mIsPlayer = false;
    std::string mHomeZone;
    std::string mGuardZone;
    std::string mAttackZone;
    std::string mTeamTag;
    bool mIsBroken = false;
    float mBrokenPart = 1.0f;  // 1 means whole
    Activity* mActivity = nullptr;  // not owned
    DefaultMan<TargetAssembly> mTargetAssemblies;
    DefaultMan<TargetVector> mTargetVectors;
    DefaultMan<TargetValues> mTargetValues;
    StringArray mTargetNames;
    bool mBlueprintInfoLoaded = false;
    BasicArray<VectorF> mOutline;  // closed; empty until built
    RectF mPreviewRect;
    Mesh mPictureMesh;
    Mesh mMarkerMesh;
    // 1 changed, -1 rebuilt, 0 new.
    int32_t mPictureChanged = 0;
    int32_t mMarkersChanged = 0;
    RectF mBounds;
    // The position the editor's deformation frame maps from; neither saved nor copied.
    VectorF mFrameStartPosition;
    bool mPreviewFromFolder = false;
    bool mSelected = false;
    VectorF mCorners[4];
    int32_t mAssemblyId = -1;
    bool mAssemblyIsHologram = false;
    int32_t mSceneID = -1;
};

// The angle wrapped into [0, 2 pi).
float WrapOrientation(float radians);

}  // namespace SLV
