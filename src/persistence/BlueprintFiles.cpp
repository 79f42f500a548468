// Blueprint files: a PNG preview with the engine's data appended (header,
// embedded files, the assembly record, trailer). Files come from other
// players: every count is bounded by the bytes left, names from the file are
// used as plain file names, and a refused record builds nothing.
#include <algorithm>

#include "assembly/Assembly.h"
#include "foundation/Drives.h"
#include "foundation/File.h"
#include "foundation/LibraryFiles.h"
#include "foundation/PackedFile.h"
#include "foundation/SLVLogger.h"
#include "foundation/StringArray.h"
#include "foundation/Strings.h"
#include "foundation/settings/SLVConfig.h"
#include "gameplay/SceneContent.h"
#include "particles/PS.h"
#include "persistence/BlueprintFileIO.h"
#include "persistence/FileLibrary.h"
#include "persistence/SceneRecords.h"
#include "physics/Joint.h"
#include "physics/MO.h"
#include "physics/grid/WorldGrid.h"
#include "physics/materials/Material.h"
#include "render/Picture.h"
#include "script/LuaMan.h"
#include "script/LuaObj.h"
#include "world/BlueprintEditLists.h"
#include "world/Light.h"
#include "world/SceneEditMode.h"
#include "world/SceneIdentity.h"
#include "world/SceneLists.h"
#include "world/SceneNames.h"
#include "world/SceneRuntime.h"
#include "world/SceneStep.h"
#include "world/SceneWorldCalls.h"
#include "world/SceneWorldLinks.h"

