// Makes the eleven edit-mode pages shipped in data/Editor/ (slv_edit_*.xml)
// the way a designer would in the EDITOR BUILDER window: Lua that calls the
// builder's own script class ("ZurOzududa") on the game's builder, page by
// page, then the builder's own save. The page texts are the Lua files of
// tools/edit_pages/: controls.lua first (the helpers every page uses), then
// one file per page with the page's identifier as its name.
//
//   make_edit_pages <tools/edit_pages folder> <data folder>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <lua.hpp>

#include "foundation/Drives.h"
#include "foundation/SLVLogger.h"
#include "foundation/Strings.h"
#include "game/SLVGame.h"
#include "platform/win/WinApi.h"
#include "script/LuaMan.h"
#include "script/bind/LuaBindings.h"
#include "script/bind/LuaFields.h"
#include "ui/EditModePages.h"

namespace {

using namespace SLV;

bool ReadText(const std::string& path, std::string& text)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    std::ostringstream all;
    all << in.rdbuf();
    text = all.str();
    return true;
}

bool Run(LuaMan& lua, const std::string& path)
{
    std::string text;
    if (!ReadText(path, text))
    {
        std::fprintf(stderr, "make_edit_pages: cannot read %s\n", path.c_str());
        return false;
    }
    if (lua.RunString(text, true))
        return true;
    std::string error;
    lua.GetError(error);
    std::fprintf(stderr, "make_edit_pages: %s: %s\n", path.c_str(), error.c_str());
    return false;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 3)
    {
        std::fprintf(stderr, "usage: make_edit_pages <tools/edit_pages folder> <data folder>\n");
        return 2;
    }
    const std::string pages = argv[1];
    const std::string data = argv[2];
    SLVLogger logger;
    InstallLuaBindings();
    SLVGame game;
    LuaMan lua;
    lua.Open();
    lua_pushglobaltable(lua.mLuaState);
    SetLuaField(lua.mLuaState, -1, "slv", &game);
    lua_pop(lua.mLuaState, 1);
    if (!Run(lua, pages + "/controls.lua"))
        return 1;
    ZurOzududa& builder = game.mEditModePages;
    for (int32_t mode = 0; mode < 11; ++mode)
    {
        // The builder works on the selected page, as the game selects it by the edit mode.
        builder.mPages.selected = mode;
        const std::string name = WStringToString(GetEditModePageName(mode));
        if (!Run(lua, pages + "/" + name + ".lua"))
            return 1;
    }
    // The builder's save writes into the run folder's "Editor"; the files are copied from there.
    CreateFolders(u"DATA:", u"Editor");
    if (!lua.RunString("slv:SaveZurOzududa()", true))
        return 1;
    int written = 0;
    for (int32_t mode = 0; mode < 11; ++mode)
    {
        const std::string name = WStringToString(GetEditModePageName(mode)) + ".xml";
        const std::string from = win::NativePath(ResolvePath(StringToWString("DATA:Editor\\" + name)));
        std::error_code error;
        std::filesystem::copy_file(from, data + "/Editor/" + name, std::filesystem::copy_options::overwrite_existing,
                                   error);
        if (!error)
            ++written;
        else
            std::fprintf(stderr, "make_edit_pages: %s: %s\n", name.c_str(), error.message().c_str());
    }
    lua.Close();
    std::printf("make_edit_pages: %d pages written\n", written);
    return written == 11 ? 0 : 1;
}
