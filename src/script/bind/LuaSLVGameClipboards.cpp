// slv's editor clipboards and the settings new terrain objects are placed with.
#include <string>

#include "audio/SoundSet.h"
#include "foundation/Color.h"
#include "foundation/Vector.h"
#include "foundation/settings/SLVConfig.h"
#include "game/EditPageCalls.h"
#include "game/GameHooks.h"
#include "game/SLVGame.h"
#include "script/bind/detail/LuaSLVGameParts.h"
#include "script/handles/CheckedRef.h"

namespace SLV {

namespace {

// Binds the editor's clipboard operations and the terrain object placing settings to slv's Lua
// class. A clipboard call lands in a template instance that asks the editor frame for its
// ClipboardCalls and runs one member function on it, picked at compile time. Without that
// interface commands do nothing and questions answer false. The placing settings take another
// path: they are read from and written to gSLVOptions directly and ignore the game object.
// AddClipboardMethods ties both groups to their Lua names.
ClipboardCalls* Clips(SLVGame& game)
{
    return game.EditorFrame().Clipboards();
}

// The member to call is a template argument, so each instance is an ordinary function with its own
// address, which is what def needs. A new clipboard method without arguments takes only another
// def line.
template <void (ClipboardCalls::*Method)()>
void CallClipboard(SLVGame& g)
{
    if (ClipboardCalls* c = Clips(g))
        (c->*Method)();
}
template <bool (ClipboardCalls::*Method)()>
bool AskClipboard(SLVGame& g)
{
    ClipboardCalls* c = Clips(g);
    // The null test stops the && before the call. A script therefore can't tell a missing
    // clipboard interface from a plain "no".
    return c && (c->*Method)();
}
// A set or list a script passes: nil, or one already gone, counts as none.
template <typename T, void (ClipboardCalls::*Method)(T*)>
void WithCopiedRef(SLVGame& g, const CheckedRef<T>* ref)
{
    // A null ref must not be dereferenced, so it skips Get. The clipboard method is called even
    // when value is null and has to accept that.
    T* value = ref ? Get(*ref) : nullptr;
    if (ClipboardCalls* c = Clips(g))
        (c->*Method)(value);
}

// Serves the two pose copies, which take a text; the two pose pastes take none and go through
// CallClipboard.
template <void (ClipboardCalls::*Method)(const std::string&)>
void Poses(SLVGame& g, const std::string& text)
{
    if (ClipboardCalls* c = Clips(g))
        (c->*Method)(text);
}

// The placing settings live in the engine settings; without them nothing is
// stored and reads answer the empty value.
template <typename T, T SLVConfig::*Field>
T GetPlacing(SLVGame&)
{
    // T() is false for bool and 0 for float; the vector and colour types give what their default
    // constructors make.
    return gSLVOptions ? gSLVOptions->*Field : T();
}
template <typename T, T SLVConfig::*Field>
void SetPlacing(SLVGame&, T value)
{
    // The value is stored as it comes. Keeping a Min below its Max is up to the script.
    if (gSLVOptions)
        gSLVOptions->*Field = value;
}

}  // namespace

void AddClipboardMethods(SLVGameClass& game)
{
    using C = ClipboardCalls;
    using S = SLVConfig;
    // The types given here must match the members exactly, or the line doesn't compile. They also
    // differ within a pair: EdyCopySoundSet takes a SoundSet, while EdyPasteSoundSet takes the
    // SoundSetMan that receives it.
    game.def("EdyCopySoundSet", &WithCopiedRef<SoundSet, &C::EdyCopySoundSet>)
        .def("EdyPasteSoundSet", &WithCopiedRef<SoundSetMan, &C::EdyPasteSoundSet>)
        .def("EdyCopySoundSetSaved", &AskClipboard<&C::EdyCopySoundSetSaved>)
        .def("EdyCopySoundSetList", &WithCopiedRef<SoundSetMan, &C::EdyCopySoundSetList>)
        .def("EdyPasteSoundSetList", &WithCopiedRef<SoundSetMan, &C::EdyPasteSoundSetList>)
        .def("EdyCopySoundSetListSaved", &AskClipboard<&C::EdyCopySoundSetListSaved>)
        .def("EdyCopySoundSetPitchBW", &WithCopiedRef<SoundSet, &C::EdyCopySoundSetPitchBW>)
        .def("EdyPasteSoundSetPitchBW", &WithCopiedRef<SoundSet, &C::EdyPasteSoundSetPitchBW>)
        .def("EdyPasteSoundSetPitchBWToAll", &CallClipboard<&C::EdyPasteSoundSetPitchBWToAll>)
        .def("EdyCopySoundSetPitchBWSaved", &AskClipboard<&C::EdyCopySoundSetPitchBWSaved>)
        .def("EdyCopySoundSetVolumeBW", &WithCopiedRef<SoundSet, &C::EdyCopySoundSetVolumeBW>)
        .def("EdyPasteSoundSetVolumeBW", &WithCopiedRef<SoundSet, &C::EdyPasteSoundSetVolumeBW>)
        .def("EdyPasteSoundSetVolumeBWToAll", &CallClipboard<&C::EdyPasteSoundSetVolumeBWToAll>)
        .def("EdyCopySoundSetVolumeBWSaved", &AskClipboard<&C::EdyCopySoundSetVolumeBWSaved>)
        .def("EdyCopyActivity", &CallClipboard<&C::EdyCopyActivity>)
        .def("EdyPasteActivity", &CallClipboard<&C::EdyPasteActivity>)
        .def("EdyCopyBlueprintPoses", &Poses<&C::EdyCopyBlueprintPoses>)
        .def("EdyCopyBlueprintPosesByString", &Poses<&C::EdyCopyBlueprintPosesByString>)
        .def("EdyPasteBlueprintPoses", &CallClipboard<&C::EdyPasteBlueprintPoses>)
        .def("EdyPasteBlueprintPosesNoOverwrite", &CallClipboard<&C::EdyPasteBlueprintPosesNoOverwrite>)
        .def("EdySetTOsPlacingRandom", &SetPlacing<bool, &S::mTOsPlacingRandom>)
        .def("EdyGetTOsPlacingRandom", &GetPlacing<bool, &S::mTOsPlacingRandom>)
        .def("EdySetTOsPlacingSizeMin", &SetPlacing<VectorF, &S::mTOsPlacingSizeMin>)
        .def("EdyGetTOsPlacingSizeMin", &GetPlacing<VectorF, &S::mTOsPlacingSizeMin>)
        .def("EdySetTOsPlacingSizeMax", &SetPlacing<VectorF, &S::mTOsPlacingSizeMax>)
        .def("EdyGetTOsPlacingSizeMax", &GetPlacing<VectorF, &S::mTOsPlacingSizeMax>)
        .def("EdySetTOsPlacingOrientationMin", &SetPlacing<float, &S::mTOsPlacingOrientationMin>)
        .def("EdyGetTOsPlacingOrientationMin", &GetPlacing<float, &S::mTOsPlacingOrientationMin>)
        .def("EdySetTOsPlacingOrientationMax", &SetPlacing<float, &S::mTOsPlacingOrientationMax>)
        .def("EdyGetTOsPlacingOrientationMax", &GetPlacing<float, &S::mTOsPlacingOrientationMax>)
        .def("EdySetTOsColorizeColor1", &SetPlacing<ColorRGBA, &S::mTOsColorizeColor1>)
        .def("EdyGetTOsColorizeColor1", &GetPlacing<ColorRGBA, &S::mTOsColorizeColor1>)
        .def("EdySetTOsColorizeColor2", &SetPlacing<ColorRGBA, &S::mTOsColorizeColor2>)
        .def("EdyGetTOsColorizeColor2", &GetPlacing<ColorRGBA, &S::mTOsColorizeColor2>);
}

}  // namespace SLV
