// Feeds arbitrary bytes to the readers of the world objects' records.
// Input: byte 0 picks the reader: 0 a Light record (binary), 1 a Light record
// (XML), 2 day-light data: the header peek, the load and one lazy frame load
// from the same bytes held in memory, 3 a Blueprint record (binary), 4 a
// Blueprint record (XML), 5 an assembly record: its head, then its
// properties into a small assembly built once for the run; 6 a PS stream
// (binary), 7 a PS stream (XML), each read in the mode byte 1 picks; 8 a
// Layer record, 9 a LayerList record (both binary), 10 an Activity record,
// 11 an ActivityBlueprint record (both binary), 12 a scene's object group
// list (binary), 13 the same (XML). The rest is the record.
#include "assembly/Activity.h"
#include "assembly/ActivityBlueprint.h"
#include "assembly/Assembly.h"
#include "foundation/File.h"
#include "particles/PS.h"
#include "persistence/BlueprintFileIO.h"
#include "persistence/SceneRecords.h"
#include "platform/win/WinApi.h"
#include "render/Texture.h"
#include "world/DayLightAnim.h"
#include "world/LayerList.h"
#include "world/Light.h"
#include "world/SceneLists.h"
#include "world/SceneTypes.h"
#include "world/scene/Scene.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

using namespace SLV;

