// The renderer's drawing operations as recorded commands. The buffer is not
// in instant mode, so nothing here needs GL.
#include <cmath>
#include <vector>

#include "MeshFixtures.h"
#include "particles/PS.h"
#include "render/Renderer.h"
#include "render/Texture.h"
#include "render/draw/WorldDraw.h"
#include "render/gl/GLMesh.h"
#include "world/LayerList.h"
#include "world/SceneCore.h"
#include "world/SceneLists.h"

namespace SLV::test {

namespace {

using Type = RenderCommandType;

// Fixture that lets each test draw through the renderer and then read the command buffer back as a
// list. The tests compare command types in order, payload fields, and the copy of the mesh data
// kept in GLMesh::mRecorded. Reading does not consume commands, so a test calls Com().Empty()
// wherever its next expectation should count from zero.
class RendererDrawTest : public MeshTest
{
protected:
    void SetUp() override
    {
        MeshTest::SetUp();
        mRenderer = std::make_unique<Renderer>();
        mDraw = std::make_unique<WorldDraw>(*mRenderer);
        mRenderer->mCurrentCom->mInstant = 0;
        mRenderer->SetViewRect(RectF(0, 0, 100, 100));
        // Drops whatever the setup itself recorded, so a test that compares the whole list sees
        // only its own commands.
        Com().Empty();
    }
    void TearDown() override
    {
        // mDraw was built from a reference to *mRenderer, so it goes first. The renderer in turn
        // goes before the base fixture takes down what it set up.
        mDraw.reset();
        mRenderer.reset();
        MeshTest::TearDown();
    }

    GLRenderCom& Com() { return *mRenderer->mCurrentCom; }
    // Flattens the buffer to its command types in recorded order, so one comparison checks the
    // order as well as the number of commands.
    std::vector<Type> Types()
    {
        std::vector<Type> types;
        for (const RecordedCommand& c : ReadCommands(Com()))
            types.push_back(c.mType);
        return types;
    }
    // Keeps the payloads of DrawMeshRange commands only, in recorded order. The type test comes
    // first because a payload must be read as the struct that belongs to its command.
    std::vector<DrawMeshRangePayload> RangeDraws()
    {
        std::vector<DrawMeshRangePayload> draws;
        for (const RecordedCommand& c : ReadCommands(Com()))
            if (c.mType == Type::DrawMeshRange)
                draws.push_back(c.Payload<DrawMeshRangePayload>());
        return draws;
    }

    // One quad per range, range i at x = 200 i, two triangles each.
    void MakeStrip(Mesh& mesh, int ranges)
    {
        mesh.BeginQuads(nullptr, ranges);
        for (int i = 0; i < ranges; ++i)
        {
            mesh.AddQuad(RectF(200.0f * float(i), 0, 200.0f * float(i) + 10, 10), ColorRGBA(1, 2, 3, 255));
            // The range names its triangles, not its indices: first triangle 2 * i, then a count
            // of 2. For i = 2 that is triangle 4, which a draw command reports as first index 12
            // and count 6.
            mesh.mRanges.Add({RectF(200.0f * float(i), 0, 200.0f * float(i) + 10, 10), 2 * i, 2, 0});
        }
        // The bounds of the whole mesh are taken while each range still lies in the strip. A test
        // that later moves a range's bounds leaves these as they are.
        mesh.ComputeBounds();
    }

    std::unique_ptr<Renderer> mRenderer;

