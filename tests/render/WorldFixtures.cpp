/*
 * Builds a small layered world in code and takes it apart again. Build must come before lights or
 * particle systems are added, since both take references to the white texture it creates. The
 * layers get raw pointers to terrain objects and particle systems, while the fixture's own vectors
 * keep those alive.
 */
#include "WorldFixtures.h"

#include <cstring>

#include "render/Texture.h"
#include "render/TextureMan.h"
#include "world/SceneCameras.h"
#include "world/SceneNames.h"
#include "world/SceneWorldCalls.h"

namespace SLV::test {

WorldFixture::~WorldFixture()
{
    mPSs.clear();
    mTOs.clear();
    mScene.reset();
    // The movable object outlives the scene here, so its scene pointer is cleared before its own
    // destruction.
    if (mMO)
        mMO->mScene = nullptr;
    mMO.reset();
    // Both pointers are still null if only MakeScene ran.
    if (mTextures && mWhite)
        mTextures->ReleaseTexture(mWhite);
}

void WorldFixture::MakeScene()
{
    mScene = std::make_unique<DrawnScene>();
}

void WorldFixture::Build(TextureMan& textures, const std::vector<int32_t>& types)
{
    mTextures = &textures;
    mWhite = textures.CreateTexture(VectorI(16, 16), false, true, 0);
    for (int32_t i = 0; i < mWhite->mRGBAPixels.count; ++i)
        std::memset(&mWhite->mRGBAPixels.data[i], 255, 4);
    MakeScene();
    const FrameScene& s = Frame();
    s.mCameras.mGameCamera.mZoom = 1.0f;
    s.mCameras.mEditCamera.mZoom = 1.0f;
    const RectF view(0.0f, 0.0f, WorldViewSize, WorldViewSize);
    const int32_t count = int32_t(types.size());
    // Three types give layers -2 to 0; an empty list gives 1 to 0, so neither loop runs.
    s.mLists.mLayers.mLowest = 1 - count;
    s.mLists.mLayers.mHighest = 0;
    for (int32_t index = 1 - count; index <= 0; ++index)
    {
        Layer* layer = s.mLists.mLayers.mLayers.AddNew();
        layer->mIndex = index;
        // Index -2 reads types[2] and index 0 reads types[0].
        layer->mLightingType = types[size_t(-index)];
        layer->mViewRect = view;
        layer->mCullRect = view;
    }
    // Ascending order matters to TOAt: with three layers, index -2 maps to mTOs[0].
    for (int32_t index = 1 - count; index <= 0; ++index)
    {
        auto to = std::make_unique<TO>();
        to->mLayer = index;
        to->mMainMesh.SetQuad(mWhite, view, ColorRGBA(255, 255, 255, 255), false, false);
        s.mLists.mLayers.AddTO(to.get());
        mTOs.push_back(std::move(to));
    }
}

Light* WorldFixture::AddLight(const VectorF& position, float radius)
{
    Light* light = ListsOf(Core()).mLights.AddLight(true);
    light->mPosition = position;
    light->mRadius = radius;
    light->mTexture = mTextures->AddRef(mWhite, nullptr);
    PutInScene(*light, NamesOf(Core()));
    ListsOf(Core()).mLayers.AddLight(light);
    return light;
}

MO* WorldFixture::AddMO()
{
    // A second call destroys the earlier object, leaving pointers returned before dangling.
    mMO = std::make_unique<MO>();
    mMO->mScene = NamesOf(Core()).mScene;
    mMO->mLinks = ListsOf(Core()).mMOs.mLinks;
    return mMO.get();
}

PS* WorldFixture::AddPS(const VectorF& position, int32_t layer)
{
    auto ps = std::make_unique<PS>();
    ps->mLinks = ListsOf(Core()).mPSs.mLinks;
    ps->mLayer = layer;
    ps->mParticleTexture = mTextures->AddRef(mWhite, nullptr);
    ps->AddParticle(position, 2.0f, ColorRGBA(255, 255, 255, 255));
    ps->ComputeBounds();
    // Taken before the move below empties ps.
    PS* raw = ps.get();
    ListsOf(Core()).mLayers.AddPS(raw);
    mPSs.push_back(std::move(ps));
    return raw;
}

}  // namespace SLV::test
