#include "script/LuaMan.h"

#include <lua.hpp>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "foundation/Drives.h"
#include "foundation/File.h"
#include "foundation/SLVLogger.h"
#include "foundation/Strings.h"
#include "foundation/settings/SLVConfig.h"
#include "platform/win/WinApi.h"
#include "script/LuaAPI.h"
#include "script/LuaPresetMan.h"
#include "script/LuaSandboxLimits.h"

namespace SLV {

LuaMan* gLuaMan = nullptr;
LuaApiHooks gLuaApi;

namespace {

// Lua 5.2 puts a userdata's payload right after its header, and the header is
// not a multiple of 16 bytes (40 on x86-64). Blocks handed to Lua are shifted
// so that header + shift lands on 16: payloads become 16-aligned and every
// other block stays 8-aligned, all Lua asks for. The header size is measured
// once on a scratch state rather than assumed.
constexpr size_t BlockAlign = 16;
static_assert(BlockAlign == LuaBlockPool::Granule, "pool blocks carry the payload alignment");

void* gProbeLastBlock = nullptr;

void* ProbeAllocate(void*, void* block, size_t, size_t newSize)
{
    if (newSize == 0)
    {
        std::free(block);
        return nullptr;
    }
    void* result = std::realloc(block, newSize);
    gProbeLastBlock = result;
    return result;
}

size_t MeasureBlockShift()
{
    lua_State* state = lua_newstate(ProbeAllocate, nullptr);
    if (!state)
        return 0;
    void* payload = lua_newuserdata(state, 1);
    const size_t header = static_cast<size_t>(static_cast<char*>(payload) - static_cast<char*>(gProbeLastBlock));
    lua_close(state);
    return (BlockAlign - header % BlockAlign) % BlockAlign;
}

size_t BlockShift()
{
    static const size_t shift = MeasureBlockShift();
    return shift;
}

// LUA_NUMBER_FMT without Lua's own conversion, which allocates.
void NumberToText(lua_Number number, std::string& text)
{
    char buffer[64];
    std::snprintf(buffer, sizeof(buffer), LUA_NUMBER_FMT, number);
    text = buffer;
}

// The part after the last "\" or "/".
std::string LastNamePart(const char* name, size_t length)
{
    std::string text(name, length);
    const size_t slash = text.find_last_of("\\/");
    return slash == std::string::npos ? text : text.substr(slash + 1);
}

// "load" and "loadstring" with the mode forced to text; the original "load"
// is the upvalue. An environment argument, when given, is passed on as given.
int LoadTextOnly(lua_State* state)
{
    const int count = std::max(lua_gettop(state), 3);
    lua_settop(state, count);
    lua_pushliteral(state, "t");
    lua_replace(state, 3);
    lua_pushvalue(state, lua_upvalueindex(1));
    lua_insert(state, 1);
    lua_call(state, count, LUA_MULTRET);
    return lua_gettop(state);
}

// The only searcher of "require" besides the preloaded modules: a module
// "a.b" is the file "DATA:Lua\a\b.lua", read as text.
int SearchDataLua(lua_State* state)
{
    size_t length = 0;
    const char* name = luaL_checklstring(state, 1, &length);
    char path[300];
    int status = -1;
    {
        std::string relative(name, length);
        std::replace(relative.begin(), relative.end(), '.', '\\');
        const bool usable = !relative.empty() && length < 200 && std::strlen(name) == length &&
                            relative.find_first_of("/:") == std::string::npos && relative.find("\\\\") == std::string::npos &&
                            relative.front() != '\\' && relative.back() != '\\';
        std::snprintf(path, sizeof(path), "DATA:Lua\\%s.lua", usable ? relative.c_str() : "?");
        std::string text;
        if (usable && ReadScriptFile(StringToWString(path), text))
            status = luaL_loadbufferx(state, text.data(), text.size(), (std::string("@") + path).c_str(), "t");
    }
    if (status == -1)
    {
        lua_pushfstring(state, "\n\tno file '%s'", path);
        return 1;
    }
    if (status != LUA_OK)
        return luaL_error(state, "error loading module '%s' from file '%s':\n\t%s", lua_tostring(state, 1), path,
                          lua_tostring(state, -1));
    lua_pushstring(state, path);
    return 2;
}

void PopAll(lua_State* state)
{
    lua_settop(state, 0);
}

double Now()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// The count hook's period: small enough that a loop around a slow call
// (a long string function) is seen within a few calls, large enough to cost
// little; the long string functions look at the clock themselves too.
constexpr int HookPeriod = 2000;
constexpr const char* RanTooLong = "script ran too long";

// Each process says once that its Lua log is full.
bool gLuaLogFullSaid = false;

}  // namespace

bool LuaDebugAllowed()
{
    const char* value = std::getenv("SLV_LUA_DEBUG");
    return value && std::strcmp(value, "1") == 0;
}

bool ReadScriptFile(const std::u16string& drivePath, std::string& text)
{
    const std::u16string full = ResolvePath(drivePath);
    if (full.empty())
        return false;
    std::error_code error;
    const std::string native = win::NativePath(full);
    if (!std::filesystem::is_regular_file(native, error))
        return false;
    const uintmax_t size = std::filesystem::file_size(native, error);
    if (error)
        return false;
    if (size > LuaMan::MaxScriptSize)
    {
        SLVLogger::Error("Script file " + WStringToString(drivePath) + " is too large; not read.");
        return false;
    }
    return ReadTextFile(drivePath, &text) && text.size() <= LuaMan::MaxScriptSize;
}

int LuaDoFile(lua_State* state)
{
    const int base = lua_gettop(state);
    size_t length = 0;
    const char* name = luaL_optlstring(state, 1, nullptr, &length);
    if (!name)
        return luaL_error(state, "dofile: a file name is expected");
    // No C++ object may live across a Lua error: the strings end before it.
    char message[320];
    int status = LUA_OK;
    {
        const std::string part = LastNamePart(name, length);
        const std::string drivePath = "DATA:Lua\\" + part;
        std::string text;
        if (part.empty() || part == "." || part == ".." || std::strlen(name) != length)
        {
            std::snprintf(message, sizeof(message), "dofile: refused file name '%.200s'", part.c_str());
            status = -1;
        }
        else if (!ReadScriptFile(StringToWString(drivePath), text))
        {
            std::snprintf(message, sizeof(message), "cannot open %.250s", drivePath.c_str());
            status = -1;
        }
        else
        {
            const std::string chunkName = "@" + drivePath;
            status = luaL_loadbufferx(state, text.data(), text.size(), chunkName.c_str(), "t");
        }
    }
    if (status == -1)
        return luaL_error(state, "%s", message);
    if (status != LUA_OK)
        return lua_error(state);
    lua_call(state, 0, LUA_MULTRET);
    return lua_gettop(state) - base;
}

LuaMan::LuaMan()
{
    mEmptyScriptPieces[0] = "function Blueprint:Build() end";
    mEmptyScriptPieces[1] = "function Blueprint:Update() end";
    mEmptyScriptPieces[2] = "function Blueprint:Assembled() end";
}

LuaMan::~LuaMan()
{
    Close();
}

void* LuaMan::Allocate(void* user, void* block, size_t oldSize, size_t newSize)
{
    LuaMan* man = static_cast<LuaMan*>(user);
    const size_t shift = BlockShift();
    // Without a block Lua passes a type code in oldSize, not a size.
    const size_t previous = block ? oldSize : 0;
    const auto roundedSize = [shift](size_t size) {
        return (size + shift + LuaBlockPool::Granule - 1) / LuaBlockPool::Granule * LuaBlockPool::Granule;
    };
    if (newSize == 0)
    {
        if (block)
        {
            man->mBlocks.Give(static_cast<char*>(block) - shift, roundedSize(previous));
            man->mAllocatedBytes -= previous;
        }
        return nullptr;
    }
    if (man->mMemoryLimit && newSize > previous && man->mAllocatedBytes - previous + newSize > man->mMemoryLimit)
        return nullptr;
    // A string made during a run (a concatenation, a library result) is
    // capped below the memory limit; long strings carry a variant tag.
    if (!block && (oldSize & 0x0F) == LUA_TSTRING && man->mRunDepth > 0 && newSize > man->GetMaxStringSize() + 64)
        return nullptr;
    if (man->mBlockCap && newSize > previous && newSize > man->mBlockCap)
    {
        man->mBlockCapHit = true;
        return nullptr;
    }
    const size_t rounded = roundedSize(newSize);
    char* result = static_cast<char*>(block);
    // A resize within the same block size keeps the block.
    if (!block || roundedSize(previous) != rounded)
    {
        char* base = static_cast<char*>(man->mBlocks.Take(rounded));
        if (!base)
            return nullptr;
        result = base + shift;
        if (block)
        {
            std::memcpy(result, block, std::min(previous, newSize));
            man->mBlocks.Give(static_cast<char*>(block) - shift, roundedSize(previous));
        }
    }
    man->mAllocatedBytes += newSize - previous;
    ++man->mAllocationCount;
    return result;
}

void LuaMan::Open()
{
    if (mLuaState)
        Close();
    mHoldsDownloadedCode = false;
    mRefusedMethods.clear();
    // 1-2: the state, every standard library, luabind and the base library again.
    const int32_t changed = mErrorsChanged;
    mLuaState = lua_newstate(&LuaMan::Allocate, this);
    if (!mLuaState)
    {
        SLVLogger::Error("LuaMan could not create a Lua state");
        return;
    }
    mOpenSerial = std::make_unique<ObjectSerial>();
    lua_State* state = mLuaState;
    if (gSLVOptions)
    {
        mMemoryLimit = size_t(std::max(gSLVOptions->mScriptMemoryLimitMB, 0)) << 20;
        mRunTimeLimit = std::max(double(gSLVOptions->mScriptRunTimeLimit), 0.0);
    }
    lua_sethook(state, &LuaMan::CountHook, LUA_MASKCOUNT, HookPeriod);
    luaL_openlibs(state);
    if (gLuaApi.mOpen)
        gLuaApi.mOpen(state);
    luaL_requiref(state, "_G", luaopen_base, 1);
    // 3-4: what the openings left is no error; opening is no change of the ring.
    std::string ignored;
    while (mRunDepth <= 0 && GetError(ignored))
    {
    }
    ClearErrors();
    mErrorsChanged = changed;
    // 5-6: the libraries again, then the parts a script must not reach.
    luaL_requiref(state, LUA_TABLIBNAME, luaopen_table, 1);
    luaL_requiref(state, LUA_STRLIBNAME, luaopen_string, 1);
    luaL_requiref(state, LUA_MATHLIBNAME, luaopen_math, 1);
    PopAll(state);
    RunProtected("math.random = nil; math.randomseed = nil;");
    RunProtected("os = nil;\n io = nil;\n");
    if (mDebug)
    {
        LogLine("Lua sandbox is OFF for this state: Lua debugging is on");
        EnableDebugLibs();
    }
    else
    {
        ApplySandbox();
    }
    CollectErrors("Lua init.", -1, false);
    RunProtected("Yes = true");
    RunProtected("No = false");
    if (gLuaApi.mRegister)
        gLuaApi.mRegister(state);
    CollectErrors("Lua init, classes and functions bindings", -1, false);
    if (mDebug)
        ConnectDebugger();
    lua_pushcfunction(state, &LuaDoFile);
    lua_setglobal(state, "dofile");
    RunFile(u"DATA:Lua\\slv.lua");
    CollectErrors("slv.lua", -1, false);
}

void LuaMan::CountHook(lua_State* state, lua_Debug*)
{
    void* user = nullptr;
    lua_getallocf(state, &user);
    if (LuaMan* man = static_cast<LuaMan*>(user))
        man->StopOverdueRun(state);
}

void LuaMan::StopOverdueRun(lua_State* state)
{
    if (mRunDepth <= 0 || mRunTimeLimit <= 0.0)
        return;
    const double now = Now();
    if (now < mRunDeadline)
        return;
    // From here on every instruction fails, so a pcall inside the script
    // cannot swallow the stop and carry on.
    mRunStopped = true;
    mShortRunsUntil = now + 1.0;
    lua_sethook(state, &LuaMan::CountHook, LUA_MASKCOUNT, 1);
    // The message names the outermost run: the hook or command that was stopped.
    char message[200];
    std::snprintf(message, sizeof(message), "%s (%s)", RanTooLong, mRunName);
    luaL_error(state, "%s", message);
}

size_t LuaMan::GetMaxStringSize() const
{
    return mMemoryLimit ? std::min(MaxStringSize, mMemoryLimit / 4) : MaxStringSize;
}

void LuaMan::BeginRun(const char* name)
{
    if (mRunDepth >= 0 && mRunDepth < SavedTopCount)
        mSavedTops[mRunDepth] = lua_gettop(mLuaState);
    if (mRunDepth == 0)
    {
        std::snprintf(mRunName, sizeof(mRunName), "%s", name);
        const double now = Now();
        mRunDeadline = now + (now < mShortRunsUntil ? mRunTimeLimit * 0.1 : mRunTimeLimit);
    }
    ++mRunDepth;
}

void LuaMan::EndRun()
{
    --mRunDepth;
    if (mRunDepth == 0 && mRunStopped)
    {
        mRunStopped = false;
        lua_sethook(mLuaState, &LuaMan::CountHook, LUA_MASKCOUNT, HookPeriod);
    }
}

void LuaMan::ApplySandbox()
{
    lua_State* state = mLuaState;
    const int top = lua_gettop(state);
    lua_pushnil(state);
    lua_setglobal(state, "debug");
    lua_pushnil(state);
    lua_setglobal(state, "loadfile");

    lua_getglobal(state, "package");
    if (lua_istable(state, -1))
    {
        // No native libraries, and no probing of files outside the data folder.
        lua_pushnil(state);
        lua_setfield(state, -2, "loadlib");
        lua_pushnil(state);
        lua_setfield(state, -2, "searchpath");
        lua_pushliteral(state, "");
        lua_setfield(state, -2, "cpath");
        const std::string folder = win::NativePath(ResolvePath(u"DATA:Lua"));
        lua_pushstring(state, (folder + "/?.lua").c_str());
        lua_setfield(state, -2, "path");
        lua_getfield(state, -1, "searchers");
        if (lua_istable(state, -1))
        {
            lua_pushcfunction(state, &SearchDataLua);
            lua_rawseti(state, -2, 2);
            lua_pushnil(state);
            lua_rawseti(state, -2, 4);
            lua_pushnil(state);
            lua_rawseti(state, -2, 3);
        }
        lua_pop(state, 1);
        // "require" must not hand back what the globals no longer hold.
        lua_getfield(state, -1, "loaded");
        if (lua_istable(state, -1))
        {
            for (const char* name : {"debug", "io", "os"})
            {
                lua_pushnil(state);
                lua_setfield(state, -2, name);
            }
        }
        lua_pop(state, 1);
    }
    lua_pop(state, 1);

    lua_getglobal(state, "load");
    if (lua_isfunction(state, -1))
    {
        lua_pushcclosure(state, &LoadTextOnly, 1);
        lua_pushvalue(state, -1);
        lua_setglobal(state, "load");
        lua_setglobal(state, "loadstring");
    }
    lua_settop(state, top);
    InstallRunLimits(state);
}

void LuaMan::Close()
{
    if (!mLuaState)
        return;
    if (mDebug)
        DisconnectDebugger();
    if (gLuaPresetMan)
        gLuaPresetMan->UnregisterAll(this);
    mKeptChunks.clear();
    mDeferred.clear();
    lua_close(mLuaState);
    mLuaState = nullptr;
    mBlocks.Release();
    mOpenSerial.reset();
    mDebugLibsOpen = false;
}

void LuaMan::Defer(std::function<void()> work)
{
    if (work)
        mDeferred.push_back(std::move(work));
}

void LuaMan::RunDeferred()
{
    if (mRunDepth > 0 || mDeferred.empty())
        return;
    // The work may close this state, and Close empties the list.
    std::vector<std::function<void()>> work;
    work.swap(mDeferred);
    for (std::function<void()>& item : work)
        item();
}

bool LuaMan::RunChunk(int loadStatus)
{
    if (loadStatus != LUA_OK)
        return false;
    return lua_pcall(mLuaState, 0, LUA_MULTRET, 0) == LUA_OK;
}

bool LuaMan::RunProtected(const std::string& text)
{
    return RunChunk(luaL_loadbufferx(mLuaState, text.data(), text.size(), text.c_str(), "t"));
}

bool LuaKeptFunction::IsLive() const
{
    return mOwner && mRef >= 0 && IsObjectSerialLive(mStateSerial);
}

LuaMan* LuaMan::Of(lua_State* state)
{
    void* user = nullptr;
    if (!state || lua_getallocf(state, &user) != &LuaMan::Allocate)
        return nullptr;
    return static_cast<LuaMan*>(user);
}

uint64_t LuaMan::GetStateSerial() const { return mOpenSerial ? mOpenSerial->Get() : 0; }

LuaKeptFunction LuaMan::KeepFunction(lua_State* state, int index)
{
    LuaMan* owner = Of(state);
    if (!owner || !owner->mLuaState)
        return {};
    const int ref = owner->RefFunction(state, index);
    if (ref < 0)
        return {};
    return {owner, owner->GetStateSerial(), ref};
}

int LuaMan::CallKept(const LuaKeptFunction& function, const std::string& argument, std::string& error)
{
    error.clear();
    if (!function.IsLive())
        return LUA_OK;
    return function.mOwner->CallRef(function.mRef, argument, error);
}

void LuaMan::ReleaseKept(const LuaKeptFunction& function)
{
    if (function.IsLive())
        function.mOwner->ReleaseRef(function.mRef);
}

int LuaMan::RefFunction(lua_State* state, int index)
{
    // A coroutine of this state shares its registry.
    if (!mLuaState || Of(state) != this || !lua_isfunction(state, index))
        return -1;
    lua_pushvalue(state, index);
    return luaL_ref(state, LUA_REGISTRYINDEX);
}

int LuaMan::CallRef(int ref, const std::string& argument, std::string& error)
{
    error.clear();
    if (!mLuaState || ref < 0)
        return LUA_ERRRUN;
    const int top = lua_gettop(mLuaState);
    lua_rawgeti(mLuaState, LUA_REGISTRYINDEX, ref);
    if (!lua_isfunction(mLuaState, -1))
    {
        lua_settop(mLuaState, top);
        return LUA_OK;
    }
    lua_pushlstring(mLuaState, argument.data(), argument.size());
    BeginRun("Lua GUI event callback");
    const int status = lua_pcall(mLuaState, 1, 0, 0);
    EndRun();
    if (status != LUA_OK)
    {
        if (lua_type(mLuaState, -1) == LUA_TSTRING)
            error = lua_tostring(mLuaState, -1);
        lua_settop(mLuaState, top);
    }
    return status;
}

void LuaMan::ReleaseRef(int ref)
{
    if (mLuaState && ref >= 0)
        luaL_unref(mLuaState, LUA_REGISTRYINDEX, ref);
}

bool LuaMan::RunString(const std::string& text, bool clearStack)
{
    if (!mLuaState)
    {
        SLVLogger::Error("This LuaMan is not open, attempt to run script with it");
        return false;
    }
    if (text.empty())
        return false;
    if (clearStack)
        ClearStack();
    BeginRun(text.c_str());
    const bool ok = RunProtected(text);
    EndRun();
    return ok;
}

bool LuaMan::RunKeptString(const std::string& text)
{
    if (!mLuaState)
    {
        SLVLogger::Error("This LuaMan is not open, attempt to run script with it");
        return false;
    }
    if (text.empty())
        return false;
    BeginRun(text.c_str());
    int status = LUA_OK;
    auto kept = mKeptChunks.find(text);
    if (kept != mKeptChunks.end())
    {
        lua_rawgeti(mLuaState, LUA_REGISTRYINDEX, kept->second);
    }
    else
    {
        // The text is its own chunk name, so messages read as RunString's.
        status = luaL_loadbufferx(mLuaState, text.data(), text.size(), text.c_str(), "t");
        if (status == LUA_OK)
        {
            lua_pushvalue(mLuaState, -1);
            const int reference = luaL_ref(mLuaState, LUA_REGISTRYINDEX);
            if (reference != LUA_REFNIL && reference != LUA_NOREF)
                mKeptChunks.emplace(text, reference);
        }
    }
    const bool ok = RunChunk(status);
    EndRun();
    return ok;
}

void LuaMan::ForgetKeptString(const std::string& text)
{
    auto kept = mKeptChunks.find(text);
    if (kept == mKeptChunks.end())
        return;
    if (mLuaState)
        luaL_unref(mLuaState, LUA_REGISTRYINDEX, kept->second);
    mKeptChunks.erase(kept);
}

bool LuaMan::RunFile(const std::u16string& path)
{
    if (!mLuaState)
    {
        SLVLogger::Error("This LuaMan is not open, attempt to run script with it");
        return false;
    }
    if (path.empty())
        return false;
    const std::string name = WStringToString(path);
    BeginRun(name.c_str());
    int status = LUA_ERRFILE;
    {
        std::string text;
        const std::u16string full = ResolvePath(path);
        if (!full.empty() && ReadScriptFile(path, text))
        {
            const std::string chunkName = "@" + win::NativePath(full);
            status = luaL_loadbufferx(mLuaState, text.data(), text.size(), chunkName.c_str(), "t");
        }
        else
        {
            lua_pushstring(mLuaState, ("cannot open " + WStringToString(path)).c_str());
        }
    }
    const bool ok = RunChunk(status);
    EndRun();
    return ok;
}

bool LuaMan::GetError(std::string& text)
{
    if (!mLuaState)
        return false;
    lua_State* state = mLuaState;
    const int top = lua_gettop(state);
    if (mRunDepth > 0)
    {
        // Inside a run only what the latest nested run (or a push) added counts.
        if (mRunDepth >= SavedTopCount || top == mSavedTops[mRunDepth])
            return false;
    }
    else if (top == 0)
    {
        return false;
    }
    // Strings and numbers have a text form; converting by hand keeps Lua
    // from allocating outside a protected call.
    text.clear();
    if (lua_type(state, -1) == LUA_TSTRING)
    {
        size_t length = 0;
        const char* value = lua_tolstring(state, -1, &length);
        text.assign(value, length);
    }
    else if (lua_type(state, -1) == LUA_TNUMBER)
    {
        NumberToText(lua_tonumber(state, -1), text);
    }
    if (mRunDepth <= 0)
        lua_pop(state, 1);
    return true;
}

void LuaMan::ClearStack()
{
    if (mLuaState && mRunDepth <= 0)
        lua_settop(mLuaState, 0);
}

void LuaMan::CollectErrors(const std::string& source, int32_t frame, bool discard)
{
    std::string text;
    while (GetError(text))
    {
        if (!discard)
            AddError(text, source, frame);
        if (mRunDepth > 0)
            break;
    }
}

void LuaMan::AddError(const std::string& fullText, const std::string& source, int32_t frame)
{
    if (fullText.empty())
        return;
    // A script can make its messages as long as it likes: ring and log keep the start.
    const size_t maxBytes = size_t(std::max(gSLVOptions ? gSLVOptions->mLuaLogMessageMaxBytes : 4096, 64));
    std::string cut;
    if (fullText.size() > maxBytes)
        cut = fullText.substr(0, maxBytes) + " [cut: " + std::to_string(fullText.size()) + " bytes]";
    const std::string& text = cut.empty() ? fullText : cut;
    int32_t slot = mErrorHead;
    for (int32_t i = 0; i < mErrorCount; ++i)
    {
        slot = slot == 0 ? ErrorRingSize - 1 : slot - 1;
        LuaError& entry = mErrors[slot];
        if (entry.mText == text && entry.mSource == source)
        {
            ++entry.mOccurrences;
            entry.mFrame = frame;
            ++mErrorsChanged;
            return;
        }
    }
    LuaError& entry = mErrors[mErrorHead];
    entry.mText = text;
    entry.mSource = source;
    entry.mFrame = frame;
    entry.mOccurrences = 1;
    ++mErrorsChanged;
    mErrorHead = (mErrorHead + 1) % ErrorRingSize;
    mErrorCount = std::min(mErrorCount + 1, ErrorRingSize);
    LogError(text, source);
}

void LuaMan::LogError(const std::string& text, const std::string& source)
{
    if (text.find(RanTooLong) != std::string::npos)
        LogLine("Script stopped: " + text + " (" + source + ")");
    const int32_t perMinute = gSLVOptions ? gSLVOptions->mLuaLogEntriesPerMinute : 60;
    const double now = Now();
    // Sources are the engine's own texts, one per hook and blueprint; the
    // table is emptied should a scene ever have very many.
    if (mLogBudgets.size() > 4096)
        mLogBudgets.clear();
    LogBudget& budget = mLogBudgets[source];
    if (now - budget.mMinuteStart >= 60.0)
        budget = LogBudget{now, 0};
    if (++budget.mCount > perMinute)
    {
        if (budget.mCount == perMinute + 1)
            LogLuaLine("More Lua errors of this source this minute are not logged:\n  " + source);
        return;
    }
    const std::u16string path = ResolvePath(GetLuaLogFilePath());
    const uintmax_t maxSize = uintmax_t(std::max(gSLVOptions ? gSLVOptions->mLuaLogMaxFileMB : 16, 1)) << 20;
    std::error_code error;
    const uintmax_t size = path.empty() ? 0 : std::filesystem::file_size(win::NativePath(path), error);
    if (!error && size >= maxSize)
    {
        if (!gLuaLogFullSaid)
        {
            gLuaLogFullSaid = true;
            LogLuaLine("The Lua log is full: more Lua errors are not logged.");
            LogLine("The Lua log " + WStringToString(path) + " is full: more Lua errors are not logged.");
        }
        return;
    }
    gLuaLogFullSaid = false;
    LogLuaLine(text + "\n  " + source);
}

const LuaError& LuaMan::GetErrorEntry(int32_t i) const
{
    i = std::max(std::min(i, mErrorCount - 1), 0);
    return mErrors[((mErrorHead - 1 - i) % ErrorRingSize + ErrorRingSize) % ErrorRingSize];
}

std::string LuaMan::GetErrorText(int32_t i) const
{
    const LuaError& entry = GetErrorEntry(i);
    return entry.mSource + " (Frame: " + std::to_string(entry.mFrame) +
           ", Occurrence: " + std::to_string(entry.mOccurrences) + ")";
}

bool LuaMan::RefuseInDownloadedRun(const std::string& method)
{
    // A state that holds downloaded code is asked only while it runs: the
    // refused call then came from it, whoever started the run.
    if (!mDownloadedRun && !(mHoldsDownloadedCode && mRunDepth > 0))
        return false;
    const std::string message = method + " is not available to downloaded scripts";
    if (mRefusedMethods.size() < 4096 && ++mRefusedMethods[method] == 1)
        SLVLogger::Error(message);
    AddError(message, "downloaded item script", -1);
    return true;
}

void LuaMan::ClearErrors()
{
    for (LuaError& entry : mErrors)
        entry = LuaError();
    ++mErrorsChanged;
    mErrorHead = 0;
    mErrorCount = 0;
}

std::string LuaMan::GetNewPresetName()
{
    return "Pre" + std::to_string(mPresetCounter++);
}

std::string LuaMan::GetNewObjectName()
{
    return "Obj" + std::to_string(mObjectCounter++);
}

bool LuaMan::IsEmptyScript(const std::string& text) const
{
    const std::string compact = CompactScriptText(text);
    size_t position = 0;
    while (position < compact.size())
    {
        const std::string* found = nullptr;
        for (const std::string& piece : mEmptyScriptPieces)
        {
            if (compact.compare(position, piece.size(), piece) == 0)
            {
                found = &piece;
                break;
            }
        }
        if (!found)
            return false;
        position += found->size() + 1;
    }
    return true;
}

void LuaMan::EnableDebugLibs()
{
    if (mDebugLibsOpen || !mLuaState)
        return;
    mDebugLibsOpen = true;
    lua_State* state = mLuaState;
    luaL_requiref(state, LUA_IOLIBNAME, luaopen_io, 1);
    luaL_requiref(state, LUA_OSLIBNAME, luaopen_os, 1);
    lua_pop(state, 2);
    RunProtected("os_exit=function(a,b) end");
    luaL_requiref(state, LUA_STRLIBNAME, luaopen_string, 1);
    luaL_requiref(state, LUA_DBLIBNAME, luaopen_debug, 1);
    luaL_requiref(state, LUA_LOADLIBNAME, luaopen_package, 1);
    lua_pop(state, 3);
    // The debugger's Lua and native modules beside the program, with this
    // platform's separators.
    const std::string folder = win::NativePath(GetExecutableFolder()) + "/ZeroBraneStudio";
    const std::string paths[2][2] = {
        {"path", ";" + folder + "/lualibs/?.lua;" + folder + "/lualibs/socket/?.lua;" + folder + "/lualibs/mobdebug/?.lua"},
        {"cpath", ";" + folder + "/bin/?.dll;" + folder + "/bin/clibs_x64/?.dll"}};
    for (const auto& path : paths)
    {
        lua_getglobal(state, "package");
        if (lua_istable(state, -1))
        {
            lua_getfield(state, -1, path[0].c_str());
            lua_pushstring(state, path[1].c_str());
            lua_concat(state, 2);
            lua_setfield(state, -2, path[0].c_str());
        }
        lua_pop(state, 1);
    }
}

void LuaMan::ConnectDebugger()
{
    EnableDebugLibs();
    RunFile(u"DATA:mobdebug_connect.lua");
    CollectErrors("mobdebug start", -1, false);
    mDebuggerConnected = true;
}

void LuaMan::DisconnectDebugger()
{
    RunFile(u"DATA:mobdebug_disconnect.lua");
    CollectErrors("mobdebug disconnect error", -1, false);
    mDebuggerConnected = false;
}

void PushDeadObjectError(LuaMan& man, const std::string& message)
{
    PushDeadObjectError(man, message, message);
}

void PushDeadObjectError(LuaMan& man, const std::string& message, const std::string& source)
{
    if (!man.mLuaState)
        return;
    // Only the message goes into the ring, and the stack is left as it was:
    // the handle's call may be running on this very state (also from a run
    // the manager does not see), and draining older texts would pop its
    // frame; left on the stack the message would come back as the call's
    // first result, a truthy answer where the caller gives its neutral value.
    const int top = lua_gettop(man.mLuaState);
    lua_pushstring(man.mLuaState, message.c_str());
    man.AddError(message, source, -1);
    lua_settop(man.mLuaState, top);
}

}  // namespace SLV
