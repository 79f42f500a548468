// The list of every physics material of the game, with the particle systems
// their effects spawn and the material editor's undo history. One instance,
// made and destroyed only by the application shell, reached through
// gMaterialMan. MOs and terrain objects find their material here by name.
//
// Every load (file, undo, redo) replaces each Material object, so holders of
// material pointers re-link by name afterwards; rebuilding the PS list
// re-links every material to the new PSs in the same call.
#pragma once

#include <string>

#include "foundation/DefaultMan.h"
#include "foundation/UndoHistory.h"
#include "particles/PSList.h"
#include "physics/materials/Material.h"
#include "physics/materials/MaterialLinks.h"

namespace SLV {

class File;
class PS;
class Scene;

class MaterialMan : public DefaultMan<Material>
{
public:
    static constexpr int32_t RecordVersion = 2;

    MaterialMan();
    ~MaterialMan();
    MaterialMan(const MaterialMan&) = delete;
    MaterialMan& operator=(const MaterialMan&) = delete;

    // Deletes material index; the selection follows DefaultMan's rule, and a
    // list left with no selection selects its first material.
    bool Delete(int index);
    // The first material of exactly this name; null for "" or none.
    Material* GetByName(const std::string& name) const;

    void Save(File& file);
    // Replaces every material with the record's; a damaged record keeps what was read.
    void Load(File& file);

    // Rebuilds the material PSs from the "Material PSs" library through scene;
    // nothing happens without a scene.
    void LoadMaterialPSs(Scene* scene);
    // The last root PS of this name.
    PS* GetPSByName(const std::string& name) const;
    void LoadDecalPictures();
    void LoadSoundSets();

    // Undo history: snapshots of the whole list record. Both set the user's
    // last action and count a material edit of the category, also while a
    // series is open.
    void UndoAutoSave(const std::string& label, const std::string& category = std::string());
    void UndoAutoSaveStartSerie(const std::string& label, const std::string& category = std::string());
    // Drops the snapshots after the current one, then appends the present list.
    void PushMaterials();
    // The snapshot to load for one undo, or null.
    File* UndoMaterials();
    // The snapshot to load for one redo, or null.
    File* GetRedoSnapshot();

    PSList mMaterialPSs;
    // How the material PSs are found and loaded; filled in by whoever makes the list.
    MaterialLinks mLinks;
    std::string mLabel;
    // Snapshots, oldest first; the selected index is the current snapshot.
    UndoHistory mUndo;
    bool mUndoSeriesOpen = false;
    bool mChanged = false;
    bool mPSResavePending = false;
    bool mSoundsLoaded = false;
};

// The one material manager, set by its constructor and cleared by its destructor.
extern MaterialMan* gMaterialMan;

}  // namespace SLV
