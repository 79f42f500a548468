// The shipped edit-mode pages against the shipped demo scene: every
// control's Lua, as the page hands it to the poll, runs in the scene's Lua
// state without an error: the reading of each value, and each change with a
// value of the control's kind. The demo scene holds a light, its activity and
// the blueprint editor's blueprint, so those pages and the scene's and the
// tests' run on their object; the others run without one. A misspelt call or
// a value of the wrong type fails here, not in a designer's hands.
#include <gtest/gtest.h>

#include <string>

#include "common/SharedGame.h"
#include "common/SharedOwners.h"
#include "common/ShippedData.h"
#include "foundation/settings/UserConfig.h"
#include "game/GameSceneFiles.h"
#include "game/SLVGame.h"
#include "script/LuaMan.h"
#include "ui/EditModePages.h"
#include "ui/EditWindow.h"
#include "ui/EditWindowMan.h"
#include "world/SceneCore.h"
#include "world/SceneEditorState.h"
#include "world/SelectionInfo.h"
#include "world/scene/Scene.h"

namespace SLV {
namespace {

// The text of a JavaScript text literal as the pages store it ('...' with
// backslash escapes); the empty text for anything else.
std::string Unquote(const std::string& literal)
{
    if (literal.size() < 2 || literal.front() != '\'' || literal.back() != '\'')
        return std::string();
    std::string text;
    for (size_t i = 1; i + 1 < literal.size(); ++i)
    {
        if (literal[i] == '\\' && i + 2 < literal.size())
            ++i;
        text += literal[i];
    }
    return text;
}

std::string Param(const EdyControl& control, const char* name)
{
    for (int32_t i = 0; i < control.mParamNames.count; ++i)
        if (control.GetParamName(i) == name)
            return Unquote(control.GetParam(i));
    return std::string();
}

const EdyControl* FindControl(const EdyPage& page, const std::string& id)
{
    for (int32_t c = 0; c < page.mControls.count; ++c)
        if (page.mControls.data[c]->GetName() == "\"" + id + "\"")
            return page.mControls.data[c];
    return nullptr;
}

TEST(EditModePageBindings, EveryControlsLuaRunsOnTheDemoScene)
{
    test::InstallShippedData({"Editor", "Scenes/Roduriv.png", "Scenes/slv_default_materials.xml", "Textures/Roduriv",
                              "Textures/Lights"});
    SLVGame& game = test::SharedGame();
    game.mSceneFiles->LoadSceneNow(u"Roduriv.png");
    SceneCore& scene = test::CoreOf(game.mGameScene);
    ASSERT_EQ(scene.mName, "Roduriv");
    game.mCurrentScene = &game.mGameScene;
    ZurOzududa& pages = game.mEditModePages;
    pages.Load(EditorPagesFolder);
    ASSERT_EQ(pages.mPages.count, 11);
    LuaMan& lua = *scene.mLuaMan;
    // Each mode's object selected, as a designer's click would.
    ASSERT_TRUE(lua.RunString("scene:SelectLightByIndex(0) scene:SelectPSByIndex(0) scene:SelectAssemblyByIndex(0) "
                              "scene:SAS_SelectMO(0) scene:SelectJointByIndex(0) scene:SelectPhysicsMaterial(0)",
                              true));
    // The updates go to the page that asked, as during the poll.
    if (game.mEditWindows.mWindows.count == 0)
        game.mEditWindows.CreateWindows(VectorI(1280, 800));

    // A value of each kind for the changes: lists take row 0.
    struct Kind
    {
        const char* kind;
        const char* script;
        const char* value;
    };
    const Kind kinds[] = {
        {"number", "lua onchange", "1"},        {"slider", "lua onchange", "1"},
        {"stringbox", "lua onchange", "'Roduriv'"}, {"color", "lua onchange", "'#204060'"},
        {"checkbox", "lua on check", "true"},   {"checkbox", "lua on uncheck", "false"},
        {"listbox", "lua onselect", "0"},
    };
    // What each page edits: there, so that its changes run too.
    const char* const objects[11] = {"scene", "scene:GetEditBlueprint()", "scene:SAS()", "scene:SMO()", "scene:SJ()",
                                     "scene:SPS()", "scene:SLI()", "scene:STO()", "scene:SCN()", "scene:SM()", "slv"};
    int runs = 0;
    for (int32_t mode = 0; mode < 11; ++mode)
    {
        scene.mEditWhat = mode;
        game.mEditWindows.SetCurrentWindow(mode);
        // The demo scene has a light, its activity and the editor's blueprint;
        // the pages of the other objects run their Lua without one.
        if (mode == 0 || mode == 1 || mode == 6 || mode == 8 || mode == 10)
        {
            EXPECT_TRUE(lua.RunString(std::string("assert(") + objects[mode] + ")", true))
                << "nothing to edit in mode " << mode;
        }
        const EdyPage& page = *pages.mPages.data[mode];
        for (int32_t c = 0; c < page.mControls.count; ++c)
        {
            const EdyControl& control = *page.mControls.data[c];
            std::vector<std::string> scripts;
            if (!Param(control, "lua to get value").empty())
                scripts.push_back("edy_value = nil " + Param(control, "lua to get value"));
            for (const Kind& k : kinds)
                if (control.GetKind() == k.kind && !Param(control, k.script).empty())
                    scripts.push_back("edy_value = " + std::string(k.value) + " " + Param(control, k.script));
            for (const std::string& script : scripts)
            {
                lua.ClearErrors();
                const bool ran = lua.RunString(script, true);
                std::string error;
                if (!ran)
                    lua.GetError(error);
                EXPECT_TRUE(ran) << "mode " << mode << ", " << control.GetName() << ": " << error << "\n" << script;
                ++runs;
            }
        }
        // The page's watch reads every value at once.
        lua.ClearErrors();
        EXPECT_TRUE(lua.RunString("edy_keys = nil", true));
    }
    EXPECT_GT(runs, 300);
    game.mEditWindows.SetCurrentWindow(-1);
    scene.mEditWhat = 0;
}

// The SCENE page's texture from the selected terrain: its button asks the
// frame for a picture of the selection's one layer, nothing for no selection
// or one over several layers; its scale field sets the game's.
TEST(EditModePageBindings, TheScenePageAsksForATextureOfTheSelectedTerrainsLayer)
{
    test::InstallShippedData({"Editor", "Scenes/Roduriv.png", "Scenes/slv_default_materials.xml", "Textures/Roduriv",
                              "Textures/Lights"});
    SLVGame& game = test::SharedGame();
    game.mSceneFiles->LoadSceneNow(u"Roduriv.png");
    game.mCurrentScene = &game.mGameScene;
    ZurOzududa& pages = game.mEditModePages;
    pages.Load(EditorPagesFolder);
    ASSERT_EQ(pages.mPages.count, 11);
    const EdyPage& page = *pages.mPages.data[0];
    const EdyControl* button = FindControl(page, "scene_texture");
    const EdyControl* scale = FindControl(page, "scene_createtexturescale");
    ASSERT_TRUE(button && scale);
    LuaMan& lua = *test::CoreOf(game.mGameScene).mLuaMan;
    SelectionInfo& selection = game.mCurrentScene->EditorState().mSelection;

    struct Case
    {
        const char* what;
        int32_t count, first, last;
        bool asked;
    };
    const Case cases[] = {
        {"one object", 1, 2, 2, true},
        {"three on one layer", 3, -1, -1, true},
        {"nothing selected", 0, 0, 0, false},
        {"two layers", 2, 0, 1, false},
    };
    for (const Case& c : cases)
    {
        game.mCreateTextureRequest.clear();
        game.mCreateTextureLayer = 0;
        selection.mTOCount = c.count;
        selection.mFirstLayer = c.first;
        selection.mLastLayer = c.last;
        EXPECT_TRUE(lua.RunString(Param(*button, "lua on click"), true)) << c.what;
        EXPECT_EQ(!game.mCreateTextureRequest.empty(), c.asked) << c.what;
        EXPECT_EQ(game.mCreateTextureLayer, c.asked ? c.first : 0) << c.what;
    }
    game.mCreateTextureRequest.clear();
    game.mCreateTextureLayer = 0;
    selection.mTOCount = 0;

    EXPECT_TRUE(lua.RunString("edy_value = 2 " + Param(*scale, "lua onchange"), true));
    EXPECT_FLOAT_EQ(game.mCreateTextureScale, 2.0f);
    game.mCreateTextureScale = 0.5f;
}

}  // namespace
}  // namespace SLV
