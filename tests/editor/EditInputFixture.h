// The SCENE edit input's test fixture: the shared scene in edit mode with a
// known view, small objects added per case and removed after it, and frames
// of editor input fed the way the game feeds them.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <unistd.h>

#include <stb_image_write.h>

#include "assembly/Activity.h"
#include "assembly/ActivityBlueprint.h"
#include "common/SharedOwners.h"
#include "editor/SceneEditInput.h"
#include "editor/SceneSelection.h"
#include "editor/SceneTransforms.h"
#include "foundation/Drives.h"
#include "foundation/SLVLogger.h"
#include "foundation/settings/SLVConfig.h"
#include "foundation/settings/UserConfig.h"
#include "game/EditedScene.h"
#include "persistence/SceneUndo.h"
#include "platform/win/WinApi.h"
#include "render/PictureMan.h"
#include "render/TextureMan.h"
#include "world/Light.h"
#include "world/SceneCameras.h"
#include "world/SceneEditMode.h"
#include "world/SceneEditorState.h"
#include "world/SceneLists.h"
#include "world/SceneNames.h"
#include "world/SceneRuntime.h"
#include "world/SceneTerrain.h"
#include "world/SceneWorldCalls.h"
#include "world/TO.h"

namespace SLV {
namespace edittest {

namespace fs = std::filesystem;

inline void Append(void* context, void* data, int size)
{
    static_cast<std::string*>(context)->append(static_cast<const char*>(data), size_t(size));
}

inline bool Near(const VectorF& a, const VectorF& b, float tolerance = 1e-3f)
{
    return std::fabs(a.mX - b.mX) <= tolerance && std::fabs(a.mY - b.mY) <= tolerance;
}

// The shared scene in SCENE edit mode; layer 0 views (-50, -50) to (50, 50)
// unturned in a window of 1000 x 1000 pixels, so a window fraction v is the
// world point 100 v - 50. Rocks are 2 x 2 opaque terrain objects.
class EditInputFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        mLogger = std::make_unique<SLVLogger>();
        mPictures = std::make_unique<PictureMan>();
        mTextures = std::make_unique<TextureMan>();
        mOptions = std::make_unique<SLVConfig>();
        gSLVOptions = mOptions.get();
        mUser = std::make_unique<UserConfig>();
        mUser->mRotateContentWithGravityPoint = false;
        mFolder = "editinput_" + std::to_string(getpid());
        mNative = win::NativePath(ResolvePath(u"DATA:Textures")) + "/" + mFolder;
        fs::create_directories(mNative);
        std::vector<uint8_t> pixels(90 * 90 * 4, 255);
        std::string png;
        stbi_write_png_to_func(Append, &png, 90, 90, 4, pixels.data(), 0);
        std::ofstream(mNative + "/rock.png", std::ios::binary) << png;

        mScene.emplace(EditedSceneOf(*NamesOf(test::SharedCore()).mScene));
        // Cases count and undo snapshots: each starts from an empty history,
        // not from what an earlier case left (an undo keeps a redo tail that
        // the next snapshot drops).
        mScene->undo.mUndo.Empty();
        const EditedScene& scene = *mScene;
        mTOsBefore = scene.terrain.mTOs.count;
        mLightsBefore = ListsOf(scene.core).mLights.GetCount();
        mEntriesBefore = RuntimeOf(scene.core).mActivity->mBlueprints.count;
        EditModeOf(scene.core).mEditMode = true;
        EditModeOf(scene.core).mEditWhat = 0;
        scene.editorState.mEditInput = EditInputState();
        scene.editorState.mEditInput.mWindowSize = VectorI(1000, 1000);
        scene.editorState.mSelection = SelectionInfo();
        Camera& camera = scene.cameras.mEditCamera;
        camera.mOrientationAngle = Angle();
        camera.mViewportSize = VectorF(1000, 1000);
        Layer* main = ListsOf(scene.core).mLayers.GetLayer(0);
        ASSERT_NE(main, nullptr);
        main->mViewRect = RectF(-50, -50, 50, 50);
        main->mViewPosition = VectorF();
        main->mViewAngle = 0.0f;
    }
    void TearDown() override
    {
        const EditedScene& scene = *mScene;
        scene.undo.SceneUndoAutoSaveEndSerie();
        DefaultMan<TO>& tos = scene.terrain.mTOs;
        while (tos.count > mTOsBefore)
        {
            ListsOf(scene.core).mLayers.RemoveTO(tos.data[tos.count - 1]);
            scene.terrain.DeleteTO(tos.count - 1);
        }
        while (ListsOf(scene.core).mLights.GetCount() > mLightsBefore)
            ListsOf(scene.core).mLights.DeleteAt(ListsOf(scene.core).mLights.GetCount() - 1);
        DefaultMan<ActivityBlueprint>& entries = RuntimeOf(scene.core).mActivity->mBlueprints;
        while (entries.count > mEntriesBefore)
            entries.Delete(entries.count - 1);
        EditModeOf(scene.core).mEditMode = false;
        mUser.reset();
        gSLVOptions = nullptr;
        mOptions.reset();
        mTextures.reset();
        mPictures.reset();
        mLogger.reset();
        std::error_code ec;
        fs::remove_all(mNative, ec);
    }

    static VectorF View(const VectorF& world) { return (world + VectorF(50, 50)) * 0.01f; }
    static VectorI Pixels(const VectorF& world)
    {
        const VectorF v = View(world) * 1000.0f;
        return VectorI(int32_t(std::lround(v.mX)), int32_t(std::lround(v.mY)));
    }

