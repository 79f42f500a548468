// A 2D light of a scene or an assembly: a plain point light drawn as one
// textured quad, or a ray light whose lit area is cut by terrain and MO lines
// (LightRays.cpp), optionally narrowed to a spot cone. It blinks, flashes,
// follows the MO it is linked to and plays sounds.
#pragma once

#include <cstdint>
#include <string>

#include "audio/SoundSet.h"
#include "foundation/BasicArray.h"
#include "foundation/Color.h"
#include "foundation/ObjectSerial.h"
#include "foundation/RandomGenerator.h"
#include "foundation/Rect.h"
#include "foundation/Timer.h"
#include "foundation/Vector.h"
#include "render/Mesh.h"
#include "world/SceneWorldLinks.h"

namespace SLV {

class Angle;
class Assembly;
class File;
class MO;
class PhysicsLinkCalls;
class Scene;
class Sound;
class Texture;
class RayGridTable;
class StringArray;
class TOQuad;
class WStringArray;
class WorldGrid;

// One ray of a ray light; every point is an offset from the light.
struct LightRay
{
    VectorF mEnd;       // full-length end: radius along the ray
    VectorF mFalloff;   // the ray direction times the falloff
    VectorF mHit;       // where the ray stops
    float mHitT;        // mHit as a fraction of the length; 1 unblocked
    VectorF mDrawEnd;   // outer end of the lit strip, inside the obstacle
    float mDrawEndU;    // texture coordinate along the ray at mDrawEnd
    bool mHitMO;        // the stopping line is an MO's
};

class Light : public SceneWorldLinkCalls
{
public:
    Light();
    ~Light();
    Light(const Light&) = delete;
    Light& operator=(const Light&) = delete;

    // Scripts and the editor.
    int32_t GetID() const { return mID; }
    const std::string& GetName() const { return mName; }
    void SetName(const std::string& name);
    // Position, radius, colour and blinking at once; marks the light changed.
    void SetLight(float x, float y, float radius, const ColorRGBA& color, bool doBlink);
    // With a linked MO that it follows, the light moves to the MO's local point.
    VectorF GetPosition();
    void SetPosition(const VectorF& position);
    void MoveXY(const VectorF& offset);
    float GetRadius() const { return mRadius; }
    void SetRadius(float radius);
    ColorRGBA GetColor() const { return mColor; }
    void SetColor(const ColorRGBA& color);
    const std::string& GetTextureFN() const { return mTextureFN; }
    // Takes the texture of the name through the texture manager.
    void SetTextureFN(const std::string& name);
    bool GetSwitchedOn() const { return mSwitchedOn; }
    void SetSwitchedOn(bool on) { mSwitchedOn = on; }
    void SwitchOn() { mSwitchedOn = true; }
    void SwitchOff() { mSwitchedOn = false; }
    bool GetStartsSwitchedOff() const { return mStartsSwitchedOff; }
    void SetStartsSwitchedOff(bool off) { mStartsSwitchedOff = off; }
    bool GetDoBlink() const { return mDoBlink; }
    void SetDoBlink(bool blink);
    VectorF GetBlinkTime() const { return mBlinkTime; }
    void SetBlinkTime(const VectorF& time) { mBlinkTime = time; }
    ColorRGBA GetBlinkColor1() const { return mBlinkColor1; }
    void SetBlinkColor1(const ColorRGBA& color) { mBlinkColor1 = color; }
    ColorRGBA GetBlinkColor2() const { return mBlinkColor2; }
    void SetBlinkColor2(const ColorRGBA& color) { mBlinkColor2 = color; }
    uint8_t GetLightGlow() const { return mLightGlow; }
    void SetLightGlow(uint8_t glow) { mLightGlow = glow; }
    bool GetSpotLight() const { return mSpotLight; }
    void SetSpotLight(bool spot);
    float GetSpotLightAngle() const { return mSpotLightAngle; }
    void SetSpotLightAngle(float angle);
    float GetSpotLightConeAngle() const { return mSpotLightConeAngle; }
    void SetSpotLightConeAngle(float angle);
    bool GetRayLight() const { return mRayLight; }
    void SetRayLight(bool ray);
    float GetRayLightTOFalloff() const { return mRayLightTOFalloff; }
    void SetRayLightTOFalloff(float falloff);
    int32_t GetRaySelected() const { return mRaySelected; }
    void SetRaySelected(int32_t selected) { mRaySelected = selected; }
    // "fragsc: " cells in the lit disc ", searched: " cells of the last cast.
    std::string GetRaysInfo() const;
    bool GetDiscovery() const { return mDiscovery; }
    void SetDiscovery(bool discovery) { mDiscovery = discovery; }
    void SetDiscoverForNumOfFrames(int32_t frames) { mDiscoverForNumOfFrames = frames; }
    // Fade in, hold, fade out; true when the total is positive.
    bool MakeFlash(float fadeIn, float hold, float fadeOut, bool deleteAfter);
    // "Light, name: ...; linked to MO: ...; linked to assembly: ...".
    std::string ToString() const;
    // What the light asks its assembly through: its MO's set, else its
    // scene's; null with neither.
    const PhysicsLinkCalls* AssemblyCalls() const;

