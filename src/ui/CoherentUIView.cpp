/*
 * Connects one browser view to a render target and to the game. Input, scripts and navigation go
 * down to mView, painting goes through mRenderer, and the browser's notifications come back
 * through UIViewListener, which re-emits them as signals of the view. Once the page is ready for
 * bindings, BindCalls registers the handlers the page may call: one carries script results back,
 * the others reach the scene UI through its hooks. If construction stops early, mView stays null
 * and the forwarding methods do nothing or return a neutral value.
 */
#include "ui/CoherentUIView.h"

#include <cstdio>
#include <random>

#include "foundation/SLVLogger.h"
#include "platform/htmlkit/HtmlSystem.h"
#include "render/Texture.h"
#include "ui/CoherentUI.h"
#include "ui/UIInput.h"
#include "ui/UIViewRenderer.h"

namespace SLV {

SceneHTMLUIHooks gSceneHTMLUIHooks;

void UIViewListener::OnViewCreated()
{
    mView.mOnViewCreated.Emit();
}
void UIViewListener::OnViewDestroyed()
{
    mView.mOnViewDestroyed.Emit();
}
void UIViewListener::OnFinishLoad(const std::string& path, bool mainFrame)
{
    mView.mOnFinishLoad.Emit(path, mainFrame);
}
void UIViewListener::OnFailLoad(const std::string& path, const std::string& error, bool mainFrame)
{
    mView.mOnFailLoad.Emit(path, error, mainFrame);
}
void UIViewListener::OnStartLoading(const std::string& path, bool mainFrame)
{
    mView.mOnStartLoading.Emit(path, mainFrame);
}
void UIViewListener::OnNavigateTo(const std::string& path, bool mainFrame)
{
    mView.mOnNavigateTo.Emit(path, mainFrame);
}

// The signal goes out before BindCalls runs, so its receivers still see AreBindingsReady as false
// on the first load.
void UIViewListener::OnReadyForBindings()
{
    mView.mOnReadyForBindings.Emit();
    mView.BindCalls();
}

void UIViewListener::OnBindingsReleased()
{
    mView.mOnBindingsReleased.Emit();
}
void UIViewListener::OnCallback(const std::string& name)
{
    mView.mOnCallback.Emit(name);
}

// Browser cursors 0 to 3 map to CursorType 1 to 4, so 2 becomes CursorType(3); -1 or 4 falls to
// CursorOther.
void UIViewListener::OnCursorChanged(int cursor)
{
    mView.mOnCursorChanged.Emit(cursor >= 0 && cursor <= 3 ? UIView::CursorType(cursor + 1) : UIView::CursorOther);
}

// Opens a question: from here until TakeResult, OnCall accepts one answer, and only with this id.
void ResultHandler::Ask(uint64_t id)
{
    mResult.clear();
    mAskedId = id;
    mAsking = true;
    mAnswered = false;
}

void ResultHandler::OnCall(const std::vector<HtmlValue>& arguments)
{
    // The page must send the value and then the id it was asked with. A second answer, or a late
    // one to an earlier question, is dropped here and cannot overwrite the current result.
    if (!mAsking || mAnswered || arguments.size() != 2 || arguments[1].mKind != HtmlValue::Number ||
        arguments[1].mNumber != double(mAskedId))
        return;
    mAnswered = true;
    const HtmlValue& value = arguments[0];
    switch (value.mKind)
    {
    case HtmlValue::String:
        mResult = value.mString;
        break;
    case HtmlValue::Number:
    {
        // "%f" writes large numbers out in full: the largest double takes 309 digits, a point and
        // six decimals, which still fits. 3 becomes "3.000000".
        char text[400];
        std::snprintf(text, sizeof(text), "%f", value.mNumber);
        mResult = text;
        break;
    }
    case HtmlValue::Bool:
        mResult = value.mBool ? "true" : "false";
        break;
    default:
        mResult.clear();
        break;
    }
}

// Closing the question here makes OnCall ignore an answer that arrives afterwards. Without an
// answer the result is empty, the same as for a null value.
std::string ResultHandler::TakeResult()
{
    std::string result;
    result.swap(mResult);
    mAsking = false;
    return result;
}

void SceneHTMLUILuaCallbackHandler::OnCall(const std::vector<HtmlValue>& arguments)
{
    if (arguments.size() != 3)
        return;
    // An argument of the wrong kind becomes an empty string or -1. That refuses the call for the
    // id and the index, while an empty event name is passed on.
    auto text = [](const HtmlValue& v) { return v.mKind == HtmlValue::String ? v.mString : std::string(); };
    const std::string id = text(arguments[0]);
    const std::string event = text(arguments[1]);
    const double index = arguments[2].mKind == HtmlValue::Number ? arguments[2].mNumber : -1.0;
    // An index past int's range names no handler.
    if (id.empty() || !(index > -1.0 && index < 2147483648.0) || !Hooks().mCallEventHandler)
        return;
    Hooks().mCallEventHandler(id, event, int(index));
}

void SceneHTMLUIElemRemovedHandler::OnCall(const std::vector<HtmlValue>& arguments)
{
    if (arguments.size() != 1 || arguments[0].mKind != HtmlValue::String || arguments[0].mString.empty() ||
        !Hooks().mRemoveAllEventHandlers)
        return;
    Hooks().mRemoveAllEventHandlers(arguments[0].mString);
}

// Each missing part is logged before the constructor gives up, so one run shows them all. A system
// that was only launched does not count: mStarted must be set too.
CoherentUIView::CoherentUIView(Texture* texture, uint32_t colorTexture, uint32_t depthStencilTexture,
                               const std::string& url)
    : mTexture(texture), mColorTexture(colorTexture), mDepthStencilTexture(depthStencilTexture)
{
    HtmlSystem* system = gCoherentUI && gCoherentUI->mStarted ? gCoherentUI->mSystem.get() : nullptr;
    UISystemRenderer* systemRenderer = gCoherentUI && gCoherentUI->mStarted ? gCoherentUI->mRenderer.get() : nullptr;
    bool ok = true;
    auto check = [&ok](bool present, const char* what) {
        if (!present)
        {
            SLVLogger::Error(std::string("Error creating CoherentUIView, ") + what + " is nil");
            ok = false;
        }
    };
    check(texture, "rTexture");
    check(colorTexture, "rColorTexture");
    check(depthStencilTexture, "rDepthStencilTexture");
    check(system, "system");
    check(systemRenderer, "systemRenderer");
    if (!ok)
        return;
    // The listener has to exist before CreateView, which takes its raw pointer.
    mListener = std::make_unique<UIViewListener>(*this);
    const VectorF size = texture->GetSizeF();
    mView = system->CreateView(int(size.mX), int(size.mY), url, mListener.get());
    if (!mView)
    {
        SLVLogger::Error("Error creating CoherentUIView, CreateView failed");
        return;
    }
    mRenderer =
        systemRenderer->CreateViewRenderer(*mView, colorTexture, depthStencilTexture, int(size.mX), int(size.mY));
    if (!mRenderer)
        SLVLogger::Error("Error creating CoherentUIView, CreateViewRenderer failed");
}

// Tears down in reverse order of creation: the renderer was made on the view, and the view was
// given the listener's pointer, so each goes before what it refers to.
CoherentUIView::~CoherentUIView()
{
    mRenderer.reset();
    mView.reset();
    mListener.reset();
}

// A notification that arrives while CreateView is still running finds mView empty, and nothing is
// bound.
void CoherentUIView::BindCalls()
{
    if (!mView)
        return;
    auto result = std::make_unique<ResultHandler>();
    // The raw pointer is taken before ownership moves into BindCall, and kept only if the binding
    // succeeded. mBindingsReady is set even after a failure, which is why ExecuteScriptGetResult
    // tests mResultHandler separately.
    ResultHandler* handler = result.get();
    if (mView->BindCall("GetResultString", std::move(result)))
        mResultHandler = handler;
    else
        SLVLogger::Error("UI BindCall for GetResultString failed");
    if (!mView->BindCall("UILuaCallback", std::make_unique<SceneHTMLUILuaCallbackHandler>()))
        SLVLogger::Error("UI BindCall for UILuaCallback failed");
    if (!mView->BindCall("UIElemRemoved", std::make_unique<SceneHTMLUIElemRemovedHandler>()))
        SLVLogger::Error("UI BindCall for UIElemRemoved failed");
    mBindingsReady = true;
}

void CoherentUIView::Update(float seconds)
{
    if (!mView)
        return;
    mView->Update(seconds);
    // IsPageReady answers from this copy, so it changes only when Update runs.
    mPageReady = mView->IsReady();
}

void CoherentUIView::Paint()
{
    if (mRenderer)
        mRenderer->Paint();
}

void CoherentUIView::PaintOver(uint64_t laid)
{
    if (mRenderer)
        mRenderer->PaintOver(laid);
}

// Without a renderer the answer is -1 and both outputs stay untouched.
int32_t CoherentUIView::GetPaintedRects(const RectI*& rects, VectorI& textureSize) const
{
    if (!mRenderer)
        return -1;
    return mRenderer->GetPaintedRects(rects, textureSize);
}

uint64_t CoherentUIView::FrameSerial() const
{
    return mView ? mView->FrameSerial() : 0;
}

void CoherentUIView::Resize(int width, int height)
{
    if (!mView)
        return;
    mView->Resize(width, height);
    // The target keeps the texture names given to the constructor; only the size changes, so the
    // caller must have resized those textures itself if they are to match.
    if (mRenderer)
        mRenderer->SetRenderTarget(mColorTexture, mDepthStencilTexture, width, height);
}

void CoherentUIView::KeyEvent(const SDL_KeyboardEvent& event)
{
    if (!mView)
        return;
    HtmlKeyEvent records[2];
    const int count = MakeKeyRecords(event, records);
    for (int i = 0; i < count; ++i)
        mView->KeyEvent(records[i]);
}

void CoherentUIView::TextInput(const SDL_TextInputEvent& event)
{
    if (!mView)
        return;
    HtmlKeyEvent records[32];
    const int count = MakeTextRecords(event, records);
    for (int i = 0; i < count; ++i)
        mView->KeyEvent(records[i]);
}

// The position is stored even without a view, because button and wheel events carry none and are
// sent at the last position seen here.
void CoherentUIView::MouseMove(int x, int y)
{
    mLastX = x;
    mLastY = y;
    if (!mView)
        return;
    HtmlMouseEvent record;
    record.mKind = HtmlMouseEvent::Move;
    record.mX = x;
    record.mY = y;
    mView->MouseEvent(record);
}

void CoherentUIView::MouseDown(int button)
{
    if (mView)
        mView->MouseEvent(MakeButtonRecord(HtmlMouseEvent::Down, button, mLastX, mLastY));
}

void CoherentUIView::MouseUp(int button)
{
    if (mView)
        mView->MouseEvent(MakeButtonRecord(HtmlMouseEvent::Up, button, mLastX, mLastY));
}

void CoherentUIView::MouseWheel(int steps)
{
    if (!mView)
        return;
    HtmlMouseEvent record;
    record.mKind = HtmlMouseEvent::Wheel;
    record.mX = mLastX;
    record.mY = mLastY;
    record.mWheelY = float(steps);
    mView->MouseEvent(record);
}

void CoherentUIView::ExecuteScript(const std::string& script)
{
    if (mView)
        mView->ExecuteScript(script);
}

// Runs in one call: Ask opens the question, the event hands script and id to the page, and the
// page answers through GetResultString, which lands in ResultHandler::OnCall. Only an answer
// delivered before TriggerEvent returns is seen; otherwise the result is empty.
std::string CoherentUIView::ExecuteScriptGetResult(const std::string& script)
{
    if (!mView || !mBindingsReady)
        return {};
    if (!mResultHandler)
        return {};
    // Seeds the id sequence on first use; zero marks it as not yet seeded.
    if (mQuestionIds == 0)
    {
        std::random_device source;
        mQuestionIds = (uint64_t(source()) << 32) ^ source();
    }
    // SplitMix64; 52 bits of it, which a JavaScript number holds exactly.
    uint64_t z = (mQuestionIds += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    // The shift by 12 leaves 52 of the 64 bits, so double(id) and the comparison in OnCall are
    // exact. Setting the lowest bit keeps the id from being zero.
    const uint64_t id = ((z ^ (z >> 31)) >> 12) | 1;
    mResultHandler->Ask(id);
    mView->TriggerEvent("ExeScriptGetResult", script, double(id));
    return mResultHandler->TakeResult();
}

bool CoherentUIView::IsPageReady()
{
    return mView && mPageReady;
}
bool CoherentUIView::AreBindingsReady()
{
    return mBindingsReady;
}

void CoherentUIView::LoadURL(const std::string& url)
{
    if (mView)
        mView->LoadURL(url);
}

bool CoherentUIView::CanGoBack()
{
    return mView && mView->CanGoBack();
}
bool CoherentUIView::GoBack()
{
    return mView && mView->GoBack();
}
bool CoherentUIView::CanGoForward()
{
    return mView && mView->CanGoForward();
}
bool CoherentUIView::GoForward()
{
    return mView && mView->GoForward();
}

void CoherentUIView::Focus()
{
    if (mView)
        mView->Focus();
}

void CoherentUIView::Blur()
{
    if (mView)
        mView->Blur();
}

// The result is never null, even when the constructor stopped early; such a view only ignores its
// calls.
std::unique_ptr<UIView> CreateUIView(Texture* texture, uint32_t colorTexture, uint32_t depthStencilTexture,
                                     const std::string& url)
{
    return std::make_unique<CoherentUIView>(texture, colorTexture, depthStencilTexture, url);
}

}  // namespace SLV