namespace SLV {

namespace {

// The first byte of the header, by which LoadBlueprintFile decides which fields to read: the
// stored name from 4, the picture rectangle from 5, tags from 7, and so on up to 15. A new field
// needs a higher number and a read under that number at the same place in the order.
constexpr uint8_t BlueprintHeaderVersion = 15;

// These values go into files, so a changed number would give existing files another meaning.
enum JointPointKind : int32_t
{
    JointPointWorld = 1,
    JointPointMount = 2,
};

// Cuts at the last dot only: "Tank.v2.png" gives "Tank.v2", and a name without a dot comes back
// whole.
std::u16string WithoutExtension(const std::u16string& name)
{
    const size_t dot = name.find_last_of(u'.');
    return dot == std::u16string::npos ? name : name.substr(0, dot);
}

// The result has no separator at its end, and either slash counts: "Blueprints\Workshop\a.png"
// gives "Blueprints\Workshop". A bare file name gives an empty folder.
std::u16string FolderOfPath(const std::u16string& path)
{
    const size_t cut = path.find_last_of(u"\\/");
    return cut == std::u16string::npos ? std::u16string() : path.substr(0, cut);
}

// An empty folder adds no backslash, so the result stays a relative path.
std::u16string JoinFolder(const std::u16string& folder, const std::u16string& name)
{
    return folder.empty() ? name : folder + u"\\" + name;
}

// Keeps the order, because the remapping pairs old and new names by their index.
StringArray Narrowed(const WStringArray& names)
{
    StringArray narrow;
    for (int32_t i = 0; i < names.count; ++i)
        narrow.Add(WStringToString(names.strings[size_t(i)]));
    return narrow;
}

// Count-prefixed arrays parallel to the authors; a count the data cannot hold is refused.
bool ReadIntArray(File& file, BasicArray<int32_t>& out)
{
    // The product is formed in 64 bits: a count of 1073741824 times 4 would wrap to 0 in 32 bits
    // and pass the check.
    int32_t n = 0;
    if (!file.LoadInt(n) || n < 0 || int64_t(n) * 4 > file.GetSize() - file.GetPosition())
        return false;
    out.SetSize(0, n > 0 ? n : 1);
    for (int32_t i = 0; i < n; ++i)
        out.Add(file.ReadInt());
    return true;
}

bool ReadFloatArray(File& file, BasicArray<float>& out)
{
    // Same bound as for the ints, at 4 bytes for each float.
    int32_t n = 0;
    if (!file.LoadInt(n) || n < 0 || int64_t(n) * 4 > file.GetSize() - file.GetPosition())
        return false;
    out.SetSize(0, n > 0 ? n : 1);
    for (int32_t i = 0; i < n; ++i)
        out.Add(file.ReadFloat());
    return true;
}

// The author is added once, with no edits yet; the arrays stay parallel.
void AddAuthorOnce(Blueprint& blueprint, const std::string& author)
{
    // An empty id is no author, so a file without one adds no entry.
    if (author.empty() || blueprint.mAuthors.Contains(author))
        return;
    blueprint.mAuthors.Add(author);
    blueprint.ResizeAuthorStats();
}

// Adds up the built MOs, so it gives 0 before a build. The loads use it when the blueprint has no
// area of its own.
float AssemblyArea(const Assembly& assembly)
{
    float area = 0.0f;
    for (int32_t i = 0; i < assembly.mMOs.count; ++i)
        area += assembly.mMOs.data[i]->mArea;
    return area;
}

}  // namespace

BlueprintFileIO::BlueprintFileIO(SceneCore& core, SceneIdentity& identity, SceneContent& content)
    : SceneParts(PartsOf(core)), mIdentity(identity), mContent(content)
{
}

// The whole file is put together in memory and written in one go near the end, so a return before
// that leaves the stored file as it was. The parts go out as picture, header, embedded files,
// assembly record and trailer, which LoadBlueprintFile relies on.
bool BlueprintFileIO::SaveBlueprintFile(const std::u16string& folder, Assembly* assembly, File& picture,
                                        bool keepStoredPicture, const std::string& typeText, bool bookStatistics,
                                        bool withPreview, const RectF& pictureRect)
{
    if (!assembly || assembly->mBlueprint.mName.empty())
        return false;
    Blueprint& blueprint = assembly->mBlueprint;
    // The file gets the cleaned name, while the header below stores the blueprint's name
    // unchanged. A name of which nothing is left is refused.
    const std::u16string title = PlainFileNameW(StringToWString(blueprint.mName));
    if (title.empty())
    {
        SLVLogger::Error("Blueprint name is not a file name: " + blueprint.mName);
        return false;
    }
    const std::u16string relative = folder + u"\\" + title + u".png";
    const std::u16string path = u"DATA:" + relative;

    // Only blueprints carry a script; particle-system files are loaded without one.
    WStringArray textures, sounds;
    std::u16string textureFolder, soundFolder;
    const bool gathered =
        typeText == PackedTextBlueprint
            ? assembly->PrepareBlueprintSave(folder, textures, sounds, &textureFolder, &soundFolder, withPreview)
            : assembly->GatherBlueprintFiles(folder, textures, sounds, &textureFolder, &soundFolder, withPreview);
    if (!gathered)
        return false;
    assembly->mTitle = mIdentity.mAuthorId;

    File out;
    bool pictureWritten = false;
    // The stored picture is decoded and encoded again, which leaves behind the data appended to
    // the old file. It has to happen before that file is overwritten. If it cannot be read, the
    // picture handed in is used.
    if (keepStoredPicture && FileExists(path))
    {
        File stored;
        Picture old;
        if (LoadPackedPicture(path, stored) && old.Decode(stored.GetData(), stored.GetSize(), relative) &&
            old.SaveToFile(&out))
            pictureWritten = true;
    }
    if (!pictureWritten && picture.GetSize() > 0)
        out.SaveBytes(picture.GetData(), picture.GetSize());
    // Everything up to here is picture; the trailer stores this size as the place where the
    // engine's data begins.
    const int32_t pictureSize = out.GetSize();

    out.WritePackedFileHeader(typeText);
    out.SaveUChar(BlueprintHeaderVersion);
    out.SaveString(blueprint.mName);
    out.SaveString(mIdentity.mAuthorId);
    // Comes before the author list and its statistics are written, so that the saving author has a
    // place in all three.
    AddAuthorOnce(blueprint, mIdentity.mAuthorId);
    if (bookStatistics)
    {
        // Moves the edits since the last booking to the saving author: 10 booked edits and 3
        // unsaved ones become 13 and 0. As the unsaved values are then zero, a second try after a
        // failed write does not count them twice.
        const int32_t at = blueprint.mAuthors.Find(mIdentity.mAuthorId, blueprint.mAuthors.count);
        if (at >= 0 && at < blueprint.mAuthorEditCounts.count && at < blueprint.mAuthorEditSeconds.count)
        {
            blueprint.mAuthorEditCounts.data[at] += blueprint.mUnsavedEditCount;
            blueprint.mAuthorEditSeconds.data[at] += blueprint.mUnsavedEditSeconds;
        }
        blueprint.mUnsavedEditCount = 0;
        blueprint.mUnsavedEditSeconds = 0.0f;
    }
    blueprint.mAuthors.Save(out);
    // Each statistics array starts with its own count, the form ReadIntArray and ReadFloatArray
    // expect.
    out.SaveInt(blueprint.mAuthorEditCounts.count);
    for (int32_t i = 0; i < blueprint.mAuthorEditCounts.count; ++i)
        out.SaveInt(blueprint.mAuthorEditCounts.data[i]);
    out.SaveInt(blueprint.mAuthorEditSeconds.count);
    for (int32_t i = 0; i < blueprint.mAuthorEditSeconds.count; ++i)
        out.SaveFloat(blueprint.mAuthorEditSeconds.data[i]);
    blueprint.mTags.Save(out);
    blueprint.mTargets.Save(out);
    out.SaveFloat(pictureRect.mP1.mX);
    out.SaveFloat(pictureRect.mP1.mY);
    out.SaveFloat(pictureRect.mP2.mX);
    out.SaveFloat(pictureRect.mP2.mY);
    out.SaveFloat(assembly->GetMass());
    out.SaveFloat(blueprint.mScanningMassMultiplier);
    // Sums mass times the material's share for each resource: an MO of mass 10 with a metals share
    // of 0.5 adds 5 to the first total. MOs without a material add nothing. LoadBlueprintFile
    // steps over these four values.
    float totals[4] = {};
    for (int32_t i = 0; i < assembly->mMOs.count; ++i)
    {
        const MO* mo = assembly->mMOs.data[i];
        if (const Material* material = mo->GetMaterial())
        {
            totals[0] += mo->mMass * material->GetResMetals();
            totals[1] += mo->mMass * material->GetResCarbon();
            totals[2] += mo->mMass * material->GetResWater();
            totals[3] += mo->mMass * material->GetResSilicon();
        }
    }
    for (float total : totals)
        out.SaveFloat(total);
    // Fills the place of the int that the loader reads after the totals from version 15 on and
    // then leaves unused.
    out.SaveInt(0);

    // World joints first, then mounts, each in joint-list order.
    BasicArray<Joint*> points(assembly->mJoints.count + 1);
    BasicArray<int32_t> kinds(assembly->mJoints.count + 1);
    // The second pass leaves out what counted as a world joint in the first, so no joint is listed
    // twice. With joints A (mount), B (world) and C (mount) the order is B, A, C.
    for (int32_t pass = 0; pass < 2; ++pass)
        for (int32_t i = 0; i < assembly->mJoints.count; ++i)
        {
            Joint* joint = assembly->mJoints.data[i];
            const BlueprintJoint* entry = blueprint.FindJointByName(joint->mName);
            // A joint also counts as a world joint when its blueprint entry mounts it to the world
            // automatically; a joint without an entry is judged by its own flag alone.
            const bool world = joint->mWorldJoint || (entry && entry->mAutoMountToWorld);
            if (pass == 0 ? world : (!world && joint->mIsMountJoint))
            {
                points.Add(joint);
                kinds.Add(pass == 0 ? JointPointWorld : JointPointMount);
            }
        }
    out.SaveInt(points.count);
    // Each point takes 16 bytes: two ints and two floats. LoadBlueprintFile skips count times 16,
    // so another size here needs a new header version and a matching skip there.
    for (int32_t i = 0; i < points.count; ++i)
    {
        out.SaveInt(kinds.data[i]);
        out.SaveInt(0);
        const VectorF at = points.data[i]->GetWorldPosition();
        out.SaveFloat(at.mX);
        out.SaveFloat(at.mY);
    }

    WriteEmbeddedFiles(out, textures, textureFolder, sounds, soundFolder);
    assembly->Save(out);
    // Measured before the trailer is added, so the trailer is not counted: 5000 bytes of picture
    // and 8000 bytes in all give 3000.
    const int32_t dataSize = out.GetSize() - pictureSize;
    out.SaveUInt(PackedFileMagic);
    out.SaveInt(pictureSize);
    out.SaveInt(dataSize);

    // The backups folder must exist before the old file is backed up and before the copy of the
    // new one is made below.
    CreateFolders(u"DATA:", folder + u"\\backups");
    if (FileExists(path))
        BackupLibraryFile(path);
    if (!out.Save(path))
    {
        // The old file stays; nothing is reported as saved.
        SLVLogger::Error("Blueprint could not be saved: " + WStringToString(path));
        return false;
    }
    // The new file is also copied into the backups folder under its plain title. The result is not
    // looked at, so a failed copy does not turn the save into a failure.
    CopyFilePath(path, u"DATA:" + folder + u"\\backups\\" + title + u".png", false);
    // Kept without "DATA:", the form in which the editor's version loads hand it back.
    assembly->mFilePath = relative;
    // Cleared only after the write succeeded, so after a failed save the editor still treats the
    // blueprint as unsaved.
    assembly->mBlueprintChanged = false;
    assembly->SetInfoText("BLUEPRINT SAVED");
    if (gSLVOptions)
        gSLVOptions->mLastActionString = "Saved blueprint " + blueprint.mName + ".png";
    return true;
}

// Stored and new names belong together by index, so the two lists of a kind must have equal counts
// before they are used for mapping. The folders are those the files were written to.
struct CarriedFiles
{
    WStringArray mStoredTextures{}, mNewTextures{}, mStoredSounds{}, mNewSounds{};
    std::u16string mTextureFolder{}, mSoundFolder{};
};

// Reads strictly in the order SaveBlueprintFile wrote. The assembly is filled along the way, so
// after a false return it may already carry the file's path, name and authors.
bool BlueprintFileIO::LoadBlueprintFile(const BlueprintFileLoad& load, Assembly* assembly)
{
    const std::u16string& folder = load.mFolder;
    const std::u16string& fileName = load.mFileName;
    const std::u16string& explicitPath = load.mExplicitPath;
    if (!assembly || fileName.empty())
        return false;
    const std::u16string libraryPath = folder.empty() ? fileName : folder + u"\\" + fileName;
    File file;
    int kind = FileTypeNone;
    std::u16string found;
    std::u16string listed;
    int32_t listedKind = -1;
    // Tries the explicit path, then the libraries, then the folder, and takes the first file that
    // loads. For an explicit path the library path is still noted as found, so an assembly read
    // from a backup keeps the path of its main file.
    if (!explicitPath.empty() && file.LoadPackedFile(explicitPath, &kind))
        found = libraryPath;
    else if (load.mLookUpInLibraries &&
             CallsOf(mNames).FindBlueprintTexture(mNames.mScene, WStringToString(WithoutExtension(fileName)), listed, listedKind,
                                  nullptr) &&
             file.LoadPackedFile(u"DATA:" + listed, &kind))
        found = listed;
    else if (file.LoadPackedFile(u"DATA:" + libraryPath, &kind))
        found = libraryPath;
    if (found.empty())
        return false;
    Blueprint& blueprint = assembly->mBlueprint;
    assembly->mFilePath = found;
    // A downloaded blueprint, or one a downloaded scene carries.
    assembly->mScriptObject.mDownloaded = IsDownloadedItemPath(found) || IsDownloadedItemPath(mNames.mFilePath);
    const std::u16string fileFolder = FolderOfPath(found);

    // The header; the position stands after the type text.
    uint8_t version = 0;
    if (!file.LoadByte(version))
    {
        SLVLogger::Error("Blueprint file is cut short: " + WStringToString(found));
        return false;
    }
    // The file's own name stands in when the header has none: "Tank.png" gives "Tank" for versions
    // below 4.
    std::string name = WStringToString(WithoutExtension(PlainFileNameW(fileName)));
    std::string storedName, author;
    if (version >= 4 && file.LoadString(storedName))
        name = storedName;
    file.LoadString(author);
    blueprint.mName = name;
    assembly->mTitle = author;
    if (version >= 8)
        blueprint.mAuthors.Load(file);
    else
        blueprint.mAuthors.SetSize(0, 1);
    // Once a read fails, the header reads that depend on this flag are passed over and the file is
    // refused below.
    bool ok = true;
    if (version >= 9)
        ok = ReadIntArray(file, blueprint.mAuthorEditCounts) && ReadFloatArray(file, blueprint.mAuthorEditSeconds);
    else
    {
        blueprint.mAuthorEditCounts.SetSize(0, 1);
        blueprint.mAuthorEditSeconds.SetSize(0, 1);
    }
    // Comes after the stored statistics, so an author missing from the list gets a place in both
    // arrays. Below version 8 this makes the file's author the only one.
    AddAuthorOnce(blueprint, author);
    if (ok && version >= 7)
        blueprint.mTags.Load(file);
    if (ok && version >= 14)
        blueprint.mTargets.Load(file);
    else
        blueprint.mTargets.SetSize(0, 1);
    // Read only to move past it; the rectangle is not kept.
    RectF pictureRect;
    if (ok && version >= 5)
        ok = file.LoadFloat(pictureRect.mP1.mX) && file.LoadFloat(pictureRect.mP1.mY) &&
             file.LoadFloat(pictureRect.mP2.mX) && file.LoadFloat(pictureRect.mP2.mY);
    // Zero stands for "not stored" and is later replaced by the value of the built assembly. The
    // header holds no area at all.
    blueprint.mMass = 0.0f;
    blueprint.mArea = 0.0f;
    if (ok && version >= 10)
        ok = file.LoadFloat(blueprint.mMass);
    if (ok && version >= 15)
        ok = file.LoadFloat(blueprint.mScanningMassMultiplier);
    float dropped = 0.0f;
    if (ok && version >= 13)
        for (int k = 0; k < 4 && ok; ++k)
            ok = file.LoadFloat(dropped);
    int32_t flag = 0;
    if (ok && version >= 15)
        ok = file.LoadInt(flag);
    if (ok && version >= 12)
    {
        // The joint points are skipped unread: 3 points move the position on by 48 bytes. The
        // check keeps the product within the bytes left, so it fits an int in the seek.
        int32_t count = 0;
        ok = file.LoadInt(count) && count >= 0 && int64_t(count) * 16 <= file.GetSize() - file.GetPosition();
        if (ok)
            file.Seek(file.GetPosition() + count * 16);
    }
    if (!ok)
    {
        SLVLogger::Error("Blueprint file header is damaged: " + WStringToString(found));
        return false;
    }

    // The stored name picks the folders the embedded files go to: only as a
    // plain file name, and none at all when nothing of it is left.
    const std::u16string title = PlainFileNameW(StringToWString(name));
    // A blueprint named "Tank" in "Blueprints" gets its textures and sounds in "Blueprints\Tank".
    const std::u16string ownFolder = JoinFolder(fileFolder, title);
    CarriedFiles carried{.mTextureFolder = ownFolder, .mSoundFolder = ownFolder};
    // Even when no file may be written out, the directory has to be passed, because the assembly
    // record follows it.
    const bool embedded = title.empty()
                              ? SkipPackFileDirectory(file)
                              : ReadEmbeddedFiles(file, carried.mStoredTextures, carried.mNewTextures, ownFolder,
                                                  carried.mStoredSounds, carried.mNewSounds, ownFolder);
    if (!embedded)
    {
        SLVLogger::Error("Blueprint file embedded files are damaged: " + WStringToString(found));
        return false;
    }

    // The script folders mirror the blueprint's: "Blueprints\Tank.png" has its script at
    // "Scripts\Blueprints\Tank.lua".
    if (kind == FileTypeBlueprint && !title.empty())
        CreateFolders(u"DATA:", JoinFolder(u"Scripts", fileFolder));
    // Set before the record is read, because the build may already register the script.
    assembly->mScriptObject.SetScriptPath(JoinFolder(JoinFolder(u"Scripts", fileFolder), title + u".lua"));

    if (!ReadBlueprintAndBuild(file, assembly, load.mRead, &carried))
    {
        SLVLogger::Error("Blueprint file could not be read: " + WStringToString(found));
        return false;
    }
    // Needed for a blueprint-only read, which leaves ReadBlueprintAndBuild before the same step
    // there.
    if (blueprint.mMass == 0.0f)
        blueprint.mMass = assembly->GetMass();
    if (blueprint.mArea == 0.0f)
        blueprint.mArea = AssemblyArea(*assembly);

    if (kind == FileTypeBlueprint)
    {
        // Linked PSs are left alone when the read only serves to give one PS its saved state.
        if (!load.mRead.mFirstPS && load.mReloadLinkedPSs)
            ReloadLinkedPSFiles(assembly);
        // The script object's text comes first, and the blueprint's own text is used when that is
        // empty. Without a plain title there is no file to write it to.
        std::string script = assembly->mScriptObject.GetScript();
        if (script.empty())
            script = blueprint.mScript;
        if (!title.empty())
            assembly->WriteScriptFile(script, assembly->mScriptObject.mScriptPath, load.mScriptMode != 2);
    }
    // Objects exist only after a full read. The build script runs last, when the script file has
    // been written.
    if (!load.mRead.mBlueprintOnly)
    {
        if (kind == FileTypeParticleSystem && assembly->mPSs.count > 0)
            assembly->mPSs.data[0]->mName = blueprint.mName;
        else if (kind == FileTypeBlueprint && load.mRunBuildScript)
            assembly->RunBuildScript(mStep.mFrame);
    }
    return true;
}

// Fields not named here keep their defaults: no explicit path, and script mode 0.
bool BlueprintFileIO::LoadLibraryFile(const LibraryLoad& load, bool offWorld, Assembly* assembly)
{
    // A blueprint is looked up in the libraries, posed to start and gets its linked PSs.
    return LoadBlueprintFile({.mFolder = load.mFolder,
                              .mFileName = StringToWString(load.mFileName),
                              .mLookUpInLibraries = load.mBlueprint,
                              .mReloadLinkedPSs = load.mBlueprint,
                              .mRunBuildScript = load.mRunBuildScript,
                              .mRead = {.mPlacement = {.mPosition = load.mPosition,
                                                       .mAngle = load.mAngle,
                                                       .mIntoBlueprintEditor = offWorld,
                                                       .mHologram = load.mHologram,
                                                       .mHueShift = load.mHueShift,
                                                       .mDarkening = load.mBrightness},
                                        .mChooseStartPose = load.mBlueprint,
                                        .mFirstPS = load.mTargetPS,
                                        .mMirror = load.mMirror}},
                             assembly);
}

// The order matters: texture names are mapped before the build so the MOs are made with the
// written-out files, the saved state needs the objects built, and sounds, PSs and lights are
// mapped once those objects exist. Grid, mass and outline steps then bring the world in line with
// the state read.
bool BlueprintFileIO::ReadBlueprintAndBuild(File& file, Assembly* assembly, const BlueprintRead& read,
                                            const CarriedFiles* carried)
{
    if (!assembly)
        return false;
    // Stands in when the record carries no files, as with a snapshot; its empty lists switch the
    // mapping off.
    static const CarriedFiles none;
    const CarriedFiles& files = carried ? *carried : none;
    const WStringArray &storedTextures = files.mStoredTextures, &newTextures = files.mNewTextures;
    const WStringArray &storedSounds = files.mStoredSounds, &newSounds = files.mNewSounds;
    const BlueprintPlacement& placement = read.mPlacement;
    Blueprint& blueprint = assembly->mBlueprint;
    blueprint.Clear();
    uint8_t version = 0;
    if (!file.LoadByte(version))
        return false;
    // Refused before any entry is read, because an unknown version gives no way to know the
    // record's layout.
    if (version < 1 || version > Assembly::RecordVersion)
    {
        SLVLogger::Error("Scene::ReadBlueprintAndBuild - unknown assembly record version " + IntToString(version));
        return false;
    }
    if (!blueprint.Load(file))
        return false;
    // A label that cannot be read leaves the assembly's present one in place.
    if (version >= 3)
    {
        std::string label;
        if (file.LoadString(label))
            assembly->mUndoLabel = label;
    }
    // The folders are put directly in front of file names below, so they must end in a backslash.
    // An empty folder stays empty, and the name then stands alone.
    std::u16string textures = files.mTextureFolder, sounds = files.mSoundFolder;
    if (!textures.empty() && textures.back() != u'\\')
        textures += u'\\';
    if (!sounds.empty() && sounds.back() != u'\\')
        sounds += u'\\';
    const bool texturesMatch = storedTextures.count == newTextures.count;
    if (texturesMatch && storedTextures.count > 0)
        for (int32_t i = 0; i < blueprint.mMOs.count; ++i)
        {
            BlueprintMO& entry = *blueprint.mMOs.data[i];
            // Matched by file name alone, whatever folder the entry names: stored "hull.png"
            // written out as "hull_1.png" becomes "Blueprints\Tank\hull_1.png". An entry that is
            // not in the list keeps its texture.
            const int at = storedTextures.Find(PlainFileNameW(entry.GetTextureFileW()), 0, storedTextures.count);
            if (at >= 0)
                entry.mTextureFile = WStringToString(textures + newTextures.strings[size_t(at)]);
        }
    // Leaves after the mapping, so the entries already name the written-out textures. The saved
    // state stays unread in the file.
    if (read.mBlueprintOnly)
        return true;
    if (read.mChooseStartPose)
    {
        // "Fetal" is looked for on the first joint only. The pose must be selected before the
        // build, which places the objects by it.
        if (blueprint.mJoints.count > 0 && blueprint.mJoints.data[0]->mPoses.IndexOf("Fetal") >= 0)
            blueprint.SelectPoseByName("Fetal");
        else if (!blueprint.SelectPoseByName("Idle 1"))
            blueprint.SelectPoseByName("Idle");
    }
    BuildAssemblyFromBlueprint(assembly, placement, {.mRegisterScript = read.mFirstPS == nullptr});
    assembly->LoadProps(file, read.mFirstPS);
    // The saved state can disagree with the grid the build filled: a removed MO is taken out, and
    // a live one with triangles that is not yet in it is put in. A negative grid index means not
    // in the grid. Editor builds are not in the world and skip this.
    if (!placement.mIntoBlueprintEditor)
        for (int32_t i = 0; i < assembly->mMOs.count; ++i)
        {
            MO* mo = assembly->mMOs.data[i];
            if (mo->mRemoved && mo->mGridIndex >= 0)
                mLists.mWorldGrid.DelMOObject(mo->mGridIndex);
            else if (!mo->mRemoved && mo->mGridIndex < 0 && mo->mShape.mTriangles.count > 0)
                mLists.mWorldGrid.AddMOObject(mo);
        }
    // Mirrored across the placing point, turned by the placing angle.
    if (read.mMirror)
        assembly->InstantMirror(placement.mPosition, placement.mAngle);
    // Empty lists remap nothing: a PS would otherwise be pointed into a
    // folder that holds none of its textures.
    if (texturesMatch && storedTextures.count > 0)
    {
        const StringArray oldNames = Narrowed(storedTextures), newNames = Narrowed(newTextures);
        const std::string prefix = WStringToString(textures);
        for (int32_t i = 0; i < assembly->mPSs.count; ++i)
            assembly->mPSs.data[i]->RemapTextureNames(oldNames, newNames, prefix);
        for (int32_t i = 0; i < assembly->mLights.count; ++i)
            assembly->mLights.data[i]->RemapTextureName(oldNames, newNames, prefix);
    }
    // The blueprint's sound sets and those of the built objects are separate, so each is mapped.
    // Unequal counts would pair the wrong names and are passed over.
    if (storedSounds.count == newSounds.count && storedSounds.count > 0)
    {
        const StringArray oldNames = Narrowed(storedSounds), newNames = Narrowed(newSounds);
        const std::string prefix = WStringToString(sounds);
        blueprint.mSoundSets.RemapFileNames(oldNames, newNames, prefix);
        for (int32_t i = 0; i < assembly->mMOs.count; ++i)
            assembly->mMOs.data[i]->mSoundSets.RemapFileNames(oldNames, newNames, prefix);
        for (int32_t i = 0; i < assembly->mJoints.count; ++i)
            assembly->mJoints.data[i]->mSoundSets.RemapFileNames(oldNames, newNames, prefix);
        for (int32_t i = 0; i < assembly->mPSs.count; ++i)
            assembly->mPSs.data[i]->RemapSoundFileNames(oldNames, newNames, prefix);
        for (int32_t i = 0; i < assembly->mLights.count; ++i)
            assembly->mLights.data[i]->mSoundSets.RemapFileNames(oldNames, newNames, prefix);
    }
    for (int32_t i = 0; i < assembly->mMOs.count; ++i)
    {
        MO* mo = assembly->mMOs.data[i];
        const Material* material = mo->GetMaterial();
        // The material's present density wins over the saved one: with 2.0 saved and 2.5 in the
        // material, the MO takes 2.5. Mass, inertia and the effective mass of its joints derive
        // from it and must follow. A material without a positive density changes nothing.
        if (material && material->mDensity > 0.0f && material->mDensity != mo->mDensity)
        {
            mo->mDensity = material->mDensity;
            mo->UpdateMass();
            mo->UpdateInertia();
            for (int32_t j = mo->mJoints.count - 1; j >= 0; --j)
                if (mo->mJoints.data[j])
                    mo->mJoints.data[j]->UpdateEffectiveMassOf(mo);
        }
    }
    // Fewer than three outline points enclose no area, so such MOs do not stay in the world; the
    // editor keeps them. Going backwards keeps the remaining indices right while MOs leave the
    // list.
    if (!placement.mIntoBlueprintEditor)
        for (int32_t i = assembly->mMOs.count - 1; i >= 0; --i)
            if (assembly->mMOs.data[i]->mShape.mOutlineCount < 3)
                mContent.DeleteMO(assembly->mMOs.data[i]);
    // Taken last, so the values reflect the corrected densities and leave out the MOs just
    // deleted.
    if (blueprint.mMass == 0.0f)
        blueprint.mMass = assembly->GetMass();
    if (blueprint.mArea == 0.0f)
        blueprint.mArea = AssemblyArea(*assembly);
    return true;
}

void BlueprintFileIO::ReloadLinkedPSFiles(Assembly* assembly)
{
    // Particle systems carry no link to a library file yet: nothing to reload.
    (void)assembly;
}

}  // namespace SLV
