// HTML views on the real headless browser: pages from files, the call
// protocol, frames read back from the GL texture, keys into a text field.
#include <GL/gl.h>
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "common/HiddenGLWindow.h"
#include "common/ScratchFolder.h"
#include "common/SharedBrowser.h"
#include "foundation/Drives.h"
#include "foundation/SLVLogger.h"
#include "platform/win/WinApi.h"
#include "platform/htmlkit/HtmlSystem.h"
#include "render/Texture.h"
#include "ui/CoherentUI.h"
#include "ui/CoherentUIView.h"

namespace SLV {
namespace {

// Answers "ExeScriptGetResult" only when the script gives a value.
const char* const AnsweringPage = R"(<!DOCTYPE html><html><body>
<input id="field" type="text">
<script>
engine.on('ExeScriptGetResult', function (s, id) {
  var r = eval(s);
  if (r !== undefined) engine.call('GetResultString', r, id);
});
document.getElementById('field').focus();
</script></body></html>)";

const char* const GreenPage = R"(<!DOCTYPE html><html><body style="margin:0;background:#00ff00">
<script>engine.on('ExeScriptGetResult', function (s, id) { engine.call('GetResultString', eval(s), id); });</script>
</body></html>)";

// Nothing drawn but one big white glyph at the top left.
const char* const LabelPage =
    "<!DOCTYPE html><html><body style='margin:0'>"
    "<div style='font:bold 60px sans-serif;color:#fff;line-height:60px'>W</div>"
    "</body></html>";

struct Calls
{
    std::vector<std::string> mLog;
};
Calls gCalls;

void RecordCall(const std::string& id, const std::string& event, int index)
{
    gCalls.mLog.push_back("call " + id + " " + event + " " + std::to_string(index));
}

void RecordRemove(const std::string& id)
{
    gCalls.mLog.push_back("remove " + id);
}

TEST(EmptyViewTest, AViewBeforeTheSystemStartsIsEmpty)
{
    ASSERT_EQ(gCoherentUI, nullptr);
    Texture texture;
    texture.mSourceSize = VectorI(16, 16);
    ::testing::internal::CaptureStderr();
    std::unique_ptr<UIView> view = CreateUIView(&texture, 1, 1, "file:///x.html");
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("Error creating CoherentUIView, system is nil"), std::string::npos) << said;
    EXPECT_NE(said.find("Error creating CoherentUIView, systemRenderer is nil"), std::string::npos) << said;
    view->Update(0.1f);
    view->LoadURL("file:///y.html");
    view->Paint();
    EXPECT_FALSE(view->IsPageReady());
    EXPECT_FALSE(view->AreBindingsReady());
    EXPECT_FALSE(view->CanGoBack());
    EXPECT_FALSE(view->GoForward());
    EXPECT_EQ(view->ExecuteScriptGetResult("1"), "");
    EXPECT_EQ(static_cast<CoherentUIView*>(view.get())->GetHtmlView(), nullptr);
}

class HtmlViewTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        test::SharedHtmlUI();
        ASSERT_TRUE(gCoherentUI && gCoherentUI->mSystem && gCoherentUI->mSystem->BrowserAlive())
            << "the headless browser did not start";
        gCalls.mLog.clear();
        gSceneHTMLUIHooks.mCallEventHandler = RecordCall;
        gSceneHTMLUIHooks.mRemoveAllEventHandlers = RecordRemove;
    }
    void TearDown() override { gSceneHTMLUIHooks = {}; }

    // A view on a page written into the scratch data folder, loaded and bound.
    std::unique_ptr<UIView> Open(const std::string& name, const std::string& html, int width = 64, int height = 48,
                                 uint32_t colorTexture = 1)
    {
        mFolder.WriteFile(name, html);
        mTexture.mSourceSize = VectorI(width, height);
        std::unique_ptr<UIView> view =
            CreateUIView(&mTexture, colorTexture, 1, test::FileUrl(mFolder.NativePath() + "/" + name));
        EXPECT_TRUE(test::UpdateUntil(*view, [&] { return view->IsPageReady() && view->AreBindingsReady(); }))
            << name << " did not load";
        return view;
    }

    test::TempDataFolder mFolder;
    Texture mTexture;
};