    // Declared after mRenderer, so that implicit destruction, which runs in reverse order, would
    // also drop it before the renderer it refers to.
    std::unique_ptr<WorldDraw> mDraw;
};

// Culling works on two levels: the mesh bounds decide whether anything is drawn, then each range
// is tested and neighbouring visible ranges join into one run.
TEST_F(RendererDrawTest, CulledDrawBindsOnceAndDrawsOnlyTheVisibleRuns)
{
    struct Case
    {
        std::vector<bool> mVisible;
        std::vector<std::pair<int, int>> mRuns;   // first index, index count
    };
    // A run starts at 6 times its first range and holds 6 indices per range. With ranges 0, 1 and
    // 3 visible, the first two give {0, 12} and the last gives {18, 6}.
    const Case cases[] = {
        {{false, true, false}, {{6, 6}}},
        {{true, false, true}, {{0, 6}, {12, 6}}},
        {{true, true, false, true}, {{0, 12}, {18, 6}}},   // adjacent visible ranges merge
        {{true, true, true}, {{0, 18}}},
        {{false, false, false}, {}},
    };
    for (const Case& c : cases)
    {
        Mesh mesh;
        MakeStrip(mesh, int(c.mVisible.size()));
        // Ranges to hide are moved out of the view; the mesh as a whole stays in it.
        for (size_t i = 0; i < c.mVisible.size(); ++i)
            if (!c.mVisible[i])
                mesh.mRanges.data[i].mBounds.Move({0, 5000});
        // The view is wide enough for the longest strip, whose fourth quad ends at x = 610, so
        // only the ranges moved to y = 5000 fall outside it.
        mRenderer->SetView(RectF(0, 0, 1000, 20), 0, RectF(0, 0, 1000, 20));
        Com().Empty();
        // True is expected even in the case where all ranges are hidden, because the mesh as a
        // whole passes the test. The result therefore does not tell whether a draw was recorded.
        EXPECT_TRUE(mRenderer->DrawMesh(&mesh));
        const std::vector<DrawMeshRangePayload> draws = RangeDraws();
        ASSERT_EQ(draws.size(), c.mRuns.size());
        for (size_t i = 0; i < draws.size(); ++i)
        {
            EXPECT_EQ(draws[i].mFirstIndex, c.mRuns[i].first);
            EXPECT_EQ(draws[i].mIndexCount, c.mRuns[i].second);
            EXPECT_EQ(draws[i].mPrimitive, PrimitiveTriangles);
            EXPECT_EQ(draws[i].mMesh, mesh.mGLMeshHandle->mMesh);
        }
        // The bind depends on there being a run at all, not on how many there are: two runs share
        // one bind, and no runs means no bind either.
        EXPECT_EQ(CountCommands(Com(), Type::BindMesh), c.mRuns.empty() ? 0 : 1);
        EXPECT_EQ(CountCommands(Com(), Type::DrawMesh), 0);
    }
}

// A mesh without several ranges to cull is recorded as one DrawMesh, not as a DrawMeshRange. The
// first draw also makes the GPU record, copies the four vertices and clears mVerticesChanged.
TEST_F(RendererDrawTest, SingleRangeMeshesDrawWhole)
{
    Mesh mesh;
    mesh.SetColorQuad(RectF(10, 10, 20, 20), ColorRGBA(1, 2, 3, 4));
    ASSERT_TRUE(mRenderer->DrawMesh(&mesh));
    EXPECT_EQ(Types(), (std::vector<Type>{Type::BindMesh, Type::DrawMesh}));
    GLMesh* glMesh = mesh.mGLMeshHandle->mMesh;
    EXPECT_EQ(glMesh->mRecorded.mPositions2D.count, 4);
    EXPECT_FALSE(mesh.mVerticesChanged);
    EXPECT_EQ(mRenderer->Records().mTouchedMeshes.count, 1);

    // The short forms: a colour command only when asked for, blend modes as given.
    struct Case
    {
        int mForm;
        std::vector<Type> mTypes;
    };
    // Forms 1 and 2 differ only in the byte passed: 100 needs a colour command, 255 does not.
    // Forms 4 and 5 pass red too, yet they expect a blend command and no colour command.
    const Case cases[] = {
        {0, {Type::BindMesh, Type::DrawMesh}},
        {1, {Type::BindMesh, Type::SetVertexColor, Type::DrawMesh}},
        {2, {Type::BindMesh, Type::DrawMesh}},
        {3, {Type::BindMesh, Type::SetVertexColor, Type::DrawMesh}},
        {4, {Type::BindMesh, Type::SetBlendMode, Type::DrawMesh}},
        {5, {Type::BindMesh, Type::SetBlendMode, Type::DrawMesh}},
    };
    for (const Case& c : cases)
    {
        Com().Empty();
        const ColorRGBA red(255, 0, 0, 255);
        switch (c.mForm)
        {
        case 0: mRenderer->DrawMesh(&mesh); break;
        case 1: mRenderer->DrawMesh(&mesh, uint8_t(100)); break;
        case 2: mRenderer->DrawMesh(&mesh, uint8_t(255)); break;
        case 3: mRenderer->DrawMesh(&mesh, red); break;
        case 4: mRenderer->DrawMesh(&mesh, false, red, false, true, -1); break;   // additive fallback
        case 5: mRenderer->DrawMesh(&mesh, false, red, false, true, 3); break;
        }
        EXPECT_EQ(Types(), c.mTypes) << c.mForm;
    }
    // Still one hand-over entry for the frame.
    EXPECT_EQ(mRenderer->Records().mTouchedMeshes.count, 1);
}

// Each refusal must return false and leave the buffer alone. The cases are a mesh outside the 100
// by 100 view, one without triangles, a null pointer and a tint with zero alpha.
TEST_F(RendererDrawTest, NothingIsRecordedForMeshesThatCannotBeSeen)
{
    Mesh outside;
    outside.SetColorQuad(RectF(500, 500, 510, 510), ColorRGBA(1, 2, 3, 4));
    EXPECT_FALSE(mRenderer->DrawMesh(&outside));
    Mesh lines;
    lines.ResetLines();
    lines.AddLine({1, 1}, {2, 2}, ColorRGBA(1, 2, 3, 4));
    EXPECT_FALSE(mRenderer->DrawMesh(&lines));   // no triangles
    EXPECT_FALSE(mRenderer->DrawMesh(nullptr));

    Mesh seen;
    seen.SetColorQuad(RectF(10, 10, 20, 20), ColorRGBA(1, 2, 3, 4));
    Com().SetTintEnabled(true);
    Com().SetTintColor(ColorRGBA(255, 255, 255, 0));
    // Changing the tint records commands of its own, so they are cleared before the count of zero
    // is checked.
    Com().Empty();
    EXPECT_FALSE(mRenderer->DrawMesh(&seen));
    EXPECT_EQ(Com().mCommandCount, 0);
    // The refusal comes before any GPU record is made, so an invisible mesh costs no handle.
    EXPECT_EQ(seen.mGLMeshHandle, nullptr);
}

TEST_F(RendererDrawTest, LineMeshesDrawTheirPositions)
{
    Mesh lines;
    lines.ResetLines();
    lines.AddLine({1, 1}, {2, 2}, ColorRGBA(1, 2, 3, 4));
    lines.AddLine({3, 1}, {4, 2}, ColorRGBA(1, 2, 3, 4));
    lines.ComputeBounds();
    ASSERT_TRUE(mRenderer->DrawMeshVBO(&lines));
    ASSERT_EQ(Types(), (std::vector<Type>{Type::BindMesh, Type::DrawArraysWireframe}));
    // Command 0 is the bind, so the draw is at index 1. Its count is in vertices: two lines with
    // two ends each give 4.
    const auto draw = ReadCommands(Com())[1].Payload<DrawArraysWireframePayload>();
    EXPECT_EQ(draw.mPrimitive, PrimitiveLines);
    EXPECT_EQ(draw.mCount, 4);
    EXPECT_EQ(draw.mOne, 1);
    const GLMeshState& state = lines.mGLMeshHandle->mMesh->mRecorded;
    EXPECT_EQ(state.mColors.count, 4);
    EXPECT_EQ(state.mTriangles.count, 0);

    Com().Empty();
    ASSERT_TRUE(mRenderer->DrawMeshVBOTinted(&lines, ColorRGBA(9, 9, 9, 9)));
    // The tint is switched on before the bind and off again after the draw, so it cannot leak into
    // whatever is drawn next.
    EXPECT_EQ(Types(), (std::vector<Type>{Type::SetTintEnabled, Type::SetTintColor, Type::BindMesh,
                                          Type::DrawArraysWireframe, Type::SetTintEnabled}));
    EXPECT_EQ(Com().mTintEnabled, 0);

    // More colours than positions cannot be drawn as lines.
    lines.mColors.Add(ColorRGBA(1, 1, 1, 1));
    // Without this flag the draw would go on using the earlier copy and would not look at the
    // fifth colour, which has no position to go with it.
    lines.mVerticesChanged = true;
    Com().Empty();
    EXPECT_FALSE(mRenderer->DrawMeshVBO(&lines));
    EXPECT_EQ(Com().mCommandCount, 0);
}

// Short arrays are filled up to the four vertices, missing colours with mesh.mColor. A triangle
// with an index out of range becomes all zeros, so it covers no area, while the triangle before it
// is kept unchanged.
TEST_F(RendererDrawTest, TheGPUCopyNeverReadsPastTheMeshArrays)
{
    Mesh mesh;
    mesh.SetColorQuad(RectF(10, 10, 20, 20), ColorRGBA(1, 2, 3, 4));
    mesh.mColors.count = 2;                 // short colours
    mesh.mUVs.count = 3;                    // short UVs
    mesh.mTriangles.data[1] = {2, 3, 9};    // an index past the vertices
    mesh.mColor = ColorRGBA(7, 7, 7, 7);
    ASSERT_TRUE(mRenderer->DrawMesh(&mesh));
    // A reference into the mesh's GPU record, not a snapshot, so the checks further down see what
    // later draws copy.
    const GLMeshState& state = mesh.mGLMeshHandle->mMesh->mRecorded;
    ASSERT_EQ(state.mColors.count, 4);
    EXPECT_EQ(state.mColors.data[3], ColorRGBA(7, 7, 7, 7));
    EXPECT_EQ(state.mUVs.count, 4);
    EXPECT_EQ(state.mTriangles.data[0].mC, 2);
    EXPECT_EQ(state.mTriangles.data[1].mC, 0);
    EXPECT_EQ(state.mTriangles.data[1].mA, 0);

    // Only what changed is copied again.
    mesh.mVertices.data[0] = {11, 11};
    Com().Empty();
    mRenderer->DrawMesh(&mesh);
    // The vertex was edited but mVerticesChanged was not set, so the copy still holds the old
    // corner. Code that writes to the arrays directly must set the flag itself.
    EXPECT_EQ(state.mPositions2D.data[0], VectorF(10, 10));
    mesh.mVerticesChanged = true;
    mRenderer->DrawMesh(&mesh);
    EXPECT_EQ(state.mPositions2D.data[0], VectorF(11, 11));
}

// One collect and delete pair stands for one frame end. The record outlives the first pair and
// goes with the second. Draw payloads hold plain GLMesh pointers, so a record must outlast the
// commands that name it.
TEST_F(RendererDrawTest, FreedMeshesLoseTheirGPURecordsTwoFrameEndsLater)
{
    auto mesh = std::make_unique<Mesh>();
    mesh->SetColorQuad(RectF(10, 10, 20, 20), ColorRGBA(1, 2, 3, 4));
    mRenderer->DrawMesh(mesh.get());
    ASSERT_EQ(mRenderer->Records().mGLMeshes.count, 1);
    mesh.reset();
    mRenderer->Records().CollectReleased();
    mRenderer->Records().DeleteCollected();
    EXPECT_EQ(mRenderer->Records().mGLMeshes.count, 1);
    mRenderer->Records().CollectReleased();
    mRenderer->Records().DeleteCollected();
    EXPECT_EQ(mRenderer->Records().mGLMeshes.count, 0);
    EXPECT_EQ(mRenderer->Records().mMeshHandles.count, 0);
}

TEST_F(RendererDrawTest, ProgramRendersAndViews)
{
    RenderTexture* target = mRenderer->Records().CreateRenderTexture({16, 16}, 3, false);
    Mesh mesh;
    mesh.SetColorQuad(RectF(500, 500, 510, 510), ColorRGBA(1, 2, 3, 4));   // not culled here
    Com().Empty();
    ASSERT_TRUE(mRenderer->DrawMeshScreenshotRender(target, &mesh));
    ASSERT_EQ(Types(), (std::vector<Type>{Type::BindMeshWithProgram, Type::DrawMesh}));
    EXPECT_EQ(ReadCommands(Com())[0].Payload<BindMeshWithProgramPayload>().mProgram, 11);
    EXPECT_FALSE(mRenderer->DrawMeshLightMapRender(nullptr, &mesh));

    // A render texture that is not the renderer's is left alone.
    RenderTexture stranger;
    Com().Empty();
    mRenderer->Records().DeleteRenderTexture(&stranger);
    mRenderer->Records().DeleteRenderTexture(nullptr);
    EXPECT_EQ(Com().mCommandCount, 0);
    mRenderer->ScissorOff();
    EXPECT_EQ(Types(), (std::vector<Type>{Type::SetScissor}));

    // The view of the scene's current layer (index 0 or negative).
    SceneCore scene;
    Layer* back = scene.mLists->mLayers.mLayers.AddNew();  // layer -1 at position 0
    scene.mLists->mLayers.mLayers.AddNew();                // layer 0
    // A layer's position in the list is its index minus mLowest: -1 goes to position 0 and 0 to
    // position 1.
    scene.mLists->mLayers.mLowest = -1;
    back->mViewRect = RectF(1, 2, 3, 4);
    back->mViewAngle = 0.5f;
    back->mCullRect = RectF(5, 6, 7, 8);
    scene.mLists->mLayers.mCurrent = -1;
    mDraw->Layers().SetViewFromLayer(scene);
    EXPECT_EQ(mRenderer->mCullRect, RectF(5, 6, 7, 8));
    EXPECT_FLOAT_EQ(mRenderer->mViewSin, std::sin(0.5f));
    scene.mLists->mLayers.mCurrent = -2;  // past the list: nothing
    scene.mLists->mLayers.mSecond = 0;
    mDraw->Layers().SetViewFromLayer(scene);
    scene.mLists->mLayers.mCurrent = 0;
    scene.mLists->mLayers.mSecond = -1;
    mDraw->Layers().SetViewFromLayer(scene);
    EXPECT_EQ(mRenderer->mCullRect, RectF(5, 6, 7, 8));
    // The cull rectangle ends at (7, 8), exactly where this one starts. The next one starts at x =
    // 7.5 and misses on x alone, as its y range overlaps.
    EXPECT_TRUE(mRenderer->IsVisible(RectF(7, 8, 9, 9)));   // touching counts
    EXPECT_FALSE(mRenderer->IsVisible(RectF(7.5f, 0, 9, 9)));
}

// The buffer is not emptied between the first updates, so the upload counts add up: 1 for the new
// texture, still 1 when nothing changed, 2 once mGPUStale is set.
TEST_F(RendererDrawTest, TexturesUploadWhenNewOrChanged)
{
    Texture* texture = MakeTexture({4, 4});
    ASSERT_TRUE(mRenderer->UpdateTexture(texture));
    ASSERT_NE(texture->mGLTexture, nullptr);
    EXPECT_EQ(texture->mGLTexture->mTexture, texture);
    EXPECT_EQ(CountCommands(Com(), Type::UploadTexture), 1);
    EXPECT_FALSE(texture->mGPUStale);   // the pixels went into the command
    mRenderer->UpdateTexture(texture);
    EXPECT_EQ(CountCommands(Com(), Type::UploadTexture), 1);
    texture->mGPUStale = 1;
    mRenderer->UpdateTexture(texture);
    EXPECT_EQ(CountCommands(Com(), Type::UploadTexture), 2);
    EXPECT_FALSE(mRenderer->UpdateTexture(nullptr));

    // Released GPU copies are deleted at once on request.
    GLTexture* record = texture->mGLTexture;
    // No GL call runs here to hand out names, so the test sets both by hand. The colour name and
    // the depth name each get their own delete command, with the depth one second.
    record->mName = 42;
    record->mDepthName = 43;
    mTextures->QueueGpuDeletion(record);
    // The queue has the record now and the deletion below removes it, so the texture must not keep
    // pointing at it.
    texture->mGLTexture = nullptr;
    Com().Empty();
    mRenderer->DeleteReleasedTexturesNow();
    ASSERT_EQ(Types(), (std::vector<Type>{Type::DeleteTexture, Type::DeleteTexture}));
    EXPECT_EQ(ReadCommands(Com())[1].Payload<DeleteTexturePayload>().mName, 43u);
    EXPECT_EQ(mRenderer->Records().mGLTextures.count, 0);
}

TEST_F(RendererDrawTest, ParticleQuadsGoStraightIntoTheGPUMesh)
{
    PS ps;
    Texture* texture = MakeTexture({8, 8});
    // A particle system gives back the textures it holds: each one takes its reference.
    ps.mParticleTexture = mTextures->AddRef(texture, nullptr);
    ps.mParticleMesh.SetTexture(texture);
    ps.AddParticle({10, 10}, 2, ColorRGBA(255, 255, 255, 200));
    ps.AddParticle({20, 10}, 2, ColorRGBA(255, 255, 255, 200));
    ps.AddParticle({30, 10}, 4, ColorRGBA(255, 255, 255, 200));

    ASSERT_TRUE(mDraw->PSs().DrawPSParticles(&ps, true, true, 0.5f));
    EXPECT_EQ(Types(), (std::vector<Type>{Type::BindMesh, Type::SetBlendMode, Type::DrawMeshRange,
                                          Type::DrawMeshRange}));
    const std::vector<DrawMeshRangePayload> draws = RangeDraws();
    // Three particles make 12 vertices and 18 indices. The same range is recorded twice, filled
    // first and then as wireframe.
    EXPECT_EQ(draws[0].mVertexCount, 12);
    EXPECT_EQ(draws[0].mIndexCount, 18);
    EXPECT_EQ(draws[0].mWireframe, 0);
    EXPECT_EQ(draws[1].mWireframe, 1);
    const GLMeshState& state = ps.mParticleMesh.mGLMeshHandle->mMesh->mRecorded;
    // The index pattern and the position storage are sized for the system's full capacity, while
    // the position count covers only the live particles.
    EXPECT_EQ(state.mQuadPatternCount, ps.GetCapacity());
    EXPECT_EQ(state.mPositions2D.count, 12);
    EXPECT_GE(state.mPositions2D.capacity, 4 * ps.GetCapacity());
    // The newest particle leads the live list; a still particle's square has the half-diagonal of its size.
    EXPECT_NEAR(state.mPositions2D.data[0].mX, 30 - 2 * std::sqrt(2.0f), 1e-4f);
    // Size 4 has a half-diagonal of 2 * sqrt(2), about 2.83, so the first corner is near (27.17,
    // 7.17). Entry 8 begins the third quad, the oldest particle: 10 - sqrt(2), about 8.59.
    EXPECT_NEAR(state.mPositions2D.data[0].mY, 10 - 2 * std::sqrt(2.0f), 1e-4f);
    EXPECT_NEAR(state.mPositions2D.data[8].mX, 10 - std::sqrt(2.0f), 1e-4f);
    // The particle's alpha of 200 is scaled by the 0.5 passed to the draw.
    EXPECT_EQ(state.mColors.data[0].mAlpha, 100);
    EXPECT_EQ(state.mTexture, texture->mGLTexture);

    // A laser builds its own triangles; its glow culls by the bounds.
    ps.SetIsLaser(true);
    Com().Empty();
    ASSERT_TRUE(mDraw->PSs().DrawPSParticles(&ps, false, false, 1));
    EXPECT_EQ(Types(), (std::vector<Type>{Type::BindMesh, Type::DrawMesh}));
    EXPECT_EQ(state.mTriangles.count, 6);
    ps.mGlowTexture = mTextures->AddRef(texture, nullptr);
    // A particle this far out stretches the bounds, but they still reach the view at the origin,
    // so the glow is drawn. Only the view moved to negative coordinates misses them.
    ps.AddParticle({5000, 5000}, 1, ColorRGBA(1, 1, 1, 1));
    Com().Empty();
    EXPECT_TRUE(mDraw->PSs().DrawPSGlow(&ps, false, false, 1));
    mRenderer->SetViewRect(RectF(-500, -500, -400, -400));
    EXPECT_FALSE(mDraw->PSs().DrawPSGlow(&ps, false, false, 1));

    EXPECT_FALSE(mDraw->PSs().DrawPSTrails(&ps, false, false, 1));
    // This system has a particle texture but no particles, and it must be refused rather than
    // recorded as an empty draw.
    PS empty;
    empty.mParticleTexture = mTextures->AddRef(texture, nullptr);
    EXPECT_FALSE(mDraw->PSs().DrawPSParticles(&empty, false, false, 1));
}

}  // namespace

}  // namespace SLV::test
