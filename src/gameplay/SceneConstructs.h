// The scene's constructs: blueprints placed as holograms and grown by the
// Assembler. Owns the construct list and the id table the tools look
// constructs up in.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "foundation/BasicArray.h"
#include "foundation/Vector.h"
#include "world/SceneParts.h"

namespace SLV {

class ActivityBlueprint;
class Assembly;
class Construct;
class ConstructList;
class Controller;
class Joint;
class SceneContent;
class SceneFields;
class SceneGrouping;
class SceneQueries;

// Blueprint names reach the constructs from scripts and scene files: only a
// plain name (no folder separator, drive colon, "..", or control character)
// is looked up in the blueprint libraries.
bool IsPlainBlueprintName(const std::string& name);

class SceneConstructs : SceneParts
{
public:
    SceneConstructs(SceneCore& core, SceneContent& content, SceneFields& fields, SceneQueries& queries,
                    SceneGrouping& grouping);
    ~SceneConstructs();
    SceneConstructs(const SceneConstructs&) = delete;
    SceneConstructs& operator=(const SceneConstructs&) = delete;

    Construct* AddConstruct(const std::string& file, const VectorF& point, float angle, Controller* owner,
                            bool fitToHologram);
    int32_t GetConstructIndex(const Construct* construct) const;
    // An index out of range does nothing.
    void InterruptConstruct(int32_t index, bool deleteForeignPSs);
    void DeleteConstruct(int32_t index);
    void DeleteForeignHologramPSs(int32_t index);
    void DeleteAllConstructs();
    // Constructs whose hologram lies within the range, in list order, with
    // their squared distances (objects and distances emptied first).
    void GetConstructsInRange(const VectorF& point, float range, BasicArray<Construct*>& objects,
                              BasicArray<float>& distances) const;
    // A construct's hologram assembly; null when it or the construct's scene is gone.
    Assembly* GetHologram(const Construct& construct) const;
    // Whether a joint of the construct's hologram will hold where it stands
    // once built: one joining two of its own MOs always does; a world anchor
    // where its point lies in terrain; a free end B where its point lies in
    // an MO of another assembly.
    bool IsJointConnected(const Joint& joint, const Construct& construct) const;
    void UpdateConstructs();
    void UpdateConstructRecreation();
    bool IsActivityEntryBlocked(ActivityBlueprint* entry);

    ConstructList& List() { return *mConstructs; }
    const ConstructList& List() const { return *mConstructs; }

    // Constructs by id (a slot is emptied when its construct goes).
    BasicArray<Construct*> mConstructIds{256};

private:
    // A construct hologram was made within 0.5 units of the point.
    bool IsConstructAtPoint(const VectorF& point) const;

    SceneContent& mContent;
    SceneFields& mFields;
    SceneQueries& mQueries;
    SceneGrouping& mGrouping;
    std::unique_ptr<ConstructList> mConstructs;
    BasicArray<Assembly*> mNearby{32};
};

}  // namespace SLV
