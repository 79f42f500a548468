// The blueprint editor's side of undo: snapshots of the edited assembly,
// its undo and redo (the assembly rebuilt from a snapshot), the clipboards
// for MO and PS entries and the drops of textures and particle-system files.
// Its state is the scene's (mEditAssembly and the clipboards) and the
// assembly's history, so this owner is made on the spot by the forwarders.
#pragma once

#include <cstdint>
#include <string>

namespace SLV {

class Assembly;
class File;
class Scene;
class VectorF;

class BlueprintUndo
{
public:
    explicit BlueprintUndo(Scene& scene) : mScene(scene) {}

    void AutoSave(const std::string& label, const std::string& category);
    void AutoSaveStartSerie(const std::string& label, const std::string& category);
    void UndoNow();
    void RedoNow();

    bool CopyMO();
    bool PasteMO(const VectorF& offset);
    bool CopyPS();
    bool PastePS();
    // The editor's "clone MO" key: copy and paste one unit to the right, as one step.
    void CloneSelectedMO();
    void AddMOFromTextureLib();
    void AddDroppedPS(const std::u16string& folder, const std::u16string& fileName);

private:
    // Rebuilds the edited assembly from the snapshot and says so.
    void Restore(Assembly& assembly, File& snapshot, const char* head, const char* action);
    void Rebuild(Assembly& assembly, bool moveOnly);
    // The blueprint-edit lists (1 MOs, 2 joints, 4 PSs) select again what the
    // selected entries were built into; none when an entry has no object.
    void ReselectBuiltObjects(int32_t kinds);

    Scene& mScene;
};

}  // namespace SLV
