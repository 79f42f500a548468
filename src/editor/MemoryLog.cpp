/*
 * Gathers the engine's memory statistics and type sizes into one text, saves it and has the shell
 * show it. BuildMemoryLogText asks the picture and texture managers, the renderer, the game scene
 * and the menu scene for their reports and only returns the text; WriteMemoryLog does the writing
 * and opening. The global managers must exist before either is called, as they are used without a
 * null test.
 */
#include "editor/MemoryLog.h"

#include "editor/SceneDebugPanels.h"
#include "foundation/Drives.h"
#include "foundation/File.h"
#include "foundation/SLVLogger.h"
#include "foundation/Strings.h"
#include "game/EditedScene.h"
#include "game/SLVGame.h"
#include "gameplay/SceneUpdate.h"
#include "geometry/Polygon.h"
#include "geometry/TOQuad.h"
#include "particles/PS.h"
#include "physics/MO.h"
#include "render/Mesh.h"
#include "render/PictureMan.h"
#include "render/Renderer.h"
#include "render/TextureMan.h"
#include "world/SceneDayLight.h"
#include "world/TO.h"

namespace SLV {

std::string BuildMemoryLogText(SLVGame& game)
{
    const std::string gap = "\r\n\r\n\r\n";
    std::string text = "Solvane memory log file \r\n" + GetUserComputerName() + "\r\n";
    text += GetDateTimeString() + "\r\n";

    std::string stats;
    text += gap + gPictureMan->GetStatsText(stats);
    text += gap + gTextureMan->GetStatsText(stats);
    text += gap + gRenderer->Records().GetStatsText(stats);
    // Three reports need the game scene, so its EditedScene is kept; the menu scene's is made anew
    // at each of its two uses.
    const EditedScene gameScene = EditedSceneOf(game.mGameScene);
    text += gap + gameScene.dayLight.mDayLight.GetStatsText(stats);
    text += gap + gameScene.update.GetStatsText(stats);
    text += gap + EditedSceneOf(game.mMenuScene).update.GetStatsText(stats);
    text += gap + SceneDebugPanels(gameScene).GetMemoryReport();
    text += gap + SceneDebugPanels(EditedSceneOf(game.mMenuScene)).GetMemoryReport();
    text += gap;

    // Polygon borders have no class of their own in this engine: they count 0.
    const std::pair<const char*, size_t> sizes[] = {
        {"TO: ", sizeof(TO)},
        {"MO: ", sizeof(MO)},
        {"PS: ", sizeof(PS)},
        {"Polygon: ", sizeof(Polygon)},
        {"VectorBorder: ", 0},
        {"FourBezier: ", sizeof(TOQuad)},
        {"Mesh: ", sizeof(Mesh)},
        {"STRING: ", sizeof(std::string)},
    };
    for (const auto& [label, size] : sizes)
        text += label + IntToString(int32_t(size)) + "\r\n";
    text += gap;
    return text;
}

void WriteMemoryLog(SLVGame& game)
{
    // A failed write is said by the save itself; a failed open is not reported.
    const std::u16string path = GetMemLogFilePath();
    WriteTextFile(path, BuildMemoryLogText(game));
    // The file is written first, so that the shell finds the new text. It gets the path from
    // ResolvePath, since a drive name such as DATA: means nothing outside the engine.
    OpenWithShell(u"file://" + ResolvePath(path));
}

}  // namespace SLV
