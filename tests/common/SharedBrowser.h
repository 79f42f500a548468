// The HTML UI system with its one headless browser, started once for a whole
// test program on first use and stopped (browser ended, profile removed) at
// its exit. Test programs using it take the "browser" resource lock.
#pragma once

#include <functional>
#include <string>

namespace SLV {
struct CoherentUI;
class UIView;
}  // namespace SLV

namespace SLV::test {

// Started on first use; gCoherentUI points at it.
CoherentUI& SharedHtmlUI();
// Updates the view (and the system) until done() holds or the time passes.
bool UpdateUntil(UIView& view, const std::function<bool()>& done, double seconds = 15.0);
// "file://" URL of a native path, percent-encoded as the engine writes it.
std::string FileUrl(const std::string& nativePath);

}  // namespace SLV::test
