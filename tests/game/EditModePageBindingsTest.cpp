// The shipped edit-mode pages against the shipped demo scene: every
// control's Lua, as the page hands it to the poll, runs in the scene's Lua
// state without an error: the reading of each value, and each change with a
// value of the control's kind. The demo scene holds a light, its activity and
// the blueprint editor's blueprint; a rover and a library particle system are
// placed in it and a material list of one given, so that the assembly,
// joint, particle-system and material pages run on their object too (the
// rover's bodies are not built without the drawing: the object page and
// WATER's run without one).
// A misspelt call or a value of the wrong type fails here, not in a
// designer's hands.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "common/SharedGame.h"
#include "common/SharedOwners.h"
#include "common/ShippedData.h"
#include "editor/EditorFrame.h"
#include "editor/SceneEditorCalls.h"
#include "foundation/UndoHistory.h"
#include "foundation/settings/SLVConfig.h"
#include "foundation/settings/UserConfig.h"
#include "game/GameMusic.h"
#include "game/GameSceneFiles.h"
#include "game/SLVGame.h"
#include "gameplay/SceneContent.h"
#include "particles/PS.h"
#include "persistence/FileLibrary.h"
#include "persistence/SceneUndo.h"
#include "physics/materials/MaterialMan.h"
#include "script/LuaMan.h"
#include "ui/EditModePages.h"
#include "ui/EditWindow.h"
#include "ui/EditWindowMan.h"
#include "world/SceneEditMode.h"
#include "world/SceneEditorHooks.h"
#include "world/SceneEditorState.h"
#include "world/SceneFields.h"
#include "world/SceneLists.h"
#include "world/SceneNames.h"
#include "world/SceneRuntime.h"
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

// The texts of a Lua text in long brackets: the T1, T2 and T3 a page's
// colour button hands the picker.
std::vector<std::string> LongBrackets(const std::string& lua)
{
    std::vector<std::string> texts;
    for (size_t at = lua.find("[["); at != std::string::npos; at = lua.find("[[", at + 2))
        texts.push_back(lua.substr(at + 2, lua.find("]]", at) - at - 2));
    return texts;
}

// The Lua a page runs to read its values again when its key changes
// (edy_watch('...'); as the page holds it).
std::string WatchOf(const EdyPage& page)
{
    for (int32_t c = 0; c < page.mControls.count; ++c)
        if (page.mControls.data[c]->GetKind() == "javascript")
        {
            const EdyControl& control = *page.mControls.data[c];
            const std::string text = control.mParamNames.count > 0 ? control.GetParam(0) : std::string();
            const size_t open = text.find('(');
            const size_t close = text.rfind(')');
            if (open != std::string::npos && close != std::string::npos && close > open)
                return Unquote(text.substr(open + 1, close - open - 1));
        }
    return std::string();
}

// The shared game with the demo scene current and the shipped pages loaded.
SceneCore& LoadDemoScene(SLVGame& game)
{
    test::InstallShippedData({"Editor", "Scenes/Roduriv.png", "Scenes/slv_default_materials.xml", "Textures/Roduriv",
                              "Textures/Lights", "Blueprints/Roduriv Rover.png"});
    game.mSceneFiles->LoadSceneNow(u"Roduriv.png");
    SceneCore& scene = test::CoreOf(game.mGameScene);
    game.mCurrentScene = &game.mGameScene;
    game.mEditModePages.Load(EditorPagesFolder);
    return scene;
}

// A particle system of the scene, as the PS page's ADD places one (the
// library's files stay out of the tests' shared data folder).
PS* PlaceSystem(SLVGame& game)
{
    PS source;
    source.mName = "Sparks";
    PS* ps = test::OwnerOf<SceneContent>(game.mGameScene).AddPSCopy(&source, false, nullptr);
    if (ps)
        ps->mIncludeInScene = true;
    return ps;
}

