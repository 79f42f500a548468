// A scene's scripted set-up: the ordered blueprint entries that the scene
// turns into assemblies at every reset, the Lua script whose Build hook runs
// after them and whose Update hook runs after every step, the timers the
// script made, and the editing state of the in-game activity editor.
#pragma once

#include <cstdint>
#include <string>

#include "assembly/AssemblySceneLinks.h"
#include "foundation/BasicArray.h"
#include "foundation/DefaultMan.h"
#include "foundation/Vector.h"
#include "render/Mesh.h"
#include "script/LuaObj.h"

namespace SLV {

class ActivityBlueprint;
class File;
struct TargetAssembly;
struct TargetValues;
struct TargetVector;
class Scene;
struct Timer;

class Activity : public AssemblySceneLinkCalls
{
public:
    static constexpr uint8_t RecordVersion = 5;

    Activity();
    ~Activity();
    Activity(const Activity&) = delete;
    Activity& operator=(const Activity&) = delete;

    // The live activity behind a script's object number; null for anything else.
    static Activity* FromObjectNumber(const void* number);

    // Lifecycle and script.
    void RegisterScript();
    void Restart(bool runBuild);
    void CallBuild();
    void CallUpdate();
    void Step(float ignored, float dt);
    void ClearAll();
    void Save(File& file) const;
    // Counts are trusted only as far as the data goes. False when damaged.
    bool Load(File& file);
    void RefreshAll();

    // Timers.
    Timer* NewTimer();
    void DestroyTimers();

    // Entry list.
    ActivityBlueprint* AddNewBlueprint();
    ActivityBlueprint* InsertNewBlueprint(int32_t index);
    ActivityBlueprint* AddBlueprint(const std::string& name, int32_t assemblyId);
    // Appends copies of the source's selected entries; targets follow the
    // copies (a target outside them goes), as when a selection is saved as
    // a fragment.
    bool CopySelectedActivityEntries(const Activity& source);
    void AddStandardKelvan();
    bool DeleteBlueprintAt(int32_t index);
    void DeleteAllBlueprints();
    void DeleteSelectedBlueprint();
    void MoveBlueprint(int32_t from, int32_t to);
    void SelectBlueprint(int32_t index);
    void SetSelectedBlueprintPosition(const VectorF& position);
    VectorF GetSelectedBlueprintPosition() const;
    // The selected entry; null when none.
    ActivityBlueprint* GetSelected() const;
    ActivityBlueprint* GetAt(int32_t index) const;
    int32_t GetCount() const { return mBlueprints.count; }

    // Targets, hit tests and editor support.
    void ShiftTargetsForInsert(int32_t index);
    void RemoveTargetsTo(int32_t index);
    void OnBlueprintChanged(ActivityBlueprint* entry);
    int32_t FindBlueprintAt(bool selectedOnly, const VectorF& point) const;
    bool SelectBlueprintAt(const VectorF& point);
    int32_t FindTargetAt(const VectorF& point, std::string* outConnector) const;
    void SelectDuplicates();
    void ToggleTargetAssembly(int32_t index, const std::string& connector);
    void AddTargetVectorToSelected(const std::string& name, const VectorF& point);
    void AddTargetAt(const VectorF& point);
    void DeleteTargetAt(const VectorF& point);
    void RefreshSelected();
    void SetLinkTarget(int32_t index);
    void SetLinkConnector(const std::string& connector);
    VectorF GetLinkStart() const { return mLinkStart; }
    VectorF GetLinkEnd() const { return mLinkEnd; }
    // The fractional part of the BrokenPart sum of the earlier entries of the
    // same name: where a partly built entry starts. 0 for a negative sum.
    float GetBrokenPartPhase(int32_t index) const;
    void ResolvePrototypeNames();

    // The methods of the Lua class "Activity" (ActivityScript.cpp). Without
    // a selected entry (or record) setters do nothing and getters give 0,
    // false, -1 or an empty text.
    void Clear();
    bool GetChanged() const { return mUnsaved; }
    void SetSavedOK() { mUnsaved = false; }
    std::string GetScript() const { return mScript; }
    // The text arrives percent-encoded.
    void SetScript(const std::string& encoded);
    std::string GetBPNameReplace() const { return mBPNameReplace; }
    void SetBPNameReplace(const std::string& name);
    void ChangeBPsName(const std::string& oldName, const std::string& newName);
    std::string GetSelectedBlueprintName() const;
    int32_t GetBlueprintSelectedIndex() const { return mBlueprints.selected; }
    int32_t GetBlueprintsCount() const { return mBlueprints.count; }
    std::string GetBlueprintsListArray() const;
    std::string GetBlueprintsListColorsArray() const;
    float GetSelectedBlueprintPosX() const;
    float GetSelectedBlueprintPosY() const;
    void SetSelectedBlueprintPosX(float x);
    void SetSelectedBlueprintPosY(float y);
    float GetSelectedBlueprintOrientation() const;
    void SetSelectedBlueprintOrientation(float radians);
    // Timers of the scene's ordinary list, counted as this activity's; null without a scene.
    Timer* CreateTimer();
    Timer* CreateTimer(float limit);
    Timer* CreateTimer(float time, float limit);
    Timer* CreateTimer(float time, float limit, bool paused, bool looping);
    // Deletes only a timer of this activity, or any of the scene's second list.
    void DestroyTimer(Timer* timer);
    void SetNewTargetName(const std::string& name) { mNewTargetName = name; }
    std::string GetNewTargetName() const { return mNewTargetName; }

