// A particle system, as far as the renderer draws it so far: its three
// textures and meshes, its particle counts and cached bounds, its fade, its
// child systems, and a plain particle store (centre, size, colour per slot)
// from which the vertex builders write one quad per particle.
#pragma once

#include <cstdint>

#include "audio/SoundSet.h"
#include "foundation/BasicArray.h"
#include "foundation/Color.h"
#include "foundation/RandomGenerator.h"
#include "foundation/Rect.h"
#include "foundation/Vector.h"
#include "render/Mesh.h"

namespace SLV {

class File;
class MO;
class PSList;
class Sound;
class Texture;
struct GLMeshState;

class PS
{
public:
    PS();
    ~PS();
    PS(const PS&) = delete;
    PS& operator=(const PS&) = delete;

    // Member of the tree by index: 0 the root, then the children depth-first; null out of range.
    static PS* GetPSInTree(PS* root, int index);
    // Alpha factor 0..1 of a fading tree (1 when not fading).
    static float GetFadeFactor(PS* ps);
    static void ComputeBounds(PS* ps);

    // One quad (four vertices) per drawn particle into the renderer's arrays,
    // each sized to 4 x (live + sleeping); sinCos is the view rotation's sine
    // and cosine. False with quads 0 without a texture or particles.
    static bool BuildParticleQuads(PS* ps, VectorF* positions, ColorRGBA* colors, VectorF* uvs, int32_t, int32_t,
                                   int32_t, int32_t& quads, const float* sinCos, float alpha);
    static bool BuildGlowQuads(PS* ps, VectorF* positions, ColorRGBA* colors, VectorF* uvs, int32_t, int32_t,
                               int32_t, int32_t& quads, const float* sinCos, float alpha);
    // Indexed forms that fill a whole GPU mesh state; false when nothing is drawn.
    static bool BuildTrailMesh(PS* ps, GLMeshState& state, BasicArray<ColorRGBA>& colors, BasicArray<VectorF>& uvs,
                               BasicArray<MeshTriangle>& triangles, float alpha);
    static bool BuildParticleMeshIndexed(PS* ps, GLMeshState& state, BasicArray<ColorRGBA>& colors,
                                         BasicArray<VectorF>& uvs, BasicArray<MeshTriangle>& triangles,
                                         float alpha);
    static bool BuildGlowMeshIndexed(PS* ps, GLMeshState& state, BasicArray<ColorRGBA>& colors,
                                     BasicArray<VectorF>& uvs, BasicArray<MeshTriangle>& triangles, float alpha);

    // The record of this PS and its child PSs (least form: version, layer,
    // name and the children); Load reads what Save wrote.
    void Save(File& file);
    void Load(File& file, bool propsOnly, bool createChildren);
    // Trimmed and cut to 32 characters.
    void SetName(const std::string& name);
    // dt, 1/dt and dt*dt/2 into the PS and its children.
    void SetTimeStep(float dt);
    // The scene's gravity times the PS's ratio, into the PS and its children.
    void SetSceneGravity(VectorF gravity);
    // Loads the sounds of every sound set of the PS and its children.
    void LoadSoundSets();

    // Appends one live particle to the store.
    void AddParticle(const VectorF& position, float size, const ColorRGBA& color);

    Texture* mParticleTexture = nullptr;
    Texture* mTrailTexture = nullptr;
    Texture* mGlowTexture = nullptr;
    Mesh mParticleMesh;
    Mesh mTrailMesh;
    Mesh mGlowMesh;
    int32_t mLiveCount = 0;
    int32_t mSleepingCount = 0;
    int32_t mCapacity = 0;
    uint8_t mBuildsOwnIndices = 0;
    RectF mBounds;
    uint8_t mBoundsValid = 0;

    // Fade: frames at which fading out (first) or in (second) started, -1 when not.
    int32_t mFadeStartFrames[2] = {-1, -1};
    float mFadeSpeed = 0.02f;
    // The scene's frame count as last given to the tree's root.
    int32_t mSceneFrame = 0;

    // Clears the link to the MO; unless keepParticles, the unlinking rules of
    // the PS's flags apply (particles deleted, burn and melt effects fade out).
    void UnlinkMO(bool keepParticles);

    int32_t mLayer = 0;
    std::string mName;
    int32_t mID = -1;
    PSList* mPSList = nullptr;
    RandomGenerator mRandomGenerator;
    float mTimeStep = 0.0f;
    float mTimeStepInv = 0.0f;
    float mTimeStepSqHalf = 0.0f;
    VectorF mSceneGravity;
    float mSceneGravityRatio = 1.0f;
    bool mSceneGravityScaled = false;

    PS* mParent = nullptr;
    BasicArray<PS*> mChildren;   // owned

    // The MO the tree rides on and the local point there (kept on the root).
    MO* mMOLinked = nullptr;
    VectorF mMOLinkLocalPoint;
    bool mDeleteParticlesWhenUnlinked = false;
    bool mDeleteWhenEmpty = false;
    bool mEmitting = true;
    // Material effects spawned onto an MO.
    bool mAuriumEffect = false;
    bool mBurnEffect = false;
    bool mAshEffect = false;
    bool mMeltEffect = false;
    SoundSetMan mSoundSets;
    BasicArray<Sound*> mAttachedSounds;

    // Particle store, one entry per live or sleeping particle.
    BasicArray<VectorF> mPositions;
    BasicArray<float> mSizes;
    BasicArray<ColorRGBA> mColors;
    float mGlowScale = 2.0f;

private:
    // Quads of the given texture with sizes scaled by sizeScale; the store's
    // shortest column bounds what is written.
    int32_t WriteQuads(const Texture* texture, float sizeScale, VectorF* positions, ColorRGBA* colors, VectorF* uvs,
                       const float* sinCos, float alpha) const;
    bool FillIndexed(const Texture* texture, float sizeScale, GLMeshState& state, float alpha) const;
    int32_t GetDrawnCount() const;
};

}  // namespace SLV
