// A shipped scene (the demo scene "Roduriv" unless told) with the managers it
// needs, read from the run folder beside the benchmark program (build/run, a
// copy of data/).
#pragma once

#include <memory>

namespace SLV {

class Scene;

class DemoBench
{
public:
    // The managers only: a benchmark that draws opens its window before the
    // scene loads, so that the scene's textures belong to that context.
    DemoBench();
    ~DemoBench();
    DemoBench(const DemoBench&) = delete;
    DemoBench& operator=(const DemoBench&) = delete;

    // Copies the scene's files beside the program and loads it with its
    // activity assemblies built, in place of the one loaded before; false
    // when it cannot be loaded.
    bool Load(const char* name = "Roduriv");
    Scene& GetScene();

private:
    struct Parts;
    std::unique_ptr<Parts> mParts;
    bool mSetUp = false;
};

}  // namespace SLV
