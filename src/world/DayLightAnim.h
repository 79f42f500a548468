// The scene's baked day light: per sun angle a 4096 x 4096 light map cut into
// 66 x 66 overlapping 64 x 64 fragments, of which only the mixed ones keep
// pixels. Frames are read lazily around the day time on the main thread pool:
// workers fill a frame's back arrays, the main thread swaps them in.
#pragma once

#include <atomic>
#include <cstdint>
#include <future>
#include <mutex>
#include <string>
#include <vector>

#include "foundation/BasicArray.h"
#include "foundation/Color.h"
#include "foundation/DefaultMan.h"
#include "foundation/File.h"
#include "foundation/Rect.h"
#include "foundation/Timer.h"
#include "foundation/Vector.h"
#include "render/Mesh.h"

namespace SLV {

class Texture;
class ThreadPool;

// Fragment cell marks: a mesh index (0 or more) or one of these.
enum : int16_t
{
    FragmentDark = -1,
    FragmentBlurred = -2,  // only while a frame is built
    FragmentLit = -3,
    FragmentMixed = -4,    // only while a frame is built
};

class DayLightAnimFrame
{
public:
    // Classifies the map's fragments (into the back arrays on a worker); blur
    // above 0 also blurs and brightens the map around the mixed fragments.
    void CreateFromLightMap(uint8_t* lightMap, int32_t blur, std::atomic<int32_t>& dirtyCount, bool onWorker);
    // One mesh with the fragment's 64 x 64 image per mixed fragment.
    void BuildFragmentMeshes(const uint8_t* lightMap, std::atomic<int32_t>& sizeCount, bool onWorker);
    // Main thread: the images become one-channel textures.
    void UploadFragmentMeshes();
    // Main thread: swaps the back arrays in, uploads and makes the frame resident.
    void FinishLoad();
    // Drops the fragments and meshes; the frame is no longer loaded.
    void Unload();

    VectorI mMapSize{4096, 4096};
    VectorI mFragmentSize{64, 64};
    VectorI mFragmentsCount{66, 66};
    BasicArray<int16_t> mFragments;
    DefaultMan<Mesh> mMeshes;
    BasicArray<int16_t> mBackFragments;
    DefaultMan<Mesh> mBackMeshes;
    bool mEmpty = false;
    bool mBackEmpty = false;  // written by the worker, taken over by FinishLoad
    int32_t mStreamOffset = -1;
    int32_t mStreamSize = 0;
    int32_t mState = 1;  // 0 resident, 1 not loaded, 2 loading
};

// One key of a colour gradient over the day.
struct DayColorKey
{
    float mPosition;
    ColorRGBA mColor;
};

class DayLightAnim
{
public:
    DayLightAnim();
    ~DayLightAnim();
    DayLightAnim(const DayLightAnim&) = delete;
    DayLightAnim& operator=(const DayLightAnim&) = delete;

    // White fragment meshes and the default gradients (scene set-up).
    void Init();
    void SetDefaultColors();
    void BuildWhiteFragmentMeshes();
    void SetFramesCount(int32_t count);
    void SetTime(float angle);
    // One scene step: finished loads are taken, the day advances.
    void Update(float dt);
    void UpdateCurrentFrame(bool indexOnly);
    // Time / period; 1 at the period, 0 for a period that is not positive.
    float GetDayFraction() const;
    DayLightAnimFrame* GetCurrentFrame();
    DayLightAnimFrame* GetNextFrame();
    ColorRGBA GetCurrentFrameColor(float offset) const;
    ColorRGBA GetNextFrameColor(float offset) const;
    ColorRGBA GetSurfaceAmbientColor(float offset) const;
    ColorRGBA GetLayerTintColor(float offset) const;
    ColorRGBA GetLayerTintColorAlpha(float offset) const;
    // The gradient's colour at a day fraction shifted by offset.
    static ColorRGBA GetGradientColor(const BasicArray<DayColorKey>& keys, float fraction, float offset);
    RectI GetFragmentRange(const RectF& world) const;
    // The frame's mesh of a cell; white is set for the shared fully lit mesh.
    Mesh* GetFragmentMesh(DayLightAnimFrame* frame, const VectorI& cell, bool* white);
    void UpdateSurfaceAmbientTexture();
    void BlurSurfaceAmbientMap();

