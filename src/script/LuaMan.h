// The Lua manager: one Lua 5.2 state with the engine's sandbox, the runs of
// texts and files with their nesting depth, and the ring of the last 100 script
// errors. The program keeps a global one that is never opened; every scene
// opens its own.
//
// Scripts come with downloaded blueprints and scenes, so the state is a
// sandbox: no io, os, debug, native libraries or file loading beyond the data
// folder's "Lua" folder, and every chunk loads as text only (bytecode can
// break the interpreter). A run never fails the engine: its error stays on
// the Lua stack until a caller collects it into the ring.
//
// The state's memory comes from our own allocator: it counts allocations,
// can be given a limit, and places every userdata payload on a 16-byte
// boundary, which luabind's objects need.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "foundation/ObjectSerial.h"
#include "script/LuaBlockPool.h"
#include "script/LuaKeptFunction.h"

struct lua_State;
struct lua_Debug;

namespace SLV {

// One entry of the error ring.
struct LuaError
{
    std::string mText;
    std::string mSource;  // what was running when it was recorded
    int32_t mFrame = -1;
    int32_t mOccurrences = 0;
};

class LuaMan
{
public:
    static constexpr int32_t ErrorRingSize = 100;
    static constexpr int32_t SavedTopCount = 100;
    // Scripts are short texts; a larger file is refused.
    static constexpr size_t MaxScriptSize = 8u << 20;
    // No string made during a run grows past this (nor past a quarter of the
    // memory limit), and the long string functions (rep, format, gsub) make
    // and read none past MaxStringWorkSize, so that no one call runs long.
    static constexpr size_t MaxStringSize = 16u << 20;
    static constexpr size_t MaxStringWorkSize = 4u << 20;

    LuaMan();
    ~LuaMan();
    LuaMan(const LuaMan&) = delete;
    LuaMan& operator=(const LuaMan&) = delete;

    // Creates the state: libraries, sandbox, the whole Lua API, "Lua\slv.lua".
    void Open();
    // Unregisters this state's presets and closes it; the ring stays. Work
    // deferred to the next step is dropped: it was asked of the old state.
    void Close();
    bool IsOpen() const { return mLuaState != nullptr; }

    // Work that closes this state (a scene reset a script asks for) never runs
    // under the script that asked: it waits until the scene's next step, which
    // calls RunDeferred. RunDeferred does nothing while a run is in progress.
    void Defer(std::function<void()> work);
    void RunDeferred();
    bool HasDeferred() const { return !mDeferred.empty(); }

    // Runs a text; true when it loaded and ran. An error message, or the
    // text's results, stay on the stack.
    bool RunString(const std::string& text, bool clearStack);
    // RunString without clearing, for generated texts that run again and
    // again: each text is compiled once per state and kept until Close or
    // ForgetKeptString.
    bool RunKeptString(const std::string& text);
    void ForgetKeptString(const std::string& text);
    // Functions kept by reference (the page elements' handlers): Ref takes the
    // value at the stack index into the registry (-1 when it is not a
    // function); CallRef calls it in protected mode under the run limit with
    // one string argument and no results, and returns Lua's status, with the
    // error text when the state left a string.
    static constexpr int CallRunError = 2;  // Lua's status of a run-time error
    int RefFunction(lua_State* state, int index);
    int CallRef(int ref, const std::string& argument, std::string& error);
    void ReleaseRef(int ref);
    // The same for a function of any manager's state, or of a coroutine of
    // one: the value at the index kept in its own state (no owner when it
    // is no function or the state is no manager's). Calling a function whose
    // state has closed since does nothing and gives Lua's status 0.
    static LuaKeptFunction KeepFunction(lua_State* state, int index);
    static int CallKept(const LuaKeptFunction& function, const std::string& argument, std::string& error);
    static void ReleaseKept(const LuaKeptFunction& function);
    // The manager whose state (or coroutine of it) this is; null for any other.
    static LuaMan* Of(lua_State* state);
    // Live from Open to Close; 0 while closed.
    uint64_t GetStateSerial() const;
    // Runs a file given as a drive path ("DATA:Lua\slv.lua").
    bool RunFile(const std::u16string& path);
    // Takes the message a run left on the stack (see the nesting rule in the .cpp).
    bool GetError(std::string& text);
    // Empties the stack, only when no run is in progress.
    void ClearStack();
    // Moves every pending message into the ring (only one inside a run).
    void CollectErrors(const std::string& source, int32_t frame, bool discard);
    void AddError(const std::string& text, const std::string& source, int32_t frame);
    // Entry i (0 the newest, clamped): "<source> (Frame: f, Occurrence: n)".
    std::string GetErrorText(int32_t i) const;
    // The entry itself, clamped as GetErrorText; its message is what the error window shows.
    const LuaError& GetErrorEntry(int32_t i) const;
    void ClearErrors();
    int32_t GetErrorCount() const { return mErrorCount; }
    // Errors the ring holds that changed since the user last looked; a
    // clearing alone changes the counter but leaves nothing to report.
    bool HasUnseenErrors() const { return mErrorCount > 0 && mErrorsSeen != mErrorsChanged; }

    // Scripts of downloaded items may not reach outside the game (web
    // addresses, programs, the player's files). During such a run, and during
    // any run of a state into which downloaded code was loaded (its globals,
    // functions and metatables may have been replaced), this refuses the
    // named method: one message into the engine log and the ring, and true;
    // false, saying nothing, for a state that holds only the player's code.
    bool RefuseInDownloadedRun(const std::string& method);

