// Tiny blueprints written into a scratch library below the data folder, and
// the scene that builds and saves them. Pictures live in a private folder
// below "Textures"; the library, its backups and its script folder are
// removed at the end.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "assembly/Assembly.h"
#include "common/ScratchFolder.h"
#include "common/SharedOwners.h"
#include "foundation/Vector.h"
#include "render/PictureFixtures.h"

namespace SLV::test {

class BlueprintFixture : public TextureFolderTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Texture name of a picture file of the fixture's folder.
    std::string Texture(const std::string& file) const;
    BlueprintMO& AddMO(Blueprint& b, const std::string& name, const std::string& file, VectorF position,
                       bool master = false) const;
    BlueprintJoint& AddJoint(Blueprint& b, const std::string& name, const std::string& a, const std::string& bName,
                             VectorF anchorA = {}, VectorF anchorB = {}) const;
    // A new world assembly whose blueprint is called name.
    Assembly* NewAssembly(const std::string& name) const;
    bool Build(Assembly* assembly, VectorF position = {}, float angle = 0.0f, bool refresh = false,
               bool moveOnly = false, bool hologram = false, float hue = 0.0f, float darkening = 1.0f) const;
    // Saves the assembly into the scratch library; the preview is a tiny PNG.
    bool Save(Assembly* assembly, const std::string& type = "Solvane Blueprint") const;
    // Loads name.png of the scratch library into a new world assembly at
    // (5, 5); null (and the assembly deleted) when the load fails.
    Assembly* Load(const std::string& name, bool startPose = false, int32_t scriptMode = 0,
                   const std::u16string& explicitPath = u"") const;
    // Library folder below "DATA:" and its native path.
    std::u16string Library() const;
    std::string LibraryNative() const { return mData->NativePath(); }

    // One of the scene's owners.
    template <class Owner>
    Owner& Own() const
    {
        return OwnerOf<Owner>(*mScene);
    }

    // The holder behind the objects' scene pointer, and its shared lists.
    OwnScene mScene;
    SceneCore* mCore = nullptr;
    std::unique_ptr<TempDataFolder> mData;
    // The library's own folders below "Scripts", "Textures" and "Audio".
    std::vector<std::string> mOwnFolders;
    std::string mScriptsNative;
};

}  // namespace SLV::test
