// The HTML view over the browser driver, its listener and the three calls a
// page makes into the engine.
//
// The call protocol: the engine runs a script with a result by raising the
// page event "ExeScriptGetResult" with the script's text and the question's
// id; the page evaluates it and answers through "GetResultString" with the
// value and that id before the event returns. Pages
// raise their elements' events through "UILuaCallback" (id, event, index) and
// tell of removed elements through "UIElemRemoved" (id); both reach the
// current scene through SceneHTMLUIHooks, which the game sets.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/htmlkit/HtmlTypes.h"
#include "ui/UIView.h"

namespace SLV {

class HtmlView;
class Texture;
class UIViewRenderer;
class CoherentUIView;

// The current scene's element handlers, as the page calls reach them; with
// none set the calls do nothing.
struct SceneHTMLUIHooks
{
    void (*mCallEventHandler)(const std::string& id, const std::string& event, int index) = nullptr;
    void (*mRemoveAllEventHandlers)(const std::string& id) = nullptr;
};
extern SceneHTMLUIHooks gSceneHTMLUIHooks;

class UIViewListener : public HtmlViewListener
{
public:
    explicit UIViewListener(CoherentUIView& view) : mView(view) {}
    void OnViewCreated() override;
    void OnViewDestroyed() override;
    void OnFinishLoad(const std::string& path, bool mainFrame) override;
    void OnFailLoad(const std::string& path, const std::string& error, bool mainFrame) override;
    void OnStartLoading(const std::string& path, bool mainFrame) override;
    void OnNavigateTo(const std::string& path, bool mainFrame) override;
    void OnReadyForBindings() override;
    void OnBindingsReleased() override;
    void OnCallback(const std::string& name) override;
    void OnCursorChanged(int cursor) override;

private:
    CoherentUIView& mView;
};

// "GetResultString": keeps the text form of the page's answer to the open
// question. Every question carries an id and the page answers (value, id);
// an answer with another id, a second answer, and one sent while no
// question is open are dropped, so a page cannot slip in an answer of its own.
// Ids are drawn at random: page calls sent before a question may still be
// delivered while it is open, and must not be able to guess its id.
class ResultHandler : public HtmlCallHandler
{
public:
    void OnCall(const std::vector<HtmlValue>& arguments) override;
    // Opens the question id; any earlier answer is dropped.
    void Ask(uint64_t id);
    // The answer to the open question (empty for none), which closes it.
    std::string TakeResult();

private:
    std::string mResult;
    uint64_t mAskedId = 0;
    bool mAsking = false;
    bool mAnswered = false;
};

class SceneHTMLUIBase
{
protected:
    static const SceneHTMLUIHooks& Hooks() { return gSceneHTMLUIHooks; }
};

// "UILuaCallback" (element id, event, handler index).
class SceneHTMLUILuaCallbackHandler : public SceneHTMLUIBase, public HtmlCallHandler
{
public:
    void OnCall(const std::vector<HtmlValue>& arguments) override;
};

// "UIElemRemoved" (element id).
class SceneHTMLUIElemRemovedHandler : public SceneHTMLUIBase, public HtmlCallHandler
{
public:
    void OnCall(const std::vector<HtmlValue>& arguments) override;
};

class CoherentUIView : public UIView
{
public:
    // texture gives the page size; the view draws into colorTexture and does
    // not own any of the three. A view missing any of them is empty.
    CoherentUIView(Texture* texture, uint32_t colorTexture, uint32_t depthStencilTexture, const std::string& url);
    ~CoherentUIView() override;

    void Update(float seconds) override;
    void Paint() override;
    void PaintOver(uint64_t laid) override;
    uint64_t FrameSerial() const override;
    int32_t GetPaintedRects(const RectI*& rects, VectorI& textureSize) const override;
    void Resize(int width, int height) override;
    void KeyEvent(const SDL_KeyboardEvent& event) override;
    void TextInput(const SDL_TextInputEvent& event) override;
    void MouseMove(int x, int y) override;
    void MouseDown(int button) override;
    void MouseUp(int button) override;
    void MouseWheel(int steps) override;
    void ExecuteScript(const std::string& script) override;
    std::string ExecuteScriptGetResult(const std::string& script) override;
    bool IsPageReady() override;
    bool AreBindingsReady() override;
    void LoadURL(const std::string& url) override;
    bool CanGoBack() override;
    bool GoBack() override;
    bool CanGoForward() override;
    bool GoForward() override;
    void Focus() override;
    void Blur() override;

    // Binds the three page calls (at each ready-for-bindings).
    void BindCalls();
    // The driver's view; null for an empty view.
    HtmlView* GetHtmlView() const { return mView.get(); }

private:
    std::unique_ptr<HtmlView> mView;
    std::unique_ptr<UIViewRenderer> mRenderer;
    std::unique_ptr<UIViewListener> mListener;
    bool mBindingsReady = false;
    ResultHandler* mResultHandler = nullptr;  // owned by the driver's view once bound
    uint64_t mQuestionIds = 0;  // the id sequence's state, seeded from the system's random source
    bool mPageReady = false;
    int mLastX = 0;
    int mLastY = 0;
    Texture* mTexture = nullptr;
    uint32_t mColorTexture = 0;
    uint32_t mDepthStencilTexture = 0;
};

// Always an object; an empty view when creation failed inside.
std::unique_ptr<UIView> CreateUIView(Texture* texture, uint32_t colorTexture, uint32_t depthStencilTexture,
                                     const std::string& url);

}  // namespace SLV
