// slv's editor maintenance: the file browser, the default z-order, the
// export and resave requests, the closing text, test logs and the test
// number that test pages read bit by bit.
#include <cstring>
#include <string>

#include "foundation/Strings.h"
#include "foundation/settings/SLVConfig.h"
#include "game/GameHooks.h"
#include "game/MaintenanceCalls.h"
#include "game/SLVGame.h"
#include "script/bind/detail/LuaSLVGameParts.h"

namespace SLV {

namespace {

// The editor's services; a game without an editor answers neutral values.
MaintenanceCalls* Services(SLVGame& game)
{
    // The pointer is null in a game without an editor, so callers test it before use. It is looked
    // up on each call instead of being kept.
    return game.EditorFrame().Maintenance();
}

// Reads the 32-bit test pattern from the editor. Without one the pattern is 0, which the functions
// below read as the float 0.0.
uint32_t Bits(SLVGame& game)
{
    MaintenanceCalls* services = Services(game);
    return services ? services->GetTestNumberBits() : 0u;
}

// The path is converted to a wide string only when there is an editor to show it.
void OpenFileFolderShell(SLVGame& game, Text path)
{
    if (MaintenanceCalls* services = Services(game))
        services->ShowFileInExplorer(StringToWString(path));
}

void TestFunc(SLVGame& game)
{
    if (MaintenanceCalls* services = Services(game))
        services->TestFunc();
}

void ClearZOrderNames(SLVGame& game)
{
    if (MaintenanceCalls* services = Services(game))
        services->DefaultZOrderClear();
}
void AddZOrderName(SLVGame& game, Text name)
{
    if (MaintenanceCalls* services = Services(game))
        services->DefaultZOrderAdd(name);
}
std::string ZOrderNameAt(SLVGame& game, int index)
{
    MaintenanceCalls* services = Services(game);
    return services ? services->DefaultZOrderGet(index) : std::string();
}
// Without an editor the count is 0, so a script's loop over DefaultZOrderGet runs no steps.
int ZOrderNameCount(SLVGame& game)
{
    MaintenanceCalls* services = Services(game);
    return services ? services->DefaultZOrderGetCount() : 0;
}

// Only raises a flag on the game; no export happens inside the script's call. A second call while
// the flag is still up adds nothing.
void ExportAll(SLVGame& game) { game.mExportAllBlueprintsRequested = true; }
void ResaveAll(SLVGame& game) { game.mResaveAllBlueprintsRequested = true; }

std::string GetClosingText(SLVGame& game)
{
    MaintenanceCalls* services = Services(game);
    return services ? services->GetClosingAppString() : std::string();
}
void SetClosingText(SLVGame& game, Text text)
{
    if (MaintenanceCalls* services = Services(game))
        services->SetClosingAppString(text);
}

// The logs come from the global options, not from the editor's services. With no options the page
// still gets an empty JS array, not an empty string.
std::string GetTestLogs(SLVGame&)
{
    return gSLVOptions ? gSLVOptions->GetTestLogs() : EmptyJsArray();
}
void ClearTestLogs(SLVGame&)
{
    if (gSLVOptions)
        gSLVOptions->ClearTestLogs();
}

float TestFPN(SLVGame& game)
{
    const uint32_t bits = Bits(game);
    float value;
    // Copying the bytes reinterprets the pattern without a numeric conversion: 0x3FC00000 becomes
    // 1.5, where a plain cast would give about 1.07e9. A pointer cast instead would break C++
    // aliasing rules.
    std::memcpy(&value, &bits, sizeof(value));
    return value;
}
int TestFPNBit(SLVGame& game, int bit)
{
    // The remainder keeps the shift within 0 to 31, since shifting by 32 or more is undefined. Bit
    // 33 reads bit 1, and bit -1 wraps to bit 31.
    return int((Bits(game) >> (uint32_t(bit) % 32u)) & 1u);
}
// Returns the new pattern, as the page shows it, in a Lua number.
double SetTestFPNBit(SLVGame& game, int bit, bool on)
{
    MaintenanceCalls* services = Services(game);
    if (!services)
        return 0.0;
    // Wraps the bit number as TestFPNBit does, so a bit set here is read back under the same
    // number.
    const uint32_t mask = 1u << (uint32_t(bit) % 32u);
    const uint32_t bits = on ? Bits(game) | mask : Bits(game) & ~mask;
    services->SetTestNumberBits(bits);
    // A double holds all 32-bit patterns exactly. Setting bit 31 of 0 returns 2147483648, which
    // would not fit in a signed int.
    return double(bits);
}
int TestFPNTrunc(SLVGame& game) { return TruncOfFloatBits(Bits(game), 0); }
int TestFPNTrunc3(SLVGame& game) { return TruncOfFloatBits(Bits(game), 2); }
// Puts the implied leading one above the 23 stored fraction bits. For 1.5, stored as 0x3FC00000,
// 0x400000 becomes 0xC00000, or 12582912, and dividing by 2^23 gives 1.5 again.
int TestFPNMantissa(SLVGame& game) { return int((Bits(game) & 0x7FFFFFu) | 0x800000u); }
// Shifts the fraction out, masks off the sign and removes the bias of 127. For 1.5 the field is
// 127, so the result is 0; for 2.0 it is 128, so 1.
int TestFPNExp(SLVGame& game) { return int((Bits(game) >> 23) & 0xFFu) - 127; }
std::string TestFPNHex(SLVGame& game) { return FormatString("%08X", Bits(game)); }
std::string TestFPNFin(SLVGame& game)
{
    // An exponent field of all ones marks infinity or NaN. 0x7F7FFFFF, the largest float, still
    // counts as finite.
    return (Bits(game) & 0x7F800000u) == 0x7F800000u ? "number is not finite" : "number is finite";
}

}  // namespace

void AddMaintenanceMethods(SLVGameClass& game)
{
    // luabind passes slv as the first argument of these free functions. The quoted names are what
    // scripts call, and GetMyTestFPNTrunc and GetMyTestFPNTrunc2 share one function.
    game.def("OpenFileFolderShell", &OpenFileFolderShell)
        .def("TestFunc", &TestFunc)
        .def("DefaultZOrderClear", &ClearZOrderNames)
        .def("DefaultZOrderAdd", &AddZOrderName)
        .def("DefaultZOrderGet", &ZOrderNameAt)
        .def("DefaultZOrderGetCount", &ZOrderNameCount)
        .def("ExportAllBlueprints", &ExportAll)
        .def("ResaveAllBlueprints", &ResaveAll)
        .def("GetClosingAppString", &GetClosingText)
        .def("SetClosingAppString", &SetClosingText)
        .def("GetTestLogs", &GetTestLogs)
        .def("ClearTestLogs", &ClearTestLogs)
        .def("GetMyTestFPN", &TestFPN)
        .def("GetMyTestFPNBit", &TestFPNBit)
        .def("SetMyTestFPNBit", &SetTestFPNBit)
        .def("GetMyTestFPNTrunc", &TestFPNTrunc)
        .def("GetMyTestFPNTrunc2", &TestFPNTrunc)
        .def("GetMyTestFPNTrunc3", &TestFPNTrunc3)
        .def("GetMyTestFPNTruncMantissa", &TestFPNMantissa)
        .def("GetMyTestFPNTruncExp", &TestFPNExp)
        .def("GetMyTestFPNTruncHex", &TestFPNHex)
        .def("GetMyTestFPNTruncFin", &TestFPNFin);
}

}  // namespace SLV
