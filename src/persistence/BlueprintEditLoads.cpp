/*
 * Puts blueprints on the editor's two off-world assemblies, the edited one and the drop one, and
 * answers a few editor requests about the edited blueprint. A load checks the names, holds back
 * once for unsaved changes, replaces the edited assembly with an empty one and then has
 * BlueprintFileIO fill it. The version loads take the same path through LoadBlueprintForEditingW
 * and then mark the result as changed. Both assemblies live in the shared SceneEditMode and are
 * deleted and made anew here, so a pointer taken before a load must not be used after it.
 */
#include "persistence/BlueprintEditLoads.h"

#include "assembly/Activity.h"
#include "assembly/ActivityBlueprint.h"
#include "assembly/Assembly.h"
#include "assembly/BlueprintEntries.h"
#include "foundation/Drives.h"
#include "foundation/File.h"
#include "foundation/LibraryFiles.h"
#include "foundation/PathText.h"
#include "foundation/SLVLogger.h"
#include "foundation/Strings.h"
#include "foundation/settings/UserConfig.h"
#include "gameplay/SceneContent.h"
#include "persistence/BlueprintFileIO.h"
#include "physics/MO.h"
#include "script/LuaPresetMan.h"
#include "world/SceneCameras.h"
#include "world/SceneEditMode.h"
#include "world/SceneNames.h"
#include "world/SceneRuntime.h"