    void SetSelectedBlueprintIsConstruct(bool on);
    bool GetSelectedBlueprintIsConstruct() const;
    void SetSelBPConstructAutoRecreate(bool on);
    bool GetSelBPConstructAutoRecreate() const;
    void SetBPConstructAssembledPart(float part);
    float GetBPConstructAssembledPart() const;
    void SetSelectedBlueprintIsPlayer(bool on);
    bool GetSelectedBlueprintIsPlayer() const;
    void SetSelectedBlueprintHomeZone(const std::string& name);
    std::string GetSelectedBlueprintHomeZone() const;
    void SetSelectedBlueprintGuardZone(const std::string& name);
    std::string GetSelectedBlueprintGuardZone() const;
    void SetSelectedBlueprintAttackZone(const std::string& name);
    std::string GetSelectedBlueprintAttackZone() const;
    void SetSelectedBlueprintTeamTag(const std::string& tag);
    std::string GetSelectedBlueprintTeamTag() const;
    void SetSelectedBlueprintIsBroken(bool on);
    bool GetSelectedBlueprintIsBroken() const;
    void SetSelectedBlueprintBrokenPart(float part);
    float GetSelectedBlueprintBrokenPart() const;
    void SetSelectedBlueprintMirror(bool on);
    bool GetSelectedBlueprintMirror() const;

    void BPSelectTargetAssembly(int32_t index);
    int32_t BPGetSelectedTargetAssembly() const;
    std::string BPGetTargetAssembliesArray() const;
    void BPDeleteTargetAssembly();
    std::string BPGetTargetName() const;
    void BPSetTargetName(const std::string& name);
    std::string BPGetTargetConnector() const;
    void BPSetTargetConnector(const std::string& name);
    int32_t BPGetTargetsCount() const;
    std::string BPGetTargetsCountStr() const;

    void BPSelectTargetVector(int32_t index);
    int32_t BPGetSelectedTargetVector() const;
    std::string BPGetTargetVectorsArray() const;
    void BPDeleteTargetVector();
    std::string BPGetTargetVectorName() const;
    void BPSetTargetVectorName(const std::string& name);
    int32_t BPGetTargetVectorsCount() const;
    std::string BPGetTargetVectorsCountStr() const;

    void BPSelectTargetValues(int32_t index);
    int32_t BPGetSelectedTargetValues() const;
    void BPDeleteTargetValues();
    std::string BPGetTargetValuesInArray() const;
    std::string BPGetTargetValuesTargetName() const;
    bool BPGetTargetValuesBool() const;
    void BPSetTargetValuesBool(bool on);
    float BPGetTargetValuesNumber() const;
    void BPSetTargetValuesNumber(float value);
    std::string BPGetTargetValuesString() const;
    void BPSetTargetValuesString(const std::string& text);

    DefaultMan<ActivityBlueprint> mBlueprints;
    std::string mScript;
    LuaObj mScriptObject;
    Scene* mScene = nullptr;  // not owned
    // Takes the scene's undo snapshot before the targets change; the scene
    // sets it, since its undo lies above this folder. Unset: no snapshot.
    struct UndoHook
    {
        void* context = nullptr;
        void (*sceneUndoAutoSave)(void* context, const std::string& label, const std::string& category) = nullptr;
    };
    UndoHook mUndoHook;
    BasicArray<int32_t> mTimerIds;
    bool mChanged = false;
    bool mUnsaved = false;
    std::string mBPNameReplace;
    Mesh mDisplayMesh;
    std::string mNewTargetName;
    // Link drag of the activity editor; neither saved nor copied.
    bool mLinkDragging = false;
    VectorF mLinkStart;
    VectorF mLinkEnd;
    int32_t mLinkTargetIndex = -1;
    std::string mLinkConnector;
    int32_t mDraggedTargetVector = -1;

private:
    void SaveUndo(const std::string& label);
    void SetFlags()
    {
        mChanged = true;
        mUnsaved = true;
    }
    void Retarget(int32_t from, int32_t to);
    TargetAssembly* SelectedTargetAssembly() const;
    TargetVector* SelectedTargetVector() const;
    TargetValues* SelectedTargetValues() const;
};

}  // namespace SLV
