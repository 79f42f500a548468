/*
 * Builds the memory log of a fresh game and walks it once from front to back with a single moving
 * position, so each expected part has to come after the one before it. The walk passes the header,
 * the statistics and two scene reports, and the size labels are then gathered line by line from
 * where it stopped.
 */
#include "editor/MemoryLog.h"
#include "foundation/SLVLogger.h"
#include "foundation/Strings.h"
#include "game/SLVGame.h"
#include "render/PictureMan.h"
#include "render/Renderer.h"
#include "render/TextureMan.h"

#include <gtest/gtest.h>

#include <vector>

namespace SLV {
namespace {

TEST(MemoryLog, StatisticsComeBeforeTheSceneStatisticsAndReportsThenEightSizes)
{
    // As locals these are destroyed in reverse order, so the game goes before the renderer, the
    // managers and the logger.
    SLVLogger logger;
    PictureMan pictures;
    TextureMan textures;
    Renderer renderer;
    SLVGame game;
    std::string rendererStats;
    renderer.Records().GetStatsText(rendererStats);

    const std::string text = BuildMemoryLogText(game);
    // A backward search that starts at 0 can only match at the very beginning, so 0 means the text
    // opens with this header.
    EXPECT_EQ(text.rfind("Solvane memory log file \r\n" + GetUserComputerName() + "\r\n", 0), 0u);
    // Each part once, in this order.
    size_t at = 0;
    for (const std::string& part : {std::string("PICTURES: "), std::string("TEXTURES: "), rendererStats,
                                    std::string("DAYLIGHT ANIMATION: "), std::string("SCENE:"), std::string("SCENE:")})
    {
        size_t found = text.find(part, at);
        ASSERT_NE(found, std::string::npos) << part;
        // Stepping past the match makes the second "SCENE:" need an occurrence of its own.
        at = found + part.size();
    }
    // Then the memory report of each scene, its blocks in order.
    for (int scene = 0; scene < 2; ++scene)
        for (const char* part : {"SCENE: ", "\r\n\r\n WorldGrid:\r\n  buffers: ", " TOs:  ( 0 )\r\n  meshes: 0\r\n",
                                 " MOs:  ( 0 )\r\n", " PSs:  ( 0 )\r\n", "  parameters: 0\r\n"})
        {
            size_t found = text.find(part, at);
            ASSERT_NE(found, std::string::npos) << part;
            at = found + std::string(part).size();
        }
    std::vector<std::string> labels;
    for (size_t line = text.find("\r\n", at); line != std::string::npos; line = text.find("\r\n", line + 2))
    {
        const size_t start = line + 2;
        const size_t colon = text.find(": ", start);
        const size_t end = text.find("\r\n", start);
        // A colon beyond the line's end belongs to a later line, so a line without a label adds
        // nothing.
        if (colon != std::string::npos && colon < end)
            labels.push_back(text.substr(start, colon + 2 - start));
    }
    EXPECT_EQ(labels, (std::vector<std::string>{"TO: ", "MO: ", "PS: ", "Polygon: ", "VectorBorder: ",
                                                "FourBezier: ", "Mesh: ", "STRING: "}));
    EXPECT_NE(text.find("STRING: " + IntToString(int32_t(sizeof(std::string))) + "\r\n\r\n\r\n\r\n"),
              std::string::npos);
}

}  // namespace
}  // namespace SLV