    // The night (first) and day (second) keys of the surface ambient gradient.
    void SetSurfaceAmbientColorNight(const ColorRGBA& color);
    void SetSurfaceAmbientColorDay(const ColorRGBA& color);
    // The gradient's first (night) and second (day) key; a gradient without
    // keys gets both first.
    ColorRGBA GetSurfaceAmbientColorNight();
    ColorRGBA GetSurfaceAmbientColorDay();
    // The baked data: in memory after a bake (mDataFile), else where it lies in
    // the scene file it came from.
    bool HasBakedData() const { return mDataFile.GetSize() > 0; }
    void DropBakedData();

    // The next bake's frames and blurs, kept within what a scene file
    // carries back: more would bake data that no load accepts.
    void SetPresetFramesCount(int32_t count);
    void SetPresetBlur(int32_t blur);
    void SetPresetSurfaceAmbientBlur(int32_t blur);

    // Baking: the scene's bake hands each frame's light map; a null map
    // writes the frame as empty. Frames skipped since the last one are
    // written empty first.
    void StartBake();
    void BakeFrame(int32_t index, uint8_t* lightMap);
    void FinishBake();

    // The day-light data.
    void SaveHeader(File& file) const;
    void SaveFrame(int32_t index, File& file, const uint8_t* lightMap);
    bool Load(File& file, const std::u16string& scenePath);
    // True when the archive holds acceptable baked data (magic from version 2,
    // at most 2000 frames, blurs at most 100) and this animation's own surface
    // blur is not negative; reads nothing away.
    bool PeekHeader(File& file) const;

    // Lazy loading.
    void UpdateResidentFrames(int32_t current, int32_t window);
    void LoadFrameAsync(int32_t index);
    void PollFrameLoads();
    void CompleteFrameLoads();

    void CollectTextures(BasicArray<Texture*>& list);
    // The statistics text headed "DAYLIGHT ANIMATION: "; returns text.
    std::string& GetStatsText(std::string& text) const;

    float mSpeed = 0.01f;
    Timer mDayTimer;
    int32_t mCurrentFrameIndex = 0;
    VectorI mMapSize{4096, 4096};
    VectorI mFragmentSize{64, 64};
    VectorF mFragmentWorldSize{15.75f, 15.75f};
    VectorF mFragmentsPerUnit{1.0f / 15.75f, 1.0f / 15.75f};
    VectorI mFragmentsCount{66, 66};
    DefaultMan<DayLightAnimFrame> mFrames;
    DefaultMan<Mesh> mWhiteFragmentMeshes;
    int32_t mFramesCount = 200;
    int32_t mBlur = 5;
    int32_t mSurfaceAmbientBlur = 5;
    int32_t mPresetFramesCount = 200;
    int32_t mPresetBlur = 5;
    int32_t mPresetSurfaceAmbientBlur = 5;
    BasicArray<DayColorKey> mExtraColors;
    BasicArray<DayColorKey> mLayerTintColorsAlpha;
    BasicArray<DayColorKey> mLayerTintColors;
    BasicArray<DayColorKey> mLightColors;
    BasicArray<DayColorKey> mSurfaceAmbientColors;
    Mesh mSurfaceAmbientMesh;
    BasicArray<uint8_t> mSurfaceAmbientMap;
    Mesh mWhiteBatchCurrent;
    Mesh mWhiteBatchNext;
    DayLightAnimFrame* mCurrentFrame = nullptr;
    DayLightAnimFrame* mNextFrame = nullptr;
    std::u16string mScenePath;
    int32_t mDataBaseOffset = 0;
    int32_t mDataSize = 0;  // bytes of baked data at mDataBaseOffset in mScenePath
    float mOrientationOnStart = 0.0f;
    File mDataFile;
    std::atomic<int32_t> mTotalDataSize{0};
    std::atomic<int32_t> mDirtyFragmentsCount{0};
    std::vector<std::future<int32_t>> mPendingLoads;
    std::mutex mFileMutex;
    // The pool frame loads run on; null takes the engine's main pool.
    ThreadPool* mPool = nullptr;

private:
    void EnsureSurfaceAmbientKeys();
    // Sizes the surface ambient map to the light map, dark; false when it cannot be held.
    bool HoldSurfaceAmbientMap();
    // Worker side of a frame load; the result is the frame index.
    int32_t LoadFrameTask(int32_t index);
    // Takes one finished future; a future without a shared state is dropped.
    void FinishFuture(std::future<int32_t>& future);
    Texture* mSurfaceAmbientTexture = nullptr;
    int32_t mBakeWritten = 0;
};

}  // namespace SLV