    // "Pre1", "Pre2" ... and "Obj1", "Obj2" ...: unique table names per manager.
    std::string GetNewPresetName();
    std::string GetNewObjectName();

    // The external debugger hook-up; only reached while mDebug is set.
    void EnableDebugLibs();
    void ConnectDebugger();
    void DisconnectDebugger();

    // True when the script defines nothing but the empty default Blueprint hooks.
    bool IsEmptyScript(const std::string& text) const;

    // Allocation statistics of the state's allocator, and its limit in bytes
    // (0: none). A request past the limit fails as Lua's out-of-memory error.
    // Open sets the limit from the settings.
    uint64_t mAllocationCount = 0;
    size_t mAllocatedBytes = 0;
    size_t mMemoryLimit = 0;

    // The time one outermost run may take before the count hook stops it with
    // "script ran too long" (Open takes it from the settings; 0: no limit).
    double mRunTimeLimit = 0.0;
    // Raises that error when the current run is past its time; the count
    // hook and the long library functions ask.
    void StopOverdueRun(lua_State* state);
    size_t GetMaxStringSize() const;
    // While set, a block larger than this fails and sets mBlockCapHit (the
    // long string functions bound their buffers with it).
    size_t mBlockCap = 0;
    bool mBlockCapHit = false;

    lua_State* mLuaState = nullptr;
    bool mDebugLibsOpen = false;
    bool mDebuggerConnected = false;
    // Debugging is wanted for this state: every Open lifts the sandbox. Only
    // the game's debugger requests set it, and only while the developer
    // switch allows it (LuaDebugAllowed).
    bool mDebug = false;
    int32_t mPresetCounter = 1;
    int32_t mObjectCounter = 1;
    LuaError mErrors[ErrorRingSize];
    int32_t mErrorHead = 0;
    int32_t mErrorCount = 0;
    int32_t mErrorsChanged = 0;
    // The change counter the user has seen; the error notice shows while it differs.
    int32_t mErrorsSeen = 0;
    // Set while a script that came with a downloaded item runs (DownloadedRun).
    bool mDownloadedRun = false;
    // Set by the first such run; only the next Open clears it.
    bool mHoldsDownloadedCode = false;
    int32_t mRunDepth = 0;
    int32_t mSavedTops[SavedTopCount] = {};
    std::string mEmptyScriptPieces[3];

private:
    static void* Allocate(void* user, void* block, size_t oldSize, size_t newSize);
    static void CountHook(lua_State* state, lua_Debug* debug);
    // Every run goes through these: the outermost one starts the clock.
    void BeginRun(const char* name);
    void EndRun();
    // Writes a new ring entry to the Lua log within the log's limits.
    void LogError(const std::string& text, const std::string& source);
    // Loads (text mode) and calls in protected mode; errors stay on the stack.
    bool RunProtected(const std::string& text);
    bool RunChunk(int loadStatus);
    void ApplySandbox();

    // The state's blocks; given back whole once the state is closed.
    LuaBlockPool mBlocks;
    // Drawn at Open and dropped at Close, so kept functions know the state went.
    std::unique_ptr<ObjectSerial> mOpenSerial;
    // Compiled generated texts, by text: registry references.
    std::unordered_map<std::string, int> mKeptChunks;
    // Defer's work, in the order asked.
    std::vector<std::function<void()>> mDeferred;

    // Steady-clock seconds: the end of the current run, and until when a
    // state that just stopped a script gives its runs a tenth of the limit,
    // so that a script looping on every step cannot hold a frame for long.
    double mRunDeadline = 0.0;
    double mShortRunsUntil = 0.0;
    bool mRunStopped = false;
    char mRunName[150] = {};  // the start of the outermost run's text or file
    // New log entries per source in the current minute.
    struct LogBudget
    {
        double mMinuteStart = 0.0;
        int32_t mCount = 0;
    };
    std::unordered_map<std::string, LogBudget> mLogBudgets;
    // The methods refused since the open: the engine log names each once.
    std::unordered_map<std::string, int32_t> mRefusedMethods;
};

// Marks the runs of its lifetime as a downloaded item's when downloaded is
// set, and the state as holding downloaded code. A run inside one stays
// marked whoever started it.
class DownloadedRun
{
public:
    DownloadedRun(LuaMan* man, bool downloaded) : mMan(man), mWas(man && man->mDownloadedRun)
    {
        if (!mMan)
            return;
        mMan->mDownloadedRun = mWas || downloaded;
        mMan->mHoldsDownloadedCode = mMan->mHoldsDownloadedCode || downloaded;
    }
    ~DownloadedRun()
    {
        if (mMan)
            mMan->mDownloadedRun = mWas;
    }
    DownloadedRun(const DownloadedRun&) = delete;
    DownloadedRun& operator=(const DownloadedRun&) = delete;

private:
    LuaMan* mMan;
    bool mWas;
};

// The global Lua manager, set and cleared by the shell: a scene's own manager
// must not take the global pointer, so the constructor leaves it alone.
extern LuaMan* gLuaMan;

// The developer switch that allows a Lua debugger to lift the sandbox: the
// environment variable SLV_LUA_DEBUG set to "1" outside the game. Off by default.
bool LuaDebugAllowed();

// Reads a script file given as a drive path, through the drive table only and
// only up to LuaMan::MaxScriptSize; false when it cannot be read.
bool ReadScriptFile(const std::u16string& drivePath, std::string& text);

// The replacement of the Lua global "dofile": runs a file of the data
// folder's "Lua" folder, keeping only the name after the last "\" or "/".
int LuaDoFile(lua_State* state);

}  // namespace SLV