namespace SLV {

namespace {

const char* const ScriptTemplatePath = "Lua\\slv_empty_blueprint_template.lua";
const char* const WorkshopFolder = "Blueprints\\Workshop\\";

// May return null, so callers check the result or pass it to LoadBlueprintFile, which refuses a
// null assembly.
Assembly* NewOffWorldAssembly(SceneContent& content)
{
    return content.LoadAssemblyFromLibrary({.mOffWorld = true});
}

// Takes a path relative to the data folder: "Blueprints\Tank.png" becomes
// "DATA:Blueprints\Tank.png". A path that already has the prefix must not come through here.
std::u16string DataPath(const std::string& relative)
{
    return u"DATA:" + StringToWString(relative);
}

}  // namespace

BlueprintEditLoads::BlueprintEditLoads(SceneCore& core, SceneContent& content, SceneCameras& cameras,
                                       BlueprintFileIO& files)
    : mNames(NamesOf(core)),
      mMode(EditModeOf(core)),
      mRuntime(RuntimeOf(core)),
      mContent(content),
      mCameras(cameras),
      mFiles(files)
{
}

bool BlueprintEditLoads::LoadBlueprintForEditing(std::string name, int32_t scriptMode, const std::string& explicitPath,
                                                 bool showText)
{
    // A page or a script hands these in: only files inside the data folder.
    if (!IsInsideRelativeName(name) || (!explicitPath.empty() && !IsInsideRelativeName(explicitPath)))
    {
        SLVLogger::Error("Blueprint to edit is not inside the data folder: " + name +
                         (explicitPath.empty() ? std::string() : " (" + explicitPath + ")"));
        return false;
    }
    if (showText && gUserConfig)
        gUserConfig->mLastAction = "Loaded BP to editor: " + name;

    const Assembly* edited = mMode.mEditAssembly;
    const bool unsaved = edited && (edited->mBlueprintChanged || edited->mScriptObject.mScriptFileChanged);
    if (unsaved && !mPendingBlueprintLoad)
    {
        // The first call only notes the name and returns false. While the flag is set the next
        // call skips this branch, whatever name it brings, and the unsaved work goes when
        // ClearBlueprintForEditing deletes the assembly.
        mPendingBlueprintLoad = true;
        mPendingBlueprintName = name;
        return false;
    }
    mPendingBlueprintLoad = false;
    mPendingBlueprintName.clear();

    // A workshop blueprint is edited as a copy in the main library, so the
    // workshop's own file stays as it was downloaded.
    if (GetFolderPart(name) == WorkshopFolder)
    {
        // "Blueprints\Workshop\Tank.png" is edited as "Blueprints\Tank.png". When both files are
        // already equal nothing is copied or backed up; otherwise a different file of that name is
        // backed up before the copy takes its place.
        const std::string copy = "Blueprints\\" + GetFileNamePart(name);
        if (!FilesAreEqual(DataPath(name), DataPath(copy)))
        {
            if (FileExists(DataPath(copy)))
                BackupLibraryFile(DataPath(copy));
            CopyFilePath(DataPath(name), DataPath(copy), false);
        }
        name = copy;
    }

    ClearBlueprintForEditing();
    // "Blueprints\Tank.png" splits into "Blueprints" and "Tank.png". LoadBlueprintFile puts the
    // backslash back, and a name without one gets an empty folder.
    const size_t slash = name.find_last_of('\\');
    const std::string folder = slash == std::string::npos ? std::string() : name.substr(0, slash);
    const std::string file = slash == std::string::npos ? name : name.substr(slash + 1);
    // Read again here because ClearBlueprintForEditing has replaced the edited assembly. It can be
    // null, and then LoadBlueprintFile returns false before anything below uses it.
    Assembly* assembly = mMode.mEditAssembly;
    // LoadBlueprintFile opens an explicit path as given, while it adds "DATA:" to folder and file
    // name itself, so the prefix has to be added here.
    const std::u16string backup = explicitPath.empty() ? std::u16string() : DataPath(explicitPath);
    if (!mFiles.LoadBlueprintFile({.mFolder = StringToWString(folder),
                                   .mFileName = StringToWString(file),
                                   .mExplicitPath = backup,
                                   .mScriptMode = scriptMode,
                                   .mRead = {.mPlacement = {.mIntoBlueprintEditor = true}, .mChooseStartPose = true}},
                                  assembly))
        return false;
    // Reading the file marks the blueprint for a rebuild, not as edited:
    // a blueprint just loaded has nothing to save.
    assembly->mBlueprintChanged = false;
    assembly->mScriptObject.CheckScriptChanged();
    // In mode 2 the load passes WriteScriptFile a false last argument, unlike the other modes, and
    // the external script is then imported into the assembly.
    if (scriptMode == 2)
        assembly->ImportExternalScript();
    return true;
}

// Leaves a fresh assembly with the template script, or null in mEditAssembly when none could be
// made. The old assembly is deleted without asking; the question about unsaved changes belongs to
// LoadBlueprintForEditing.
void BlueprintEditLoads::ClearBlueprintForEditing()
{
    if (mMode.mEditAssembly)
        mContent.DeleteAssembly(mMode.mEditAssembly);
    mMode.mEditAssembly = NewOffWorldAssembly(mContent);
    Assembly* assembly = mMode.mEditAssembly;
    if (!assembly)
        return;
    // The empty blueprint is nobody's work yet.
    assembly->mBlueprintChanged = false;
    std::string text;
    // A template that cannot be read gives an empty script rather than a partly read one.
    if (!ReadTextFile(StringToWString(ScriptTemplatePath), &text))
        text.clear();
    assembly->mBlueprint.mScript = text;
    // The script object's preset has its own script text, so it gets the template as well before
    // it is loaded under the script path.
    LuaObj& script = assembly->mScriptObject;
    if (script.mPreset)
    {
        script.mPreset->mScript = text;
        script.mPreset->LoadScript(script.mScriptPath);
    }
}

void BlueprintEditLoads::ResetDropAssembly()
{
    if (mMode.mDropAssembly)
        mContent.DeleteAssembly(mMode.mDropAssembly);
    mMode.mDropAssembly = NewOffWorldAssembly(mContent);
}

// The former drop assembly is gone even when this returns false. No start pose is chosen here,
// unlike in LoadBlueprintForEditing.
bool BlueprintEditLoads::LoadIntoDropAssembly(const std::u16string& folder, const std::u16string& fileName)
{
    ResetDropAssembly();
    Assembly* drop = mMode.mDropAssembly;
    if (!mFiles.LoadBlueprintFile(
            {.mFolder = folder, .mFileName = fileName, .mRead = {.mPlacement = {.mIntoBlueprintEditor = true}}}, drop))
        return false;
    drop->mScriptObject.CheckScriptChanged();
    return true;
}

void BlueprintEditLoads::MarkVersionLoaded()
{
    Assembly* assembly = mMode.mEditAssembly;
    if (!assembly)
        return;
    // LoadBlueprintForEditing clears the changed flag, so this has to come after it. The snapshots
    // are deleted last, so no undo step leads back past the version load.
    assembly->SetChangedAndUndoAutoSave("backuped version load", "bp1");
    assembly->mUndoHistory.mSnapshots.DeleteAll();
}

void BlueprintEditLoads::LoadBlueprintPrevVersionSelected()
{
    Assembly* assembly = mMode.mEditAssembly;
    if (!assembly)
        return;
    const std::string version = assembly->GetSelectedBackupName();
    if (version.empty() || assembly->mFilePath.empty())
        return;
    // The version name is looked up in the "backups" folder beside the blueprint's file. The path
    // stays relative to the data folder, since LoadBlueprintForEditing refuses others and adds
    // "DATA:" itself.
    const std::u16string backup = assembly->GetFileDirW() + u"backups\\" + StringToWString(version);
    LoadBlueprintForEditingW(assembly->mFilePath, backup);
    MarkVersionLoaded();
}

void BlueprintEditLoads::LoadBlueprintCurrentVersion()
{
    Assembly* assembly = mMode.mEditAssembly;
    if (!assembly)
        return;
    // An empty explicit path makes the load read the blueprint's own file instead of a backup.
    LoadBlueprintForEditingW(assembly->mFilePath, std::u16string());
    MarkVersionLoaded();
}

bool BlueprintEditLoads::GetEditedBlueprintBelongsToCurrentScene() const
{
    return EditedBlueprintBelongsToScene(mMode, mNames);
}

void BlueprintEditLoads::FocusEditCameraToSelectedActivityBP()
{
    const DefaultMan<ActivityBlueprint>& entries = mRuntime.mActivity->mBlueprints;
    const int32_t index = entries.selected;
    if (index < 0 || index >= entries.count || !entries.data[index])
        return;
    Camera& camera = mCameras.mEditCamera;
    // Only the target and the start of the move are set; the start is the camera's present
    // position, so the move begins where the camera stands.
    camera.mPositionTarget = entries.data[index]->GetPosition();
    camera.mPositionStart = camera.mPosition;
}

void BlueprintEditLoads::EditBlueprintSetObjectPosByTexture()
{
    Assembly* assembly = mMode.mEditAssembly;
    if (!assembly)
        return;
    // One index serves both lists: the blueprint's entry and the MO built from it are expected at
    // the same place. It is checked against both counts, as either list may be shorter.
    const int32_t index = assembly->mBlueprint.mMOs.selected;
    if (index < 0 || index >= assembly->mMOs.count || index >= assembly->mBlueprint.mMOs.count)
        return;
    const MO* mo = assembly->mMOs.data[index];
    if (!mo)
        return;
    assembly->StartUndoSerie("object position by texture");
    // The built MO is only read; the new position goes into its blueprint entry, inside an undo
    // series so it can be taken back as one step.
    assembly->mBlueprint.mMOs.data[index]->mPosition = mo->GetTextureRectOrigin();
    assembly->EndUndoSerie();
}

bool BlueprintEditLoads::LoadBlueprintForEditingW(const std::u16string& path, const std::u16string& explicitPath)
{
    // Both paths are converted into new strings before the load starts. A caller may therefore
    // pass the edited assembly's own mFilePath, although the load deletes that assembly.
    return LoadBlueprintForEditing(WStringToString(path), 0, WStringToString(explicitPath), true);
}

std::string BlueprintEditLoads::GetSaveBlueprintButtonLabel() const
{
    return GetEditedBlueprintBelongsToCurrentScene() ? "Save BP and Scene" : "Save Blueprint";
}

}  // namespace SLV
