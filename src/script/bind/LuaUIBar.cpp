// The Lua class "UIBar": a player's HUD bar on its checked handle (the
// player's handle, the bar's id and its serial), so a bar kept after
// DeleteUIBar answers neutral values instead of reading freed memory.
#include "script/bind/LuaClasses.h"

#include <string>

#include "gameplay/UIBar.h"
#include "script/handles/Handles.h"

// luabind still reaches boost's placeholders through the global namespace.
#define BOOST_BIND_GLOBAL_PLACEHOLDERS
#include <luabind/luabind.hpp>

namespace SLV {

namespace {

// Plain reads and writes of the member named after the method.
template <auto Member>
struct BarField;
template <typename V, V UIBar::*Member>
struct BarField<Member>
{
    static V Read(const UIBarWrap& h)
    {
        const UIBar* bar = Get(h);
        return bar ? bar->*Member : V();
    }
    static void Write(const UIBarWrap& h, const V& value)
    {
        if (UIBar* bar = Get(h))
            bar->*Member = value;
    }
};

// The setters that keep a derived value up to date.
template <typename V, void (UIBar::*Set)(V)>
void BarSet(const UIBarWrap& h, V value)
{
    if (UIBar* bar = Get(h))
        (bar->*Set)(value);
}

}  // namespace

#define SLV_BAR_GET(P) .def("Get" #P, &BarField<&UIBar::m##P>::Read)
#define SLV_BAR_SET(P) .def("Set" #P, &BarField<&UIBar::m##P>::Write)
#define SLV_BAR_PAIR(P) SLV_BAR_GET(P) SLV_BAR_SET(P)

luabind::scope RegisterUIBarClass()
{
    return luabind::class_<UIBarWrap>("UIBar")
        SLV_BAR_GET(ID)
        SLV_BAR_SET(WasVisible)
        SLV_BAR_GET(WasVisible)
        SLV_BAR_PAIR(Visible)
        SLV_BAR_PAIR(Position)
        SLV_BAR_PAIR(RelativePos)
        SLV_BAR_PAIR(UseRelativePosition)
        SLV_BAR_PAIR(ScreenPositioning)
        SLV_BAR_PAIR(CenteredX)
        SLV_BAR_PAIR(CenteredY)
        SLV_BAR_PAIR(Size)
        SLV_BAR_PAIR(Value)
        SLV_BAR_PAIR(MaxValue)
        SLV_BAR_PAIR(ColorBar)
        SLV_BAR_PAIR(ColorBG)
        SLV_BAR_GET(TextureBar)
        .def("SetTextureBar", &BarSet<const std::string&, &UIBar::SetTextureBar>)
        SLV_BAR_GET(TextureBG)
        .def("SetTextureBG", &BarSet<const std::string&, &UIBar::SetTextureBG>)
        SLV_BAR_PAIR(Label)
        SLV_BAR_PAIR(LabelVisible)
        SLV_BAR_PAIR(LabelPosition)
        SLV_BAR_PAIR(LabelCenteredX)
        SLV_BAR_PAIR(LabelCenteredY)
        SLV_BAR_PAIR(LabelFontSize)
        SLV_BAR_PAIR(LabelColor)
        SLV_BAR_SET(LabelColorOutline)
        SLV_BAR_GET(LabelColorOutline)
        SLV_BAR_PAIR(Blinking)
        SLV_BAR_GET(BlinkingTimeLighted)
        .def("SetBlinkingTimeLighted", &BarSet<float, &UIBar::SetBlinkingTimeLighted>)
        SLV_BAR_GET(BlinkingTimeNormal)
        .def("SetBlinkingTimeNormal", &BarSet<float, &UIBar::SetBlinkingTimeNormal>)
        SLV_BAR_PAIR(BlinkingTiming)
        SLV_BAR_PAIR(BlinkColorBar)
        SLV_BAR_PAIR(BlinkColorBG)
        SLV_BAR_PAIR(BlinkColorLabel)
        SLV_BAR_PAIR(BlinkColorLabelOutline);
}

#undef SLV_BAR_GET
#undef SLV_BAR_SET
#undef SLV_BAR_PAIR

}  // namespace SLV
