// Copies into the scene from another scene's lists (the game copies the
// current scene's selection into its copying scene before a fragment is
// saved), and PS trees saved into the PS libraries. Every copy goes through
// the object's own record in a temporary File. Also holds the blueprint
// editor's clipboards, and finds the particle system being edited, which the
// saves take.
#pragma once

#include <cstdint>
#include <string>

#include "foundation/DefaultMan.h"
#include "foundation/File.h"
#include "world/SceneParts.h"

namespace SLV {

class Assembly;
class LayerList;
class LightList;
class PS;
class PSList;
class SceneContent;
class SceneFields;
class SceneTerrain;
class TO;
struct SceneEditorState;

class SceneCopies : public SceneParts
{
public:
    SceneCopies(SceneCore& core, SceneContent& content, SceneTerrain& terrain, SceneFields& fields,
                SceneEditorState& editorState);

    bool CopyLayersFrom(const LayerList& source);
    bool CloneSelectedTOsFrom(const DefaultMan<TO>& source);
    bool CloneSelectedLightsFrom(const LightList& source);
    bool CloneSelectedPSsFrom(const PSList& source);

    // PS trees saved into "Particle Systems" or "Material PSs" by the game's
    // next pending action; the file name comes percent-encoded from the pages.
    void SavePSToPSLib(const std::string& fileName);
    void SaveSelectedPSToPSLib();
    // The particle system being edited, as the editor resolves it (a
    // material slot's, the blueprint editor's, the scene list's selection, a
    // selected child); without an editor only one put into editing directly;
    // null when none.
    PS* GetSelectedPS() const;
    // Moves the particle-system selection one level up its tree.
    void SelectParentPS();
    void SavePSToMaterialPSLib(const std::string& fileName, PS* ps);
    // The pending save's assembly while it is still in one of the scene's
    // lists; null (and forgotten) otherwise.
    Assembly* GetPSSaveAssembly();
    std::u16string GetPSSaveFolder() const { return mSaveBPPath; }
    // Asks the game to save a blueprint (or PS) with its preview picture.
    void RequestBlueprintSave(Assembly* assembly, PS* ps, const std::u16string& path);

    // The pending save the game's frame takes (reads and clears the request).
    bool mSaveBPRequested = false;
    PS* mSaveBPPS = nullptr;
    std::u16string mSaveBPPath;

    // The blueprint editor's clipboards: the entry's record and the object's.
    File mMOClipboardEntry;
    File mMOClipboardFile;
    bool mMOClipboardFull = false;
    File mPSClipboardEntry;
    File mPSClipboardFile;
    bool mPSClipboardFull = false;
    // The PS edit page's copy of a system's properties (with its children).
    File mPSPropsClipboard;

private:
    // The root of the PS's tree into an empty world assembly and a pending
    // save into folder; nothing without a PS or with a name that is not a
    // plain file name once decoded.
    void SavePSTree(const std::string& encodedFileName, PS* ps, const char16_t* folder);

    SceneContent& mContent;
    SceneTerrain& mTerrain;
    SceneFields& mFields;
    SceneEditorState& mEditorState;
};

}  // namespace SLV
