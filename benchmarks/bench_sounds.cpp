// The sound front's per-play and per-frame costs. A library lookup hashes
// half of the name and walks one short chain, so its time must not grow with
// the number of files (the argument). The frame passes (SoundMan::Update and
// SoundMan::UpdateGains) over 256 playing Sounds of a scene, without an audio
// device, allocate nothing.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "audio/Sound.h"
#include "audio/SoundLib.h"
#include "audio/SoundMan.h"
#include "world/SceneSounds.h"
#include "world/scene/Scene.h"

using namespace SLV;

namespace {

std::u16string FileName(int i)
{
    std::string name = "Folder" + std::to_string(i % 37) + "\\Sound effect " + std::to_string(i) + ".wav";
    return std::u16string(name.begin(), name.end());
}

void BM_SoundLibFindFile(benchmark::State& state)
{
    SoundLib library;
    const int files = int(state.range(0));
    std::vector<std::u16string> names;
    for (int i = 0; i < files; ++i)
    {
        names.push_back(FileName(i));
        library.AddFile(names.back());
    }
    size_t next = 0;
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(library.FindFile(names[next]));
        next = (next + 7919) % names.size();
    }
}

void BM_SoundFrontFramePasses(benchmark::State& state)
{
    SoundMan sounds;
    Scene scene;
    for (int i = 0; i < 256; ++i)
    {
        Sound* sound = sounds.mSounds.AddNew();
        sound->mPosition = VectorF(float(i % 16) * 5.0f, float(i / 16) * 5.0f);
        sound->mType = i % 7 == 0 ? SoundTypeAmbience : SoundTypeWorld;
        sound->Attach(&scene, SoundOwnerScene);
    }
    float x = 0.0f;
    for (auto _ : state)
    {
        x += 0.01f;
        sounds.Update(VectorF(x, 0.0f), Angle(), 1.0f, 1.0f / 120.0f);
        sounds.UpdateGains(&scene, &scene, 0.0f);
    }
    scene.Sounds().StopAllSounds();
}

}  // namespace

BENCHMARK(BM_SoundLibFindFile)->Arg(1000)->Arg(10000)->Arg(50000);
BENCHMARK(BM_SoundFrontFramePasses)->Unit(benchmark::kMicrosecond);
