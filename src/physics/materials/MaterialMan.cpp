/*
 * Keeps the game's list of materials and does three jobs over it: it reads and writes the list
 * record, builds the particle systems that the materials' effects point to, and holds the editor's
 * undo history. An undo snapshot is the same record that Save writes, so UndoMaterials and
 * GetRedoSnapshot only choose a File and rewind it, and the caller loads it. Materials hold plain
 * pointers into mMaterialPSs, so a rebuild of that list ends by relinking each material by name.
 */
#include "physics/materials/MaterialMan.h"

#include "foundation/settings/UserConfig.h"

#include "foundation/File.h"
#include "foundation/NamedDefaultMan.h"
#include "foundation/PathText.h"
#include "foundation/SLVLogger.h"
#include "foundation/Strings.h"
#include "particles/PS.h"
#include "physics/materials/MaterialLinks.h"

namespace SLV {

MaterialMan* gMaterialMan = nullptr;

namespace {

void SeekToStart(File& file)
{
    if (file.GetSize() < 0 || !file.Seek(0))
        SLVLogger::Warning("File - wrong seek");
}

}  // namespace

MaterialMan::MaterialMan()
{
    gMaterialMan = this;
}

// The PSs go before the materials that point at them.
MaterialMan::~MaterialMan()
{
    mUndo.mSnapshots.DeleteAll();
    mLabel.clear();
    mMaterialPSs.DeleteAll();
    DeleteAll();
    // A manager made later may have taken over the global, and that one must stay reachable.
    if (gMaterialMan == this)
        gMaterialMan = nullptr;
}

bool MaterialMan::Delete(int index)
{
    return RemoveAt(index);
}

Material* MaterialMan::GetByName(const std::string& name) const
{
    return FindByName(*this, name);
}

void MaterialMan::Save(File& file)
{
    file.SaveChar(RecordVersion);
    file.SaveString(mLabel);
    SaveListRecord(*this, file);
}

void MaterialMan::Load(File& file)
{
    Clear();
    const int version = int8_t(file.ReadByte());
    mLabel.clear();
    // Version 1 records carry no label, so it stays empty for them.
    if (version >= 2)
        file.LoadString(mLabel);
    LoadListRecord(*this, file, [&](Material& material) { material.Load(file); });
}

void MaterialMan::LoadMaterialPSs(Scene* scene)
{
    if (!scene)
        return;
    // From here to the relinking at the end, the materials still point at the deleted systems, so
    // nothing in between may follow those pointers.
    mMaterialPSs.DeleteAll();
    const MaterialLinks& links = mLinks;
    const int files = links.fileCount ? links.fileCount() : 0;
    mMaterialPSs.mPSs.SetSize(0, files);
    for (int i = 0; i < files; ++i)
    {
        const std::u16string fileName = links.fileName(i);
        Assembly* assembly = links.loadAssembly(scene, fileName);
        if (!assembly)
            continue;
        if (PS* source = links.firstPS(assembly))
        {
            if (PS* ps = mMaterialPSs.AddPS())
            {
                ps->SetTimeStep(links.timeStep(scene));
                ps->SetSceneGravity(links.gravity(scene));
                ps->mRandomGenerator.SetPosition(RandomPosition{0, 0});
                File copy;
                // The system is copied through its own record because the source belongs to the
                // temporary assembly, which is deleted below.
                source->Save(copy);
                SeekToStart(copy);
                ps->Load(copy, false, true);
                if (ps->mName.empty())
                    ps->SetName(MakeTitleName(RemoveExtension(WStringToString(fileName))));
            }
        }
        links.deleteAssembly(scene, assembly);
    }
    mPSResavePending = false;
    for (int i = 0; i < count; ++i)
        data[i]->RelinkPSs(mMaterialPSs);
}

PS* MaterialMan::GetPSByName(const std::string& name) const
{
    const DefaultMan<PS>& systems = mMaterialPSs.mPSs;
    for (int i = systems.count - 1; i >= 0; --i)
        if (!systems.data[i]->mParentPS && systems.data[i]->mName == name)
            return systems.data[i];
    return nullptr;
}

void MaterialMan::LoadDecalPictures()
{
    for (int i = 0; i < count; ++i)
        for (int d = 0; d < Material::DecalCount; ++d)
            data[i]->GetDecal(d)->GetPicture();
}

void MaterialMan::LoadSoundSets()
{
    if (mSoundsLoaded)
        return;
    mSoundsLoaded = true;
    auto loadAll = [](SoundSetMan& sets)
    {
        for (int s = sets.count - 1; s >= 0; --s)
            sets.data[s]->LoadSounds();
    };
    for (int i = 0; i < count; ++i)
        loadAll(data[i]->mSoundSets);
    const DefaultMan<PS>& systems = mMaterialPSs.mPSs;
    for (int i = 0; i < systems.count; ++i)
    {
        PS* root = systems.data[i];
        // Child systems are reached through their root below.
        if (root->mParentPS)
            continue;
        loadAll(root->mSoundSets);
        for (int c = 0; c < root->mChildPSs.count; ++c)
            root->mChildPSs.data[c]->LoadSoundSets();
    }
}

void MaterialMan::UndoAutoSave(const std::string& label, const std::string& category)
{
    if (gUserConfig)
    {
        gUserConfig->mLastAction = label;
        gUserConfig->CountMaterialEdit(category);
    }
    if (mUndoSeriesOpen)
        return;
    // The label is set before the push because Save writes it into the snapshot.
    mLabel = label;
    PushMaterials();
    mChanged = true;
}

void MaterialMan::UndoAutoSaveStartSerie(const std::string& label, const std::string& category)
{
    if (mUndoSeriesOpen)
        return;
    // The flag is set after this call; set earlier, it would make UndoAutoSave return before
    // taking the series' one snapshot.
    UndoAutoSave(label, category);
    mUndoSeriesOpen = true;
}

void MaterialMan::PushMaterials()
{
    File* snapshot = mUndo.PushNew();
    if (!snapshot)
        return;
    Save(*snapshot);
    if (!snapshot->IsXmlMode())
        SeekToStart(*snapshot);
}

File* MaterialMan::UndoMaterials()
{
    File* snapshot = mUndo.GetCurrent();
    if (!snapshot)
        return nullptr;
    // At the newest snapshot the present state is not stored yet; it is pushed first so that a
    // redo can return to it.
    const bool pushPresent = mUndo.IsCurrentLast();
    if (pushPresent)
        PushMaterials();
    mUndo.StepBackAfterUndo(pushPresent);
    SeekToStart(*snapshot);
    return snapshot;
}

File* MaterialMan::GetRedoSnapshot()
{
    DefaultMan<File>& undo = mUndo.mSnapshots;
    // Snapshot selected + 1 is the state the last undo loaded, so a redo needs selected + 2. With
    // 3 snapshots and selected 0, snapshot 2 is returned and selected becomes 1; a further redo
    // finds 1 >= 1 and gives null.
    if (undo.selected >= undo.count - 2)
        return nullptr;
    File* snapshot = undo.data[undo.selected + 2];
    if (undo.selected + 1 >= 0 && undo.selected + 1 < undo.count)
        ++undo.selected;
    SeekToStart(*snapshot);
    return snapshot;
}

}  // namespace SLV