namespace {

std::u16string gScratchPath;

void WriteScratch(const uint8_t* data, size_t size)
{
    FILE* f = std::fopen(win::NativePath(gScratchPath).c_str(), "wb");
    if (!f)
        return;
    if (size)
        std::fwrite(data, 1, size, f);
    std::fclose(f);
}

void ReadDayLight(const uint8_t* data, size_t size)
{
    // One animation for the run: its frames are rebuilt by every load.
    static DayLightAnim anim;
    File file;
    file.SaveBytes(data, int(size));
    file.Seek(0);
    anim.PeekHeader(file);
    anim.mDataFile.Clear();
    anim.mDataFile.SaveBytes(data, int(size));
    anim.Load(file, u"");
    // The first frame with a record to read, read as the lazy loads do.
    for (int32_t i = 0; i < anim.mFrames.count; ++i)
        if (anim.mFrames.data[i]->mState == 1)
        {
            anim.LoadFrameAsync(i);
            anim.CompleteFrameLoads();
            break;
        }
}

// The scene the run keeps: the small assembly lives in it, and loaded PSs
// are updated in it.
Scene& FuzzScene()
{
    static Scene* scene = new Scene();
    return *scene;
}

// Two MOs (without textures), a joint, a PS and a light, built once: the
// properties block only fills objects, so the scene never grows.
Assembly& SmallAssembly()
{
    static Assembly* assembly = [] {
        Scene* scene = &FuzzScene();
        Assembly* a = scene->mLists->mAssemblies.Add();
        Blueprint& b = a->mBlueprint;
        b.mName = "Fuzz";
        for (const char* name : {"A", "B"})
            b.mMOs.AddNew()->mName = name;
        BlueprintJoint& joint = *b.mJoints.AddNew();
        joint.mName = "J";
        joint.mObjAName = "A";
        joint.mObjBName = "B";
        b.mPSs.AddNew()->mLinkObjName = "A";
        b.mLights.AddNew()->mLinkObjName = "B";
        scene->BlueprintFileIO().BuildAssemblyFromBlueprint(a, {});
        return a;
    }();
    return *assembly;
}

// Whatever the record stored, the loaded PS goes through a step with a boom
// and builds its sprite and glow quads, as it would in a running scene.
void UpdateAndDraw(PS& ps)
{
    ps.mScene = &FuzzScene();
    ps.SetTimeStep(1.0f / 60.0f);
    ps.mEmitBoomRequested = true;
    ps.Update(true);
    const size_t corners = 4 * size_t(ps.mLiveCount + ps.mSleepingCount);
    std::vector<VectorF> positions(corners), uvs(corners);
    std::vector<ColorRGBA> colors(corners);
    int32_t quads = 0;
    const float up[2] = {0.0f, 1.0f};
    // A picture without GL, so that every particle is written.
    static Texture texture;
    if (texture.mDiagonalSin == 0.0f)
    {
        const VectorF corners[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        std::copy(corners, corners + 4, texture.mUVCorners);
        texture.mDiagonalSin = 1.0f;
        texture.mHalfAngleSin = -std::sqrt(0.5f);
        texture.mHalfAngleCos = std::sqrt(0.5f);
    }
    Texture* const particle = ps.mParticleTexture;
    Texture* const glow = ps.mGlowTexture;
    ps.mParticleTexture = ps.mGlowTexture = &texture;
    ps.BuildSpriteVertices(positions.data(), colors.data(), uvs.data(), quads, up, 1.0f);
    ps.BuildGlowVertices(positions.data(), colors.data(), uvs.data(), quads, up, 1.0f);
    ps.mParticleTexture = particle;
    ps.mGlowTexture = glow;
    // The tree's PSs go before the scene could be asked about them.
    ps.DeleteAllChildPSs();
    ps.mScene = nullptr;
}

void ReadAssemblyRecord(File& file)
{
    static Assembly head;
    head.mBlueprint.Clear();
    const uint8_t version = file.ReadByte();
    head.mBlueprint.Load(file);
    if (version >= 3)
        file.LoadString(head.mUndoLabel);
    SmallAssembly().LoadProps(file);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // Refused reads are reported on the debugger output (stderr); only the
    // engine's messages are silenced, the sanitizers write to descriptor 2.
    if (FILE* quiet = std::fopen("/dev/null", "w"))
        stderr = quiet;
    std::filesystem::path folder = std::filesystem::is_directory("/dev/shm") ? std::filesystem::path("/dev/shm")
                                                                             : std::filesystem::temp_directory_path();
    std::string path = (folder / ("slv_fuzz_world_records_" + std::to_string(getpid()))).string();
    gScratchPath = win::EnginePath(path);
    std::atexit([] { std::remove(win::NativePath(gScratchPath).c_str()); });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1 || size > (1 << 24))
        return 0;
    const int reader = data[0] % 14;
    if (reader == 2)
    {
        ReadDayLight(data + 1, size - 1);
        return 0;
    }
    int mode = 0;
    if (reader == 6 || reader == 7)
    {
        if (size < 2)
            return 0;
        mode = data[1] % 3;
        ++data;
        --size;
    }
    File file;
    if (reader == 1 || reader == 4 || reader == 7 || reader == 13)
    {
        WriteScratch(data + 1, size - 1);
        file.ClearXml();
        file.LoadFullPath(gScratchPath);
    }
    else
    {
        file.SaveBytes(data + 1, int(size - 1));
        file.Seek(0);
    }
    if (reader == 6 || reader == 7)
    {
        // Whole loads, props-only loads with children, and pastes without.
        // The PS asks the scene through the table its list would hand it.
        PS ps;
        ps.mLinks = FuzzScene().mLists->mPSs.mLinks;
        ps.AddChildPS();
        ps.Load(file, mode != 0, mode != 2);
        UpdateAndDraw(ps);
        return 0;
    }
    if (reader == 8)
    {
        Layer layer;
        layer.Load(file);
        return 0;
    }
    if (reader == 9)
    {
        LayerList layers;
        layers.Load(file);
        return 0;
    }
    if (reader == 10)
    {
        // One activity for the run: each load replaces its entries.
        static Activity activity;
        activity.Load(file);
        return 0;
    }
    if (reader == 12 || reader == 13)
    {
        DefaultMan<SceneGroup> groups;
        LoadSceneGroups(file, groups);
        return 0;
    }
    if (reader == 11)
    {
        ActivityBlueprint entry;
        entry.Load(file);
        return 0;
    }
    if (reader >= 3)
    {
        if (reader == 5)
            ReadAssemblyRecord(file);
        else
        {
            Blueprint blueprint;
            blueprint.Load(file);
        }
        return 0;
    }
    Light light;
    light.Load(file, false);
    return 0;
}