TEST_F(HtmlViewTest, ScriptResultsFollowTheCallProtocol)
{
    std::unique_ptr<UIView> view = Open("answering page.html", AnsweringPage);
    struct Case
    {
        const char* mScript;
        const char* mResult;
    };
    const Case cases[] = {
        {"true", "true"},     {"false", "false"},  {"null", ""},
        {"3", "3.000000"},    {"'x' + 'y'", "xy"}, {"undefined", ""},
        {"'again'", "again"}, {"void 0", ""},      {"'\\u00e9\\n'", "\xc3\xa9\n"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(view->ExecuteScriptGetResult(c.mScript), c.mResult) << c.mScript;
}

// A page's answer counts only as the answer to the question that carries
// its id: answers sent at any other time, with another id or a second time
// are dropped, so text that reaches a page cannot pose as an answer.
TEST_F(HtmlViewTest, OnlyTheAnswerToTheQuestionAskedIsTaken)
{
    const char* const page = R"(<!DOCTYPE html><html><body><script>
var mode = 'plain';
engine.on('ExeScriptGetResult', function (s, id) {
  if (mode === 'silent') return;
  if (mode === 'noid') { engine.call('GetResultString', 'noid'); return; }
  if (mode === 'forged') engine.call('GetResultString', 'forged', id + 1);
  engine.call('GetResultString', String(eval(s)), id);
  engine.call('GetResultString', 'second', id);
});
</script></body></html>)";
    std::unique_ptr<UIView> view = Open("ids.html", page);
    struct Case
    {
        const char* mMode;
        const char* mAnswer;
    };
    for (const Case& c : {Case{"plain", "asked"}, Case{"forged", "asked"}, Case{"noid", ""}, Case{"silent", ""}})
    {
        view->ExecuteScript(std::string("mode = '") + c.mMode + "';");
        EXPECT_EQ(view->ExecuteScriptGetResult("'asked'"), c.mAnswer) << c.mMode;
    }
    // Answers the page sends unasked, as an element's error handler would
    // with any id it guesses, never reach the next question.
    std::string stray;
    for (int id = 0; id < 20; ++id)
        stray += "engine.call('GetResultString', 'stray', " + std::to_string(id) + ");";
    view->ExecuteScript(stray);
    EXPECT_EQ(view->ExecuteScriptGetResult("'asked'"), "");
    view->ExecuteScript("mode = 'plain';");
    EXPECT_EQ(view->ExecuteScriptGetResult("'asked'"), "asked");
}

TEST_F(HtmlViewTest, ScriptResultIsEmptyBeforeTheBindings)
{
    mFolder.WriteFile("early.html", AnsweringPage);
    mTexture.mSourceSize = VectorI(32, 32);
    std::unique_ptr<UIView> view = CreateUIView(&mTexture, 1, 1, test::FileUrl(mFolder.NativePath() + "/early.html"));
    ASSERT_FALSE(view->AreBindingsReady());
    EXPECT_EQ(view->ExecuteScriptGetResult("window.ran = 1; 'ran'"), "");
    ASSERT_TRUE(test::UpdateUntil(*view, [&] { return view->IsPageReady() && view->AreBindingsReady(); }));
    EXPECT_EQ(view->ExecuteScriptGetResult("typeof window.ran"), "undefined");
}

TEST_F(HtmlViewTest, PageCallsReachTheSceneOnlyWhenWellFormed)
{
    std::unique_ptr<UIView> view = Open("calls.html", AnsweringPage);
    const char* const scripts[] = {
        "engine.call('UILuaCallback', 'btn', 'click')",       // two arguments
        "engine.call('UILuaCallback', '', 'click', 1)",       // empty id
        "engine.call('UILuaCallback', 'btn', 'click', '1')",  // string index
        "engine.call('UILuaCallback', 'btn', 'click', 2.9)",  // truncated to 2
        "engine.call('UILuaCallback', 7, 'click', 0)",        // id not a string: empty
        "engine.call('UIElemRemoved')",                       // no id
        "engine.call('UIElemRemoved', 'btn')",
    };
    for (const char* script : scripts)
        view->ExecuteScript(script);
    // The marker's answer comes after every call above.
    EXPECT_EQ(view->ExecuteScriptGetResult("'done'"), "done");
    EXPECT_EQ(gCalls.mLog, (std::vector<std::string>{"call btn click 2", "remove btn"}));
}

TEST_F(HtmlViewTest, FramesShowThePageInTheTexture)
{
    test::HiddenGLWindow window;
    ASSERT_TRUE(window.Open("html view", 64, 64));
    SDL_GLContext context = SDL_GL_CreateContext(window.Window());
    ASSERT_TRUE(context) << SDL_GetError();
    GLuint textures[2];
    glGenTextures(2, textures);
    glBindTexture(GL_TEXTURE_2D, textures[0]);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 64, 48, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    std::unique_ptr<UIView> green = Open("green.html", GreenPage, 64, 48, textures[0]);
    std::unique_ptr<UIView> label = Open("label.html", LabelPage, 64, 48, textures[1]);
    auto* greenView = static_cast<CoherentUIView*>(green.get())->GetHtmlView();
    ASSERT_TRUE(greenView);
    auto* labelView = static_cast<CoherentUIView*>(label.get())->GetHtmlView();
    std::vector<uint8_t> pixels(64 * 48 * 4);
    // Painted and read back until the loaded page's frame is there.
    test::UpdateUntil(*green, [&] {
        green->Paint();
        glBindTexture(GL_TEXTURE_2D, textures[0]);
        glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        return pixels[1] == 255;
    });
    for (size_t at : {size_t(0), size_t(64 * 24 + 32), size_t(64 * 48 - 1)})
        EXPECT_EQ(std::vector<uint8_t>(pixels.begin() + at * 4, pixels.begin() + at * 4 + 4),
                  (std::vector<uint8_t>{0, 255, 0, 255}))
            << "pixel " << at;

    // The text layer keeps its alpha: none where nothing is drawn, full in the glyph.
    std::vector<uint8_t> frame;
    int width = 0, height = 0;
    uint8_t most = 0;
    // A frame of the page in between (the browser's white) has full alpha
    // everywhere: the label's own frame is waited for.
    test::UpdateUntil(*label, [&] {
        if (!labelView->TakeFrame(frame, width, height) || width != 64 || height != 48)
            return false;
        most = 0;
        for (int y = 0; y < 48; ++y)
            for (int x = 0; x < 48; ++x)
                most = std::max(most, frame[size_t(y * 64 + x) * 4 + 3]);
        return most == 255 && frame[63 * 4 + 3] == 0;
    });
    EXPECT_EQ(most, 255) << "inside the glyph";
    ASSERT_EQ(frame.size(), size_t(64 * 48 * 4));
    // Bottom row first: the first row is the page's bottom.
    EXPECT_EQ(frame[63 * 4 + 3], 0) << "bottom right, outside the glyph";

    // After a resize the page renders at the new size.
    green->Resize(80, 40);
    ASSERT_TRUE(test::UpdateUntil(
        *green, [&] { return greenView->TakeFrame(frame, width, height) && width == 80 && height == 40; }))
        << "last frame " << width << " x " << height;
    EXPECT_EQ(frame[(20 * 80 + 79) * 4 + 1], 255);
    glDeleteTextures(2, textures);
    SDL_GL_DeleteContext(context);
}

// A page that fills itself in after its load: what it paints then reaches
// the view even while the main thread has not yet heard of the load (the
// view is never updated here), and nothing of its loading shows.
TEST_F(HtmlViewTest, WhatAPagePaintsAfterItsLoadIsShownHoweverLateTheLoadIsHeard)
{
    mFolder.WriteFile("late.html", "<!DOCTYPE html><html><body style='margin:0;background:#ff0000'><script>"
                                   "onload = function () { setTimeout(function () {"
                                   " document.body.style.background = '#00ff00'; }, 50); };"
                                   "</script></body></html>");
    mTexture.mSourceSize = VectorI(32, 24);
    std::unique_ptr<UIView> view =
        CreateUIView(&mTexture, 1, 1, test::FileUrl(mFolder.NativePath() + "/late.html"));
    HtmlView* html = static_cast<CoherentUIView*>(view.get())->GetHtmlView();
    ASSERT_TRUE(html);
    std::vector<uint8_t> frame;
    int width = 0, height = 0;
    bool green = false;
    std::vector<std::vector<uint8_t>> seen;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(15);
    while (!green && std::chrono::steady_clock::now() < end)
    {
        if (html->TakeFrame(frame, width, height) && frame.size() >= 4)
        {
            seen.emplace_back(frame.begin(), frame.begin() + 4);
            green = seen.back() == std::vector<uint8_t>{0, 255, 0, 255};
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_TRUE(green) << "the page's paint after its load never came; frames seen: " << seen.size();
    // Before the page's first paint the view may be handed the empty
    // document's frame, which shows nothing (all clear); what it must never
    // be handed is the page half loaded.
    const std::vector<uint8_t> clear(4, 0);
    for (const std::vector<uint8_t>& pixel : seen)
        EXPECT_TRUE(pixel[3] == 255 || pixel == clear)
            << "a frame of the page while it loaded: " << int(pixel[0]) << "," << int(pixel[1]) << ","
            << int(pixel[2]) << "," << int(pixel[3]);
}

TEST_F(HtmlViewTest, TypedKeysReachTheFocusedTextField)
{
    std::unique_ptr<UIView> view = Open("typing.html", AnsweringPage);
    view->Focus();
    // The browser applies the focus on its own time: type once the field has it.
    ASSERT_TRUE(test::UpdateUntil(*view, [&] {
        return view->ExecuteScriptGetResult("document.hasFocus() && document.activeElement.id") == "field";
    }));
    SDL_TextInputEvent text = {};
    text.type = SDL_TEXTINPUT;
    // A letter, an accented one and one outside the basic plane (a surrogate pair).
    std::snprintf(text.text, sizeof(text.text), "%s", "a\xc3\xa9\xf0\x9f\x98\x80");
    view->TextInput(text);
    SDL_KeyboardEvent key = {};
    key.type = SDL_KEYDOWN;
    key.keysym.sym = SDLK_BACKSPACE;
    view->KeyEvent(key);
    key.type = SDL_KEYUP;
    view->KeyEvent(key);
    std::snprintf(text.text, sizeof(text.text), "%s", "z");
    view->TextInput(text);
    std::string value;
    EXPECT_TRUE(test::UpdateUntil(*view, [&] {
        value = view->ExecuteScriptGetResult("document.getElementById('field').value");
        return value == "a\xc3\xa9z";
    })) << value;
}

// Named keys, chords and typed text reach the page as a browser gives them:
// the page's own handlers see key and code, and the field edits with them.
TEST_F(HtmlViewTest, KeysReachThePageAsABrowserGivesThem)
{
    std::unique_ptr<UIView> view = Open("keys.html", std::string(AnsweringPage) +
                                                         "<script>var seen = [];"
                                                         "document.addEventListener('keydown', function (e) {"
                                                         " seen.push((e.ctrlKey ? '^' : '') + e.key + '/' + e.code); });"
                                                         "</script>");
    view->Focus();
    ASSERT_TRUE(test::UpdateUntil(*view, [&] {
        return view->ExecuteScriptGetResult("document.hasFocus() && document.activeElement.id") == "field";
    }));
    auto type = [&](const char* text) {
        SDL_TextInputEvent event = {};
        event.type = SDL_TEXTINPUT;
        std::snprintf(event.text, sizeof(event.text), "%s", text);
        view->TextInput(event);
    };
    auto press = [&](SDL_Keycode sym, SDL_Scancode scan, uint16_t mod = 0) {
        SDL_KeyboardEvent key = {};
        key.type = SDL_KEYDOWN;
        key.keysym.sym = sym;
        key.keysym.scancode = scan;
        key.keysym.mod = mod;
        view->KeyEvent(key);
        key.type = SDL_KEYUP;
        view->KeyEvent(key);
    };
    // A shifted sign comes as the key and then its text.
    SDL_KeyboardEvent shifted = {};
    shifted.type = SDL_KEYDOWN;
    shifted.keysym.sym = SDLK_9;
    shifted.keysym.scancode = SDL_SCANCODE_9;
    shifted.keysym.mod = KMOD_LSHIFT;
    view->KeyEvent(shifted);
    type("(");
    shifted.type = SDL_KEYUP;
    view->KeyEvent(shifted);
    // A key of its own for the sign, as some keyboards have.
    SDL_KeyboardEvent paren = {};
    paren.type = SDL_KEYDOWN;
    paren.keysym.sym = SDLK_KP_LEFTPAREN;
    paren.keysym.scancode = SDL_SCANCODE_KP_LEFTPAREN;
    view->KeyEvent(paren);
    type("(");
    paren.type = SDL_KEYUP;
    view->KeyEvent(paren);
    type("abc");
    press(SDLK_LEFT, SDL_SCANCODE_LEFT);
    press(SDLK_BACKSPACE, SDL_SCANCODE_BACKSPACE);  // ac
    press(SDLK_HOME, SDL_SCANCODE_HOME);
    press(SDLK_DELETE, SDL_SCANCODE_DELETE);  // (ac
    press(SDLK_DELETE, SDL_SCANCODE_DELETE);  // ac
    press(SDLK_DELETE, SDL_SCANCODE_DELETE);  // c
    press(SDLK_END, SDL_SCANCODE_END);
    type("d");  // cd
    press(SDLK_a, SDL_SCANCODE_A, KMOD_LCTRL);
    type("\xc3\xa9");  // the selection is replaced: é
    press(SDLK_RETURN, SDL_SCANCODE_RETURN);
    std::string value;
    EXPECT_TRUE(test::UpdateUntil(*view, [&] {
        value = view->ExecuteScriptGetResult("document.getElementById('field').value + ' ' + seen.join(' ')");
        return value.find("Enter") != std::string::npos;
    })) << value;
    EXPECT_EQ(value, "\xc3\xa9 9/Digit9 / ArrowLeft/ArrowLeft Backspace/Backspace Home/Home Delete/Delete Delete/Delete "
                     "Delete/Delete "
                     "End/End ^a/KeyA Enter/Enter");
}

// A number typed into one field is taken when Tab leaves it, and Ctrl+C and
// Ctrl+V carry a field's value to another, as in the edit pages.
TEST_F(HtmlViewTest, TabLeavesAFieldAndTheClipboardChordsCopyItsValue)
{
    std::unique_ptr<UIView> view = Open("fields.html", std::string(AnsweringPage) +
                                                           "<input id='other' type='text'><script>var taken = '';"
                                                           "document.getElementById('field').onchange ="
                                                           " function () { taken = this.value; };</script>");
    view->Focus();
    ASSERT_TRUE(test::UpdateUntil(*view, [&] {
        return view->ExecuteScriptGetResult("document.hasFocus() && document.activeElement.id") == "field";
    }));
    auto press = [&](SDL_Keycode sym, SDL_Scancode scan, uint16_t mod = 0) {
        SDL_KeyboardEvent key = {};
        key.type = SDL_KEYDOWN;
        key.keysym.sym = sym;
        key.keysym.scancode = scan;
        key.keysym.mod = mod;
        view->KeyEvent(key);
        key.type = SDL_KEYUP;
        view->KeyEvent(key);
    };
    SDL_TextInputEvent text = {};
    text.type = SDL_TEXTINPUT;
    std::snprintf(text.text, sizeof(text.text), "%s", "12.5");
    view->TextInput(text);
    press(SDLK_a, SDL_SCANCODE_A, KMOD_LCTRL);
    press(SDLK_c, SDL_SCANCODE_C, KMOD_LCTRL);
    press(SDLK_TAB, SDL_SCANCODE_TAB);
    press(SDLK_v, SDL_SCANCODE_V, KMOD_LCTRL);
    std::string value;
    EXPECT_TRUE(test::UpdateUntil(*view, [&] {
        value = view->ExecuteScriptGetResult(
            "taken + ' ' + document.activeElement.id + ' ' + document.getElementById('other').value");
        return value == "12.5 other 12.5";
    })) << value;
}

// A page that never answers costs its own view only: it is stopped with one
// line in the log, the other views and the browser go on, and new views work.
TEST_F(HtmlViewTest, APageThatDoesNotAnswerIsStoppedAlone)
{
    std::unique_ptr<UIView> good = Open("good.html", AnsweringPage);
    std::unique_ptr<UIView> busy = Open("busy.html", AnsweringPage);
    auto logged = [] {
        std::string log;
        win::ReadWholeFile(ResolvePath(GetLogFilePath()), log);
        size_t count = 0;
        for (size_t at = log.find("busy.html stopped"); at != std::string::npos; at = log.find("busy.html stopped", at + 1))
            ++count;
        return count;
    };
    WriteLogHeader();
    EXPECT_EQ(busy->ExecuteScriptGetResult("while (true) {}"), "");
    EXPECT_TRUE(gCoherentUI->mSystem->BrowserAlive()) << gCoherentUI->mSystem->Browser().FailureReason();
    EXPECT_EQ(good->ExecuteScriptGetResult("'still here'"), "still here");
    // The stopped view asks and runs nothing more, and says nothing more.
    EXPECT_EQ(busy->ExecuteScriptGetResult("'again'"), "");
    busy->ExecuteScript("1");
    busy->Update(0.1f);
    EXPECT_EQ(logged(), 1u);
    std::unique_ptr<UIView> later = Open("later.html", AnsweringPage);
    EXPECT_EQ(later->ExecuteScriptGetResult("'new'"), "new");
}

TEST_F(HtmlViewTest, HistoryGoesBackAndForward)
{
    std::unique_ptr<UIView> view = Open("first.html", AnsweringPage);
    EXPECT_FALSE(view->CanGoBack());
    mFolder.WriteFile("second.html", AnsweringPage);
    view->LoadURL(test::FileUrl(mFolder.NativePath() + "/second.html"));
    ASSERT_TRUE(test::UpdateUntil(*view, [&] {
        return view->IsPageReady() &&
               view->ExecuteScriptGetResult("location.pathname").find("second") != std::string::npos;
    }));
    EXPECT_TRUE(view->CanGoBack());
    EXPECT_FALSE(view->CanGoForward());
    ASSERT_TRUE(view->GoBack());
    ASSERT_TRUE(test::UpdateUntil(*view, [&] {
        return view->IsPageReady() &&
               view->ExecuteScriptGetResult("location.pathname").find("first") != std::string::npos;
    }));
    EXPECT_TRUE(view->CanGoForward());
}

TEST_F(HtmlViewTest, AFailedLoadIsReported)
{
    std::unique_ptr<UIView> view = Open("start.html", AnsweringPage);
    std::string failed;
    struct Receiver : has_slots<>
    {
        std::string* mFailed;
        void OnFail(const std::string& path, const std::string&, bool main)
        {
            if (main)
                *mFailed = path;
        }
    } receiver;
    receiver.mFailed = &failed;
    view->mOnFailLoad.Connect(&receiver, &Receiver::OnFail);
    const std::string missing = test::FileUrl(mFolder.NativePath() + "/missing.html");
    view->LoadURL(missing);
    EXPECT_TRUE(test::UpdateUntil(*view, [&] { return !failed.empty(); }));
    EXPECT_EQ(failed, missing);
}

TEST_F(HtmlViewTest, PagesNotServedFromTheDataFolderGetNoCallsAndNoFiles)
{
    std::unique_ptr<UIView> view = Open("local.html", GreenPage);
    ASSERT_TRUE(view->AreBindingsReady());
    mFolder.WriteFile("picture.svg", "<svg xmlns='http://www.w3.org/2000/svg' width='4' height='4'/>");
    // Blue when the local picture is refused, red when it loads; either way it tries an engine call.
    const std::string page = "data:text/html,<body style='margin:0'><img src='" +
                             test::FileUrl(mFolder.NativePath() + "/picture.svg") +
                             "' onload=\"document.body.style.background='%23f00'\" "
                             "onerror=\"document.body.style.background='%2300f';engine.call('UIElemRemoved','x')\">";
    view->LoadURL(page);
    auto* htmlView = static_cast<CoherentUIView*>(view.get())->GetHtmlView();
    std::vector<uint8_t> frame;
    int width = 0, height = 0;
    // The bottom right pixel, away from the picture's frame.
    const size_t corner = size_t(47 * 64 + 63) * 4;
    ASSERT_TRUE(test::UpdateUntil(*view, [&] {
        return htmlView->TakeFrame(frame, width, height) && frame.size() == size_t(64 * 48 * 4) &&
               (frame[corner] == 255 || frame[corner + 2] == 255);
    }));
    EXPECT_EQ(frame[corner + 2], 255) << "the page got a local file";
    EXPECT_EQ(view->ExecuteScriptGetResult("'answer'"), "");
    EXPECT_TRUE(gCalls.mLog.empty());
}

}  // namespace
}  // namespace SLV