    // Blinking and flashing, once per scene step.
    void Update(float dt);
    void Reset();
    // Queues the light for re-filing in the scene's light tree.
    void MarkChanged();
    void MirrorLinkHorizontally();
    void SetIncludeInScene(bool include);
    void DetachFromAssembly();
    void RemoveSound(Sound* sound);
    RectF ComputeBounds();
    VectorF GetConePoint(float t) const;
    RectF GetRotatedBounds(const Angle& angle) const;
    RectF GetSelectionBounds(const Angle& angle) const;
    bool IsPointLit(const VectorF& point) const;
    void RotateAround(const VectorF& center, float angle);
    void MirrorX(const Angle& axis);
    void MirrorY(const Angle& axis);
    void MirrorXAround(const VectorF& point, const Angle& axis);
    void MirrorYAround(const VectorF& point, const Angle& axis);
    void UpdateQuadMesh();
    void CopyFrom(const Light& other);

    // Editing (LightEditing.cpp). The quad deformation maps the position and
    // the spot's tip, as they were when the deformation began, from rect
    // through the quad's patch.
    void DeformByQuad(const TOQuad& quad, const RectF& rect);
    // The outline, the inner marks and the centre mark into mMarksMesh.
    void BuildEditorMarks(bool selected);
    // Copies the texture from sourceFolder into targetFolder under a free
    // name and takes the copy; false when nothing was copied.
    bool CopyTextureToFolder(WStringArray& copiedNames, const std::u16string& targetFolder,
                             const std::u16string& sourceFolder);
    // The texture's file name renamed by the lists, under folder.
    void RemapTextureName(const StringArray& oldNames, const StringArray& newNames, const std::string& folder);
    // Sounds of the named set with the light as their owner; null when the
    // set is missing or the sound front refuses. A pitch of 0 or less leaves
    // the pitch to the set.
    Sound* PlaySound(const std::string& setName, float pitch);
    Sound* PlaySoundPreview(const std::string& setName);
    Sound* PlaySoundLoop(const std::string& setName);

    // The Light record (LightRecord.cpp).
    void Save(File& file) const;
    bool Load(File& file, bool defaultDiscovery);

    // Ray casting (LightRays.cpp).
    void PrepareRays();
    // Casts through the grid with the scene's ray cell tables of 1024 and 256
    // directions; only a changed ray light with prepared rays casts.
    void CastRays(WorldGrid* grid, const RayGridTable* table1024, const RayGridTable* table256);
    void BuildRayMesh();
    void BuildRayDebugMesh();

    int32_t mID = -1;
    ObjectSerial mSerial;  // what script handles check the id against
    std::string mName;
    ColorRGBA mColor{255, 255, 255, 255};
    ColorRGBAF mColorF{1.0f, 1.0f, 1.0f, 1.0f};
    float mFlashIntensity = 1.0f;
    uint8_t mLightGlow = 0;
    VectorF mPosition;
    float mRadius = 7.0f;
    float mRadiusSq = 49.0f;
    bool mSwitchedOn = true;
    bool mStartsSwitchedOff = false;
    RandomGenerator mRandom;
    Texture* mTexture = nullptr;
    std::string mTextureFN;
    Mesh mQuadMesh;
    Mesh mMarksMesh;
    bool mToDelete = false;
    bool mIncludeInScene = false;
    bool mHidden = false;  // set while the MO it hangs on is hidden
    RectF mBounds;
    bool mInChangedList = false;
    bool mDoBlink = false;
    ColorRGBA mBlinkColor1{128, 128, 128, 255};
    ColorRGBA mBlinkColor2{255, 255, 255, 255};
    ColorRGBAF mBlinkFrom{0.5f, 0.5f, 0.5f, 0.5f};
    ColorRGBAF mBlinkTo{1.0f, 1.0f, 1.0f, 1.0f};
    VectorF mBlinkTime{0.2f, 0.5f};
    Timer mBlinkTimer{.mTimeLimit = 0.5f, .mHasLimit = true};
    bool mSpotLight = false;
    float mSpotLightAngle = 0.0f;
    float mSpotLightConeAngle = 1.0471976f;
    bool mRayLight = false;
    float mRayLightTOFalloff = 3.0f;

    BasicArray<LightRay> mRays;
    int32_t mRaysCount = 0;
    float mRaysRadius = 0.0f;
    float mRaysTOFalloff = 0.0f;
    bool mChanged = true;
    bool mMeshChanged = true;
    float mLastFadeAlpha = 1.0f;
    int32_t mCellsSearched = 0;
    float mCellSize = 0.25f;
    float mCellsPerUnit = 4.0f;
    float mUVScale = 1.1f;
    int32_t mRaySelected = 0;
    Mesh mRayDebugMesh;
    Mesh mRayMesh;
    Mesh mRayGlowMesh;

    bool mDiscovery = false;
    int32_t mDiscoverForNumOfFrames = -1;
    Scene* mScene = nullptr;
    MO* mLinkedMO = nullptr;
    VectorF mLinkLocalPoint;
    float mLinkLocalAngle = 0.0f;
    bool mFollowMOPosition = true;
    bool mFollowMORotation = false;
    Assembly* mLinkedAssembly = nullptr;
    bool mFlashOn = false;
    Timer mFlashTimer;
    float mFlashFadeIn = 0.0f;
    float mFlashHold = 0.0f;
    float mFlashFadeOut = 0.0f;
    bool mDeleteAfterFlash = false;
    SoundSetMan mSoundSets;
    BasicArray<Sound*> mPlayingSounds;
    bool mSelected = false;
    bool mBlueprintEditorLight = false;
    int32_t mSceneID = -1;
    VectorF mDeformStartPosition;
    float mDeformStartAngle = 0.0f;

private:
    // The rays a spot light casts (one before the cone) or meshes: [start, end) wrapping.
    void GetSpotRange(bool forCast, int32_t& start, int32_t& end) const;
    // Draws the next blink target colour and period, restarting the blink timer.
    void DrawBlinkPeriod();
    void QueueForDeletion();
};

}  // namespace SLV
