// A player whose data folder was damaged by crashes and stray files: a
// window layout far too large, a pipe where the build label was, a font
// picture gone, an oversized controller mapping file, the start scene cut in
// half with its last backup empty, and the browser profile a killed run left
// in the temporary folder. The game still starts and draws its planet, each
// damaged file is named in one line, the start scene comes back from its
// dated backup, and the profile folder left behind is gone.
#include "Journey.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace SLV::journey;
namespace fs = std::filesystem;

namespace {

constexpr int W = XServer::Width;
constexpr int H = XServer::Height;

bool PlanetShown(const Picture& p)
{
    return p.Count({W / 2 - 150, H / 2 - 150, 300, 300}, [](Rgb c) { return c.Sum() > 150; }) > 20000;
}

void WriteBytes(const std::string& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

std::string ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::string Int32(int32_t value) { return std::string(reinterpret_cast<const char*>(&value), 4); }

bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

}  // namespace

TEST(DamagedFiles, TheGameStartsNamesEachDamagedFileAndRestoresItsScene)
{
    Journey journey("damaged-files");
    char host[256] = {};
    gethostname(host, sizeof host - 1);
    const passwd* account = getpwuid(geteuid());
    ASSERT_NE(account, nullptr);
    const std::string layout = "Editor/win_layout." + std::string(account->pw_name) + "-" + host + ".slv";
    WriteBytes(journey.Path(layout), std::string(1, char(7)) + Int32(-1073741700) + Int32(100) + Int32(2147483647) +
                                         Int32(-5) + std::string(1, '\0') + Int32(0) + Int32(0));
    fs::remove(journey.Path("Build.txt"));
    ASSERT_EQ(mkfifo(journey.Path("Build.txt").c_str(), 0600), 0);
    fs::remove(journey.Path("Textures/Fonts/FontWhite32.png"));
    WriteBytes(journey.Path("gamecontrollerdb.txt"), std::string(17 << 20, '#'));
    const std::string scene = ReadBytes(journey.Path("Scenes/Roduriv.png"));
    ASSERT_GT(scene.size(), 1000u);
    fs::create_directories(journey.Path("Scenes/backups"));
    WriteBytes(journey.Path("Scenes/Roduriv.png"), scene.substr(0, scene.size() / 2));
    WriteBytes(journey.Path("Scenes/backups/Roduriv.png"), "");
    WriteBytes(journey.Path("Scenes/backups/Roduriv.2026-01-01--00-00-00.png"), scene);
    // What a killed run leaves: its profile folder with the lock file no one holds.
    const std::string left = journey.Folder() + "/../tmp/slv-browser-a1b2c3";
    fs::create_directories(left + "/Default");
    WriteBytes(left + "/slv-owner.lock", "");

    ASSERT_TRUE(journey.Start()) << journey.Tail();
    ASSERT_TRUE(journey.WaitForLog("...finished loading thread", 120)) << "the loading never ended" << journey.Tail();
    ASSERT_TRUE(journey.WaitForScreen(PlanetShown, 60, "planet")) << "no planet drawn" << journey.Tail();

    const std::string said = journey.ErrorOutput();
    for (const std::string& line :
         {"Window layout DATA:Editor\\win_layout." + std::string(account->pw_name), std::string("Build label file "),
          std::string("Font picture DATA:Textures\\Fonts\\FontWhite32.png is missing"),
          std::string("Controller mapping file DATA:gamecontrollerdb.txt is too large"),
          std::string("Scene file DATA:Scenes\\Roduriv.png is damaged")})
        EXPECT_TRUE(Contains(said, line)) << line << "\n" << journey.Tail(30);
    EXPECT_TRUE(journey.WaitForLog(
        "Scene DATA:Scenes\\Roduriv.png is restored from its backup copy DATA:Scenes\\backups\\Roduriv.2026-01-01", 5))
        << journey.Tail(30);
    EXPECT_EQ(ReadBytes(journey.Path("Scenes/Roduriv.png")), scene);
    EXPECT_FALSE(fs::exists(left)) << "the profile folder a killed run left is still there";
    EXPECT_TRUE(journey.Running());
}
