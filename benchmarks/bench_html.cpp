// The HTML views on the real headless browser: a script round trip with its
// answer, and one full-HD page frame decoded and uploaded into its texture.
#include <GL/gl.h>
#include <SDL2/SDL.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <thread>

#include <stb_image.h>
#include <stb_image_write.h>

#include "foundation/Drives.h"
#include "platform/htmlkit/BrowserMessages.h"
#include "platform/htmlkit/FrameDecoder.h"
#include "platform/htmlkit/HtmlSystem.h"
#include "platform/win/WinApi.h"
#include "render/Texture.h"
#include "render/gl/GLViewUpload.h"
#include "ui/CoherentUI.h"
#include "ui/CoherentUIView.h"

using namespace SLV;

namespace {

// Opens a small local page in a headless browser and times two paths through it. For the script
// path, the page's handler evaluates the text it gets and calls back with the result and the same
// id. For the frame path, one rendered frame is taken and packed again as base64 PNG, and the
// browser is closed before the timed decode and upload begin. BenchUI owns the browser side for
// both.
const char* const Page = R"HTML(<!DOCTYPE html><html><body style="margin:0;font:16px sans-serif;
background:linear-gradient(90deg,#204080,#80c040)">
<h1>Edit window</h1><p>Lorem ipsum dolor sit amet, consectetur adipiscing elit.</p>
<script>engine.on('ExeScriptGetResult', function (s, id) { engine.call('GetResultString', eval(s), id); });</script>
</body></html>)HTML";

// Only one may live at a time, because it sets the global gCoherentUI and clears it at the end.
struct BenchUI
{
    CoherentUI mUI;
    std::string mPath;
    Texture mTexture;
    std::unique_ptr<UIView> mView;

    BenchUI(int width, int height)
    {
        InitCoherentUI(mUI);
        gCoherentUI = &mUI;
        mPath = win::NativePath(GetExecutableFolder()) + "/bench_html_page.html";
        // The temporary stream closes at the end of this statement, so the page is fully written
        // before the view opens it.
        std::ofstream(mPath) << Page;
        mTexture.mSourceSize = VectorI(width, height);
        mView = CreateUIView(&mTexture, 1, 1, "file://" + mPath);
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        // Gives up after 20 seconds without an error; callers find out through Ready or by getting
        // no frame.
        while (!(mView->IsPageReady() && mView->AreBindingsReady()) && std::chrono::steady_clock::now() < end)
        {
            mView->Update(0.016f);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }
    ~BenchUI()
    {
        // The view goes before the system it was made on.
        mView.reset();
        ShutdownCoherentUI(mUI);
        gCoherentUI = nullptr;
        std::remove(mPath.c_str());
    }
    bool Ready()
    {
        if (!mUI.mSystem->BrowserAlive())
            std::fprintf(stderr, "%s\n", mUI.mSystem->Browser().FailureReason().c_str());
        // A full round trip as a check: the number 1 comes back as text with six decimals. The
        // bindings are tested first, so no script is sent without them.
        return mView->AreBindingsReady() && mView->ExecuteScriptGetResult("1") == "1.000000";
    }
};

void BM_ExecuteScriptGetResult(benchmark::State& state)
{
    BenchUI ui(320, 200);
    if (!ui.Ready())
    {
        state.SkipWithError("no headless browser");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(ui.mView->ExecuteScriptGetResult("document.body.children.length"));
}
BENCHMARK(BM_ExecuteScriptGetResult)->Unit(benchmark::kMillisecond);

void BM_FullHDFrameDecodeAndUpload(benchmark::State& state)
{
    std::string base64;
    {
        BenchUI ui(1920, 1080);
        HtmlView* view = static_cast<CoherentUIView*>(ui.mView.get())->GetHtmlView();
        std::vector<uint8_t> pixels;
        int width = 0, height = 0;
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        bool got = false;
        // A null view skips the loop and ends in the error below.
        while (view && !got && std::chrono::steady_clock::now() < end)
        {
            ui.mView->Update(0.016f);
            // Passes over frames of another size and frames whose first pixel is not opaque. The
            // order matters: pixels[3] is read only once a frame of the full size has arrived.
            got = view->TakeFrame(pixels, width, height) && width == 1920 && height == 1080 && pixels[3] == 255;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        if (!got)
        {
            state.SkipWithError("no frame from the headless browser");
            return;
        }
        // The page's frame as PNG data of the same kind the browser sends.
        std::string png;
        stbi_write_png_to_func(
            [](void* context, void* data, int size) {
                // Appends, so the data may arrive in more than one piece.
                static_cast<std::string*>(context)->append(static_cast<const char*>(data), size_t(size));
            },
            &png, width, height, 4, pixels.data(), width * 4);
        base64 = EncodeBase64(png.data(), png.size());
    }
    if (SDL_Init(SDL_INIT_VIDEO) != 0)
    {
        state.SkipWithError("no display: run under xvfb-run");
        return;
    }
    // Hidden and small, as it serves only to get a GL context.
    SDL_Window* window = SDL_CreateWindow("bench", 0, 0, 64, 64, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    SDL_GLContext context = window ? SDL_GL_CreateContext(window) : nullptr;
    if (!context)
    {
        state.SkipWithError("no GL context");
        return;
    }
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    // Reserves the storage without data, so the loop only replaces the contents.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1920, 1080, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    std::vector<uint8_t> pixels;
    std::string scratch;
    int width = 0, height = 0;
    const int64_t way = state.range(0);
    // The upload-only run decodes once here, outside the timing, and uploads the same pixels each
    // round.
    if (way == 1)
        DecodePngFrame(base64, pixels, width, height, scratch);
    for (auto _ : state)
    {
        if (way == 2)
        {
            // The anchor: stb's own decode into its own memory, rows as the PNG
            // holds them (top first), uploaded as they are.
            DecodeBase64(base64, scratch);
            int channels = 0;
            stbi_uc* data = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(scratch.data()),
                                                  int(scratch.size()), &width, &height, &channels, 4);
            UploadViewPixels(texture, 1920, 1080, data, width, height, RectI(0, 0, 1920, 1080));
            // Waits until GL is done; without it the timing could end with the upload still
            // queued.
            glFinish();
            stbi_image_free(data);
            continue;
        }
        if (way == 0)
            DecodePngFrame(base64, pixels, width, height, scratch);
        UploadViewPixels(texture, 1920, 1080, pixels.data(), width, height, RectI(0, 0, 1920, 1080));
        glFinish();
    }
    // Base64 holds 3 bytes in 4 characters, so this is the PNG's size, at most two padding bytes
    // too high.
    state.counters["png_bytes"] = double(base64.size() * 3 / 4);
    glDeleteTextures(1, &texture);
    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
    SDL_Quit();
}
// 0: decode (the frame decoder's thread, rows turned bottom first into its
// kept buffer) and upload (Paint); 1: the upload alone; 2: the anchor for 0,
// stb's decode without the turn and the kept buffer.
BENCHMARK(BM_FullHDFrameDecodeAndUpload)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

}  // namespace
