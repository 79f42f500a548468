// The render-dependent pending actions, owned by the game: saves with preview
// pictures, resaves, texture renders and day-light baking steps wait in
// requests (flags and names of the game and of its scenes) until the frame
// driver serves them between the update and the drawing.
//
// The actions come in three groups. In each group the conditions are tested
// in a fixed order and only the first that holds runs in this frame; every
// request is cleared when it is taken, and a request that did not run stays
// pending for a later frame.
#pragma once

#include <cstdint>
#include <string>

namespace SLV {

class Assembly;
class PS;
class SLVGame;
class Scene;

class PendingActions
{
public:
    explicit PendingActions(SLVGame& game) : mGame(game) {}
    PendingActions(const PendingActions&) = delete;
    PendingActions& operator=(const PendingActions&) = delete;

    // Each runs the first action of its group whose condition holds and
    // returns its number (1 up), or 0 when none held.
    int RunGroupA();
    int RunGroupB();
    int RunGroupC();

    // Saves the particle system a scene edits.
    void SaveEditedPS(Scene* scene);
    // Saves one material particle system through the preloading scene.
    void SaveMaterialPS(PS* ps);
    // The day-light bake's progress in whole percent.
    static std::string DayLightProgressText(int32_t done, int32_t all);

    // The side of the thumbnails of scenes saved to the library.
    int32_t mLibraryThumbnailSide = 1024;

private:
    void SaveEditedBlueprint(Scene& scene);
    void SaveMaterialPSs();
    void SaveSceneToMainLibrary(Scene& scene);
    void SaveLibrarySceneAs(const std::string& newName);
    void SaveLibraryBlueprintAs(const std::string& newName);
    void SaveSelectedPSAs(const std::string& newName);
    void ResaveQueuedBlueprints();
    void SaveSceneFragment(const std::string& name);
    void CreateTextureFromLayer(const std::string& name);
    void ExportAllBlueprints();
    void ResaveAllBlueprints();
    void BakeDayLightStep(Scene& scene);
    void ShowSceneLoadMessage();

    bool Rendering() const;
    // A message frame over the scene, unless a video plays.
    void Message(const std::string& title, const std::string& subtitle, uint8_t alpha);
    // Thumbnail, preview picture and blueprint file; nothing is written when
    // the thumbnail does not render or the name is no plain file name.
    void SaveBlueprintWithPreview(Scene& scene, Assembly& assembly, const std::u16string& folder, bool bookStatistics);
    // A library blueprint loaded off the world, saved again (under a new name when given).
    void ResaveLibraryBlueprint(const std::u16string& folder, const std::u16string& fileName,
                                const std::string* newName, bool bookStatistics);
    void EndInputFrame();

    SLVGame& mGame;
};

}  // namespace SLV
