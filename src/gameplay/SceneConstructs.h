// The scene's constructs: blueprints placed as holograms and grown by the
// Assembler. Owns the construct list; the scene forwards its names here.
#pragma once

#include <cstdint>
#include <string>

#include "foundation/BasicArray.h"
#include "foundation/Vector.h"

namespace SLV {

class ActivityBlueprint;
class Assembly;
class Construct;
class ConstructList;
class Controller;
class Scene;

class SceneConstructs
{
public:
    explicit SceneConstructs(Scene& scene);
    ~SceneConstructs();
    SceneConstructs(const SceneConstructs&) = delete;
    SceneConstructs& operator=(const SceneConstructs&) = delete;

    Construct* AddConstruct(const std::string& file, const VectorF& point, float angle, Controller* owner,
                            bool fitToHologram);
    int32_t GetConstructIndex(const Construct* construct) const;
    void InterruptConstruct(int32_t index, bool deleteForeignPSs);
    void DeleteConstruct(int32_t index);
    void DeleteForeignHologramPSs(int32_t index);
    void DeleteAll();
    void UpdateConstructs();
    void UpdateConstructRecreation();
    bool IsActivityEntryBlocked(ActivityBlueprint* entry);

private:
    // A construct hologram was made within 0.5 units of the point.
    bool IsConstructAtPoint(const VectorF& point) const;

    Scene& mScene;
    ConstructList* mList;
    BasicArray<Assembly*> mNearby{32};
};

}  // namespace SLV
