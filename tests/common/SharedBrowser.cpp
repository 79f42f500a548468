/*
 * Keeps one HTML UI system alive for the whole process, runs a view against a time limit and turns
 * native paths into URLs. gCoherentUI stays set until ShutdownCoherentUI has returned.
 */
#include "common/SharedBrowser.h"

#include <chrono>
#include <thread>

#include "ui/CoherentUI.h"
#include "ui/UIView.h"

namespace SLV::test {

namespace {
struct SharedUI
{
    CoherentUI mUI;
    SharedUI()
    {
        InitCoherentUI(mUI);
        gCoherentUI = &mUI;
    }
    ~SharedUI()
    {
        ShutdownCoherentUI(mUI);
        gCoherentUI = nullptr;
    }
};
}  // namespace

CoherentUI& SharedHtmlUI()
{
    static SharedUI shared;
    return shared.mUI;
}

bool UpdateUntil(UIView& view, const std::function<bool()>& done, double seconds)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < end)
    {
        view.Update(0.016f);
        if (done())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // One last look: the condition may have come true during the final sleep, and with zero
    // seconds the loop may not run at all.
    return done();
}

std::string FileUrl(const std::string& nativePath)
{
    static const char hex[] = "0123456789ABCDEF";
    std::string url = "file://";
    for (unsigned char c : nativePath)
    {
        if (std::isalnum(c) || c == '/' || c == '.' || c == '_' || c == '-')
            url += char(c);
        else
        {
            url += '%';
            // High half first: a space (0x20) gives %20. The unsigned c keeps both indices within
            // 0 to 15.
            url += hex[c >> 4];
            url += hex[c & 15];
        }
    }
    return url;
}

}  // namespace SLV::test