TEST(EditModePageBindings, EveryControlsLuaRunsOnTheDemoScene)
{
    SLVGame& game = test::SharedGame();
    SceneCore& scene = LoadDemoScene(game);
    ASSERT_EQ(NamesOf(scene).mName, "Roduriv");
    ZurOzududa& pages = game.mEditModePages;
    ASSERT_EQ(pages.mPages.count, 11);
    LuaMan& lua = *RuntimeOf(scene).mLuaMan;
    SceneEditorCalls editor;
    MaterialMan materials;
    materials.AddNew()->mName = "Stone";
    struct Restore
    {
        MaterialMan* materials = gMaterialMan;
        ~Restore()
        {
            SetSceneEditorHooks(nullptr);
            gMaterialMan = materials;
        }
    } restore;
    SetSceneEditorHooks(&editor);
    gMaterialMan = &materials;
    ASSERT_TRUE(lua.RunString("assert(scene:AddAssembly('Roduriv Rover', VectorF(0, 300)):GetBlueprint())", true));
    ASSERT_TRUE(PlaceSystem(game));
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
        EditModeOf(scene).mEditWhat = mode;
        game.mEditWindows.SetCurrentWindow(mode);
        if (mode != 3 && mode != 7)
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
    EditModeOf(scene).mEditWhat = 0;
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
    LuaMan& lua = *RuntimeOf(test::CoreOf(game.mGameScene)).mLuaMan;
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

// A change through a page is an undo step exactly when it changes the
// scene: the engine's test switches and the game's music are not the
// scene's, and an undo must never take back something other than what the
// designer sees undone.
TEST(EditModePageBindings, OnlyChangesOfTheSceneAreUndoSteps)
{
    SLVGame& game = test::SharedGame();
    SceneCore& scene = LoadDemoScene(game);
    ASSERT_EQ(NamesOf(scene).mName, "Roduriv");
    ASSERT_TRUE(gSLVOptions);
    game.mMusicLocked = false;
    const UndoHistory& history = test::OwnerOf<SceneUndo>(game.mGameScene).mUndo;
    LuaMan& lua = *RuntimeOf(scene).mLuaMan;
    GameMusic& music = *game.mMusic;
    const int32_t song = music.FindSong("7 Genesis.ogg");
    ASSERT_GE(song, 0);
    music.mCurrentSong.clear();
    music.mRequestedSong = -1;
    struct Case
    {
        int32_t mode;
        const char* id;
        const char* script;
        std::string value;
        bool step;
        std::function<bool()> changed;
    };
    const Case cases[] = {
        {10, "tests_play3", "lua on uncheck", "false", false, [] { return !gSLVOptions->GetMOSubPlayEnabled(3); }},
        {10, "tests_play3", "lua on check", "true", false, [] { return gSLVOptions->GetMOSubPlayEnabled(3); }},
        {10, "tests_blendsrctest", "lua onchange", "3", false, [] { return gSLVOptions->mBlendSrcTest == 3; }},
        {0, "scene_songs", "lua onselect", std::to_string(song), false,
         [&] { return music.mRequestedSong == song; }},
        {0, "scene_autoplaynextsong", "lua on uncheck", "false", false, [&] { return !music.mAutoPlayNextSong; }},
        {0, "scene_stopmusic", "lua on click", "nil", false, [&] { return music.mStopped && music.mRequestedSong < 0; }},
        {0, "scene_gravityacc", "lua onchange", "7", true, [&] { return test::OwnerOf<SceneFields>(game.mGameScene).mGravityStrength == 7.0f; }},
    };
    for (const Case& c : cases)
    {
        EditModeOf(scene).mEditWhat = c.mode;
        const EdyControl* control = FindControl(*game.mEditModePages.mPages.data[c.mode], c.id);
        ASSERT_TRUE(control) << c.id;
        const int32_t before = history.GetCount();
        lua.ClearErrors();
        EXPECT_TRUE(lua.RunString("edy_value = " + c.value + " " + Param(*control, c.script), true))
            << c.id;
        EXPECT_TRUE(c.changed()) << c.id << " did not change what it shows";
        EXPECT_EQ(history.GetCount() - before, c.step ? 1 : 0) << c.id << " " << c.script;
    }
    // The TESTS page has no UNDO of its own to take back a scene edit.
    EXPECT_FALSE(FindControl(*game.mEditModePages.mPages.data[10], "tests_undo"));
    EXPECT_TRUE(FindControl(*game.mEditModePages.mPages.data[0], "scene_undo"));
    music.mAutoPlayNextSong = true;
    music.mStopped = false;
    gSLVOptions->SetMOSubPlayEnabled(3, true);
    EditModeOf(scene).mEditWhat = 0;
}

// The PARTICLE SYSTEM page: its ADD places nothing and records nothing
// while the library has nothing chosen (placing the chosen one is the
// particle-system journey's); a change of a placed system's emission is one
// undo step, and the page's UNDO takes it back.
TEST(EditModePageBindings, ThePSPagesEmissionIsOneUndoStepAndItsAddNeedsAChoice)
{
    SLVGame& game = test::SharedGame();
    SceneCore& scene = LoadDemoScene(game);
    FileLibrary nothingChosen;
    // The editor answers which system is edited, as in the game; both are
    // put back whatever ends the case.
    SceneEditorCalls editor;
    struct Restore
    {
        FileLibrary* library = gPSLib;
        ~Restore()
        {
            SetSceneEditorHooks(nullptr);
            gPSLib = library;
        }
    } restore;
    SetSceneEditorHooks(&editor);
    gPSLib = &nothingChosen;
    EditModeOf(scene).mEditWhat = 5;
    const EdyPage& page = *game.mEditModePages.mPages.data[5];
    const UndoHistory& history = test::OwnerOf<SceneUndo>(game.mGameScene).mUndo;
    LuaMan& lua = *RuntimeOf(scene).mLuaMan;
    const auto run = [&](const char* id, const char* script, const std::string& value) {
        const EdyControl* control = FindControl(page, id);
        ASSERT_TRUE(control) << id;
        lua.ClearErrors();
        std::string error;
        if (!lua.RunString("edy_value = " + value + " " + Param(*control, script), true))
            lua.GetError(error);
        EXPECT_EQ(error, "") << id;
    };

    const int32_t systems = ListsOf(scene).mPSs.mPSs.count;
    const int32_t steps = history.GetCount();
    run("ps_add", "lua on click", "nil");
    EXPECT_EQ(ListsOf(scene).mPSs.mPSs.count, systems);
    EXPECT_EQ(history.GetCount(), steps);

    ASSERT_TRUE(PlaceSystem(game));
    ASSERT_TRUE(lua.RunString("scene:SelectPSByIndex(" + std::to_string(systems) + ") assert(scene:SPS())", true));
    const int32_t count = ListsOf(scene).mPSs.mPSs.data[systems]->mEmittingCount;
    run("ps_emittingcount", "lua onchange", std::to_string(count + 20));
    EXPECT_EQ(ListsOf(scene).mPSs.mPSs.data[systems]->mEmittingCount, count + 20);
    EXPECT_EQ(history.GetCount(), steps + 1);
    run("ps_undo", "lua on click", "nil");
    ASSERT_EQ(ListsOf(scene).mPSs.mPSs.count, systems + 1);
    EXPECT_EQ(ListsOf(scene).mPSs.mPSs.data[systems]->mEmittingCount, count);
    EditModeOf(scene).mEditWhat = 0;
}

// The LIGHT page's COLOR PICKER: what the picker runs with the page's
// texts, as its page composes it (T1, the colour, T2 on a move, T3 on OK),
// gives the light the colour in one undo step and has the LIGHT page read its
// values again, since the picker's Lua runs from the picker's window.
TEST(EditModePageBindings, AColourChosenInThePickerIsTheLightsAndOneUndoStep)
{
    SLVGame& game = test::SharedGame();
    SceneCore& scene = LoadDemoScene(game);
    LuaMan& lua = *RuntimeOf(scene).mLuaMan;
    ASSERT_TRUE(lua.RunString("scene:SelectLightByIndex(0) assert(scene:SLI())", true));
    EditModeOf(scene).mEditWhat = 6;
    const EdyControl* button = FindControl(*game.mEditModePages.mPages.data[6], "light_color_pick");
    ASSERT_TRUE(button);
    // The picker gets T1, T2 and T3 as the button's Lua hands them over, in
    // Lua's long brackets.
    const std::string click = Param(*button, "lua on click");
    ASSERT_NE(click.find("slv:ColorPickStart(\"light_color\", o:GetColor(), [["), std::string::npos) << click;
    const std::vector<std::string> texts = LongBrackets(click);
    ASSERT_EQ(texts.size(), 3u) << click;
    const UndoHistory& history = test::OwnerOf<SceneUndo>(game.mGameScene).mUndo;
    const int32_t steps = history.GetCount();
    for (const char* color : {"ColorRGBA(200,40,30,255)", "ColorRGBA(220,20,10,255)"})
        ASSERT_TRUE(lua.RunString("edy_keys = {light = 'seen'} " + texts[0] + color + texts[1], true)) << texts[1];
    ASSERT_TRUE(lua.RunString(texts[0] + "ColorRGBA(230,10,0,255)" + texts[2], true)) << texts[2];
    ASSERT_TRUE(lua.RunString("local c = scene:SLI():GetColor() assert(c.mRed == 230 and c.mGreen == 10 and "
                              "c.mBlue == 0, tostring(c)) assert(edy_keys.light == nil)",
                              true));
    EXPECT_EQ(history.GetCount(), steps + 1) << "one series, one step";
    EditModeOf(scene).mEditWhat = 0;
}

// A Hinge in an emptied world and a Kelvan in the blueprint editor.
void PlaceHingeAndKelvan(SLVGame& game, EditorFrame& frame, const std::function<void(const std::string&)>& run)
{
    test::InstallShippedData({"Blueprints/Hinge.png", "Blueprints/Kelvan Crazy Bob.png"});
    game.mGameScene.Clear();
    // (A blueprint left changed would ask to be saved before the load.)
    run("scene:AddAssembly('Hinge', VectorF(0, 300)) scene:ClearBlueprintForEditing() "
        "slv:LoadBlueprintForEditing('Blueprints\\\\Kelvan Crazy Bob.png', false, 0, false) scene:RefreshEditBP()");
    // The frame builds the edited blueprint into the editor's lists.
    frame.RefreshEditedAssembly(game.mGameScene);
}

// The JOINT page on the edited blueprint's joint after a joint of the world
// with the same id (the two lists count ids apart): the page must read its
// values again when the designer goes from one to the other (it kept showing
// the world's joint). A change of the blueprint's joint goes to the
// blueprint's history, and the page's UNDO takes it back from there.
TEST(EditModePageBindings, TheJointPageTellsABlueprintsJointFromItsTwinAndUndoesIt)
{
    SLVGame& game = test::SharedGame();
    SceneCore& scene = LoadDemoScene(game);
    LuaMan& lua = *RuntimeOf(scene).mLuaMan;
    // The editor answers which joint is edited, as in the game.
    SceneEditorCalls editor;
    struct Restore
    {
        ~Restore() { SetSceneEditorHooks(nullptr); }
    } restore;
    SetSceneEditorHooks(&editor);
    if (game.mEditWindows.mWindows.count == 0)
        game.mEditWindows.CreateWindows(VectorI(1280, 800));
    const EdyPage& page = *game.mEditModePages.mPages.data[4];
    const std::string watch = WatchOf(page);
    ASSERT_FALSE(watch.empty());
    const EdyControl* angle = FindControl(page, "joint_angularspringangle");
    const EdyControl* undo = FindControl(page, "joint_undo");
    ASSERT_TRUE(angle && undo);
    const auto run = [&](const std::string& script) {
        lua.ClearErrors();
        std::string error;
        if (!lua.RunString(script, true))
            lua.GetError(error);
        EXPECT_EQ(error, "") << script;
    };

    EditModeOf(scene).mEditWhat = 4;
    game.mEditWindows.SetCurrentWindow(4);
    // The world's first joint and one of the editor's have the same id (the
    // lists count their ids apart).
    EditorFrame frame(game);
    PlaceHingeAndKelvan(game, frame, run);
    run("twin = nil assert(scene:SelectJointByIndex(0)) local id = scene:SJ():GetID() "
        "local b = scene:GetEditBlueprint() for j = 0, scene:GetEditAssembly():GetJointCount() - 1 do "
        "b:SelectJoint(j) scene:SelectEditBlueprintJoint() "
        "if not twin and scene:SJ_IsInEditBP() and scene:SJ():GetID() == id then twin = j end end "
        "assert(twin, 'no joint of the Kelvan has the id ' .. id)");
    run("edy_keys = nil scene:SelectJointByIndex(0) assert(not scene:SJ_IsInEditBP()) " + watch +
        " world_key = edy_keys.joint");
    run("scene:GetEditBlueprint():SelectJoint(twin) scene:SelectEditBlueprintJoint() assert(scene:SJ_IsInEditBP()) " +
        watch + " assert(edy_keys.joint ~= world_key, 'the page kept the world joint')");

    run("joint_angle = scene:SJ():GetAngularSpringAngle()");
    run("assert(joint_angle ~= 37) edy_value = 37 " + Param(*angle, "lua onchange"));
    run("assert(scene:SJ():GetAngularSpringAngle() == 37)");
    run(Param(*undo, "lua on click"));
    run("assert(scene:SJ_IsInEditBP()) assert(scene:SJ():GetAngularSpringAngle() == joint_angle, "
        "'UNDO left ' .. scene:SJ():GetAngularSpringAngle())");
    run("scene:ClearBlueprintForEditing() world_key = nil joint_angle = nil twin = nil");
    game.mEditWindows.SetCurrentWindow(-1);
    EditModeOf(scene).mEditWhat = 0;
}

// A placed object of the world is built from the activity, not from the
// scene's snapshot: a scene undo step could not give its change back (UNDO
// said it was applied and the value stayed). The page keeps such changes
// itself, on the object it changed whatever is selected since; a blueprint
// part's change still goes to the blueprint's history.
TEST(EditModePageBindings, ThePagesUndoAndRedoAWorldObjectsChangeThemselves)
{
    SLVGame& game = test::SharedGame();
    SceneCore& scene = LoadDemoScene(game);
    LuaMan& lua = *RuntimeOf(scene).mLuaMan;
    SceneEditorCalls editor;
    struct Restore
    {
        ~Restore() { SetSceneEditorHooks(nullptr); }
    } restore;
    SetSceneEditorHooks(&editor);
    if (game.mEditWindows.mWindows.count == 0)
        game.mEditWindows.CreateWindows(VectorI(1280, 800));
    const UndoHistory& sceneHistory = test::OwnerOf<SceneUndo>(game.mGameScene).mUndo;
    const auto run = [&](const std::string& script) {
        lua.ClearErrors();
        std::string error;
        if (!lua.RunString(script, true))
            lua.GetError(error);
        EXPECT_EQ(error, "") << script;
    };
    EditorFrame frame(game);
    PlaceHingeAndKelvan(game, frame, run);
    // Two bare objects of the world (the Hinge's bodies are not built
    // without the drawing).
    SceneContent& content = test::OwnerOf<SceneContent>(game.mGameScene);
    ASSERT_TRUE(content.AddMO(false) && content.AddMO(false));

    struct Case
    {
        const char* what;
        int32_t mode;
        const char* control;
        const char* script;  // of the control, run with edy_value 37
        const char* select;  // the object, then edited is its handle
        const char* elsewhere;  // the selection the designer goes on to
        const char* read;  // what the change shows on
        const char* changed;  // its value after the change
        bool blueprint;
        bool picker = false;  // the colour picker's moves and OK after the click
    };
    const Case cases[] = {
        {"world object's density", 3, "mo_density", "lua onchange", "assert(scene:SelectMOByIndex(0)) edited = scene:SMO()",
         "assert(scene:SelectMOByIndex(1))", "edited:GetDensity()", "37", false},
        // The button switches several properties: all come back.
        {"world object made indestructible", 3, "mo_indestructible", "lua on click",
         "assert(scene:SelectMOByIndex(1)) edited = scene:SMO() edited:SetDestructionDefaults() edited:SetAllowMelting(false)",
         "assert(scene:SelectMOByIndex(0))",
         "tostring(edited:GetAllowBreaking()) .. tostring(edited:GetAllowMelting()) .. tostring(edited:GetAtomizable())",
         "'falsefalsefalse'", false},
        {"world object's colour from the picker", 3, "mo_color_pick", "lua on click",
         "assert(scene:SelectMOByIndex(0)) edited = scene:SMO()", "assert(scene:SelectMOByIndex(1))",
         "edited:GetColor().mRed", "230", false, true},
        {"placed assembly's stay active", 2, "asm_stayactive", "lua onchange",
         "assert(scene:SelectAssemblyByIndex(0)) edited = scene:SAS() assert(edited:GetName() == 'Hinge')", "",
         "edited:GetStayActive()", "37", false},
        {"placed assembly hidden", 2, "asm_hidden", "lua on check",
         "assert(scene:SelectAssemblyByIndex(0)) edited = scene:SAS()", "", "edited:GetHidden()", "true", false},
        {"world joint's spring angle", 4, "joint_angularspringangle", "lua onchange",
         "assert(scene:SelectJointByIndex(0)) edited = scene:SJ()", "", "edited:GetAngularSpringAngle()", "37", false},
        // The blueprint's undo builds its parts anew: the selected one is read.
        {"blueprint joint's spring angle", 4, "joint_angularspringangle", "lua onchange",
         "scene:GetEditBlueprint():SelectJoint(0) scene:SelectEditBlueprintJoint() assert(scene:SJ_IsInEditBP())", "",
         "scene:SJ():GetAngularSpringAngle()", "37", true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        EditModeOf(scene).mEditWhat = c.mode;
        game.mEditWindows.SetCurrentWindow(c.mode);
        const EdyPage& page = *game.mEditModePages.mPages.data[c.mode];
        // The page's controls are named after it: mo_density, mo_undo.
        const std::string name = c.control;
        const std::string head = name.substr(0, name.find('_'));
        const EdyControl* control = FindControl(page, c.control);
        const EdyControl* undo = FindControl(page, head + "_undo");
        const EdyControl* redo = FindControl(page, head + "_redo");
        ASSERT_TRUE(control && undo && redo);
        const std::string read = c.read;
        const std::string changed = c.changed;
        run(c.select);
        run("before = " + read + " assert(before ~= " + changed + ")");
        const int32_t sceneSteps = sceneHistory.GetCount();
        run("edy_value = 37 " + Param(*control, c.script));
        if (c.picker)
        {
            const std::vector<std::string> texts = LongBrackets(Param(*control, c.script));
            ASSERT_EQ(texts.size(), 3u);
            run(texts[0] + "ColorRGBA(200,40,30,255)" + texts[1]);
            run(texts[0] + "ColorRGBA(230,10,0,255)" + texts[2]);
        }
        run("assert(" + read + " == " + changed + ", 'the change gave ' .. tostring(" + read + "))");
        EXPECT_EQ(sceneHistory.GetCount(), sceneSteps) << "a scene step that cannot give the value back";
        run(c.elsewhere);
        run(Param(*undo, "lua on click"));
        run("assert(" + read + " == before, 'UNDO left ' .. tostring(" + read + "))");
        run(Param(*redo, "lua on click"));
        run("assert(" + read + " == " + changed + ", 'REDO gave ' .. tostring(" + read + "))");
        run(Param(*undo, "lua on click"));
        run("assert(" + read + " == before, 'UNDO left ' .. tostring(" + read + "))");
        // Nothing more to undo on the world: the value stays.
        if (!c.blueprint)
        {
            run(Param(*undo, "lua on click"));
            run(Param(*undo, "lua on click"));
            run("assert(" + read + " == before)");
        }
    }
    run("scene:ClearBlueprintForEditing() edited = nil before = nil");
    game.mEditWindows.SetCurrentWindow(-1);
    EditModeOf(scene).mEditWhat = 0;
}

// The LIGHT page on a light of the edited blueprint: its change goes to the
// blueprint's history, so the page's UNDO must take it back from there (it
// asked the scene's, which left the change), and the page reads its values
// again when the designer goes from the world's light to the blueprint's.
TEST(EditModePageBindings, TheLightPageUndoesABlueprintsLightInItsHistory)
{
    SLVGame& game = test::SharedGame();
    SceneCore& scene = LoadDemoScene(game);
    LuaMan& lua = *RuntimeOf(scene).mLuaMan;
    SceneEditorCalls editor;
    struct Restore
    {
        ~Restore() { SetSceneEditorHooks(nullptr); }
    } restore;
    SetSceneEditorHooks(&editor);
    if (game.mEditWindows.mWindows.count == 0)
        game.mEditWindows.CreateWindows(VectorI(1280, 800));
    const EdyPage& page = *game.mEditModePages.mPages.data[6];
    const std::string watch = WatchOf(page);
    const EdyControl* radius = FindControl(page, "light_radius");
    const EdyControl* undo = FindControl(page, "light_undo");
    const EdyControl* redo = FindControl(page, "light_redo");
    ASSERT_FALSE(watch.empty());
    ASSERT_TRUE(radius && undo && redo);
    const auto run = [&](const std::string& script) {
        lua.ClearErrors();
        std::string error;
        if (!lua.RunString(script, true))
            lua.GetError(error);
        EXPECT_EQ(error, "") << script;
    };

    test::InstallShippedData({"Blueprints/Kelvan Crazy Bob.png"});
    EditModeOf(scene).mEditWhat = 6;
    game.mEditWindows.SetCurrentWindow(6);
    run("scene:ClearBlueprintForEditing() "
        "slv:LoadBlueprintForEditing('Blueprints\\\\Kelvan Crazy Bob.png', false, 0, false) scene:RefreshEditBP()");
    EditorFrame frame(game);
    frame.RefreshEditedAssembly(game.mGameScene);
    run("edy_keys = nil assert(scene:SelectLightByIndex(0)) assert(not scene:GetLightSelectedEdit()) " + watch +
        " world_key = edy_keys.light");
    run("scene:GetEditBlueprint():SelectLight(0) assert(scene:SelectEditBlueprintLight()) " + watch +
        " assert(edy_keys.light ~= world_key, 'the page kept the world light')");
    run("light_radius = scene:SLI():GetRadius() assert(light_radius ~= 7.5) edy_value = 7.5 " +
        Param(*radius, "lua onchange"));
    run("assert(scene:SLI():GetRadius() == 7.5)");
    run(Param(*undo, "lua on click"));
    run("assert(scene:GetLightSelectedEdit()) assert(scene:SLI():GetRadius() == light_radius, "
        "'UNDO left ' .. scene:SLI():GetRadius())");
    run(Param(*redo, "lua on click"));
    run("assert(scene:SLI():GetRadius() == 7.5, 'REDO left ' .. scene:SLI():GetRadius())");
    run("scene:ClearBlueprintForEditing() world_key = nil light_radius = nil");
    game.mEditWindows.SetCurrentWindow(-1);
    EditModeOf(scene).mEditWhat = 0;
}

}  // namespace
}  // namespace SLV