    TO* AddRock(const VectorF& centre, bool selected)
    {
        TO* to = mScene->terrain.AddTO();
        PutInScene(*to, NamesOf(mScene->core));
        to->mLayer = 0;
        to->mTextureFileName = win::Utf8ToUtf16(mFolder + "\\rock.png");
        EXPECT_TRUE(to->SetTexture(to->ResolveTexturePath(), true));
        to->Move(centre - to->GetCenter());
        to->mSelected = selected;
        ListsOf(mScene->core).mLayers.AddTO(to);
        return to;
    }
    Light* AddLight(const VectorF& position, float radius, bool selected)
    {
        Light* light = ListsOf(mScene->core).mLights.AddLight(true);
        light->mPosition = position;
        light->SetRadius(radius);
        light->mIncludeInScene = true;
        light->mSelected = selected;
        return light;
    }
    ActivityBlueprint* AddEntry(const VectorF& position, bool selected)
    {
        ActivityBlueprint* entry = RuntimeOf(mScene->core).mActivity->AddNewBlueprint();
        entry->mActivity = RuntimeOf(mScene->core).mActivity;
        entry->mPosition = position;
        entry->mSelected = selected;
        return entry;
    }

    // One frame of the editor as the game runs it: the input, then the
    // selection summary and the tool bar while no gesture runs.
    void Frame()
    {
        const EditedScene& scene = *mScene;
        EditInputState& in = scene.editorState.mEditInput;
        in.mPointerWorld = ListsOf(scene.core).mLayers.ApplyLayerTransform(in.mPointerView, 0);
        in.mNoToolKey = !in.mKeyA && !in.mKeyS && !in.mKeyD;
        SceneEditInput(scene).HandleSceneEditInput();
        if (in.mSubMode == 0)
        {
            SceneSelection::Of(scene).UpdateSelectionBounds(in.mPointerView);
            SceneTransforms::Of(scene).PlaceTransformToolBar();
        }
        // The one-frame flags go; the kept ones and the held keys stay.
        const EditInputState kept = in;
        in = EditInputState();
        in.mSubMode = kept.mSubMode;
        in.mFrameEdit = kept.mFrameEdit;
        in.mFrameChanged = kept.mFrameChanged;
        in.mWindowSize = kept.mWindowSize;
        in.mPointerView = kept.mPointerView;
        in.mLeftPressPos = kept.mLeftPressPos;
        in.mLeftDown = kept.mLeftDown;
        in.mKeyA = kept.mKeyA;
        in.mKeyS = kept.mKeyS;
        in.mKeyD = kept.mKeyD;
        in.mMoveKey = kept.mMoveKey;
        in.mShift = kept.mShift;
        in.mScaleShift = kept.mScaleShift;
        in.mPanning = kept.mPanning;
    }
    // A still frame with the pointer at a world point (the summary is fresh).
    void Hover(const VectorF& world)
    {
        mScene->editorState.mEditInput.mPointerView = View(world);
        mScene->editorState.mEditInput.mPointerPixels = Pixels(world);
        Frame();
    }
    // A left press at a world point, a drag through the points one frame
    // each, and the release, with the flags the key handler derives.
    void Drag(const VectorF& from, const std::vector<VectorF>& path)
    {
        EditInputState& in = mScene->editorState.mEditInput;
        in.mPointerView = View(from);
        in.mLeftPressPos = Pixels(from);
        in.mLeftPressed = in.mLeftDown = true;
        Frame();
        VectorF last = from;
        for (size_t k = 0; k < path.size(); ++k)
        {
            in.mLeftDown = in.mLeftDragging = true;
            in.mLeftDragStarted = k == 0;
            in.mPointerView = View(path[k]);
            in.mPointerViewDelta = View(path[k]) - View(last);
            in.mPointerMoved = true;
            in.mRectDrag = in.mSubMode == 0;
            in.mDragRect = RectI(Pixels(from), Pixels(path[k]));
            Frame();
            last = path[k];
        }
        in.mLeftDown = false;
        in.mLeftReleased = true;
        in.mMoveUp = in.mSubMode == 1;
        in.mRotateUp = in.mSubMode == 2;
        in.mScaleUp = in.mSubMode == 3;
        in.mPointerView = View(last);
        Frame();
    }
    void Click(const VectorF& world)
    {
        EditInputState& in = mScene->editorState.mEditInput;
        in.mPointerView = View(world);
        in.mLeftPressPos = Pixels(world);
        in.mLeftPressed = in.mLeftDown = true;
        Frame();
        in.mLeftReleased = in.mLeftClick = in.mClick = true;
        in.mLeftDown = false;
        Frame();
    }
    int32_t Snapshots() const { return mScene->undo.mUndo.GetCount(); }

    std::unique_ptr<SLVLogger> mLogger;
    std::unique_ptr<PictureMan> mPictures;
    std::unique_ptr<TextureMan> mTextures;
    std::unique_ptr<SLVConfig> mOptions;
    std::unique_ptr<UserConfig> mUser;
    std::string mFolder;
    std::string mNative;
    std::optional<EditedScene> mScene;
    int32_t mTOsBefore = 0;
    int32_t mLightsBefore = 0;
    int32_t mEntriesBefore = 0;
};

}  // namespace edittest
}  // namespace SLV
