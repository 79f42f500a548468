// The part of the scene's shared data that names it: the holder, the name and
// the file it came from. Read through NamesOf(core).
#pragma once

#include <string>

namespace SLV {

struct AssemblySceneLinks;
struct SceneCore;
struct SceneWorldLinks;
class Scene;

struct SceneNames
{
    // The scene holding this core: what an owner stamps on the objects it
    // creates, the context their hook tables are called with. Opaque below
    // world/scene/, never dereferenced there.
    Scene* mScene = nullptr;
    // The tables the scene's objects ask through, stamped with mScene
    // (PutInScene); set by the holder.
    const SceneWorldLinks* mWorldLinks = nullptr;
    const AssemblySceneLinks* mAssemblyLinks = nullptr;

    std::string mName;
    // The scene file last loaded or saved.
    std::u16string mFilePath;
    // The loaded file's own name: its folders and saves keep it even when its
    // header names another scene (mName, then only shown). Empty: mName.
    std::string mFileName;
};

// The part of a core; out of line, so that its readers need only this header.
SceneNames& NamesOf(SceneCore& core);
const SceneNames& NamesOf(const SceneCore& core);
SceneNames* NamesOf(SceneCore* core);
const SceneNames* NamesOf(const SceneCore* core);

}  // namespace SLV
