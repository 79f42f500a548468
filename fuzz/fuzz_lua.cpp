// Runs arbitrary bytes as a script in a sandboxed scene state: RunString,
// CollectErrors and GetErrorText, and IsEmptyScript on the same bytes. The
// first byte may pick a frame for the rest: the casts handed every kind of
// value, an endless loop around it, or allocations that grow without end.
// The engine's own limits end every run, with small budgets here: its
// instruction-count hook stops a run after a few milliseconds and the
// state's memory limit stops allocations. The state is opened afresh for
// every input, so no input depends on the globals an earlier one left.
//
// A first byte of 0xF4 runs the rest in one long-lived set-up scene instead
// (common/HandleScene.h), with "slv", a game object with the editor's
// frame whose current scene is that one. Method names are in fuzz/dicts/fuzz_lua.dict.
#include <lua.hpp>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>

#include "editor/EditorFrame.h"
#include "foundation/SLVLogger.h"
#include "foundation/settings/SLVConfig.h"
#include "game/SLVGame.h"
#include "physics/materials/MaterialMan.h"
#include "platform/win/WinApi.h"
#include "script/LuaClassMan.h"
#include "script/LuaMan.h"
#include "script/LuaPresetMan.h"

#include "common/HandleScene.h"

using namespace SLV;

namespace {

LuaMan* gLua = nullptr;

// Values of every class a script can hold, for the casts to be handed.
const char* const Prelude =
    "values = {VectorF(1, 2), {}, 12, 'text', true, print, ToAssembly(nil), GetCurrentlyScriptedObject() or false}\n";

std::string Framed(const std::string& text)
{
    if (text.empty())
        return text;
    const std::string rest = text.substr(1);
    switch (uint8_t(text[0]))
    {
    case 0xF1:
        return "for _, v in ipairs(values) do pcall(function() return ToAssembly(v):GetName() end) "
               "pcall(function() return ToBlueprint(v):GetName() end) pcall(function() return ToActivity(v) end) end "
               "local v = (function() " + rest + "\nend)() "
               "pcall(function() return ToAssembly(v):GetName() end) return ToActivity(v)";
    case 0xF2: return "while true do " + rest + "\nend";
    case 0xF3: return "local t = {} local s = 'x' while true do s = s .. s t[#t + 1] = s " + rest + "\nend";
    default: return text;
    }
}

HandleScene* gHandleScene = nullptr;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    static SLVConfig config;
    config.mScriptRunTimeLimit = 0.005f;
    config.mScriptMemoryLimitMB = 64;
    static LuaClassMan classes;
    static LuaPresetMan presets;
    static LuaMan lua;
    gLua = &lua;
    gLua->Open();
    static SLVLogger logger;
    // The handle mode's slv: the editor's frame, a small material list, and
    // the editor's files in a folder of the run's own, removed at exit.
    static MaterialMan materials;
    for (const char* name : {"Stone", "Ice"})
        materials.AddNew()->mName = name;
    static SLVGame game;
    static EditorFrame frame(game);
    game.SetShellHooks(&frame, nullptr, nullptr);
    static const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("slv_fuzz_lua_" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    std::atexit([] {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    });
    frame.mMaterials.mMaterialsFile = win::EnginePath((folder / "materials.xml").string());
    frame.mMaterials.mColorTableFile = win::EnginePath((folder / "ColorPickerTable.slv").string());
    static HandleScene handleScene;
    gHandleScene = &handleScene;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    if (size > 0 && data[0] == 0xF4)
    {
        gHandleScene->Run(text.substr(1));
        return 0;
    }
    gLua->IsEmptyScript(text);
    gLua->RunString(Prelude, true);
    gLua->RunString(Framed(text), true);
    gLua->CollectErrors("fuzz", 1, false);
    for (int i = 0; i < gLua->GetErrorCount(); i += 17)
        gLua->GetErrorText(i);
    gLua->ClearStack();
    gLua->Close();
    gLua->Open();
    return 0;
}
