// The Lua class "Controller" by hand, on four players a, b, c and d and two
// assemblies of the suite's scene: its names and arguments, remote control,
// stocks and blinks, links and camera, UI bars, text and identity.
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "gameplay/Controller.h"
#include "gameplay/ControllerList.h"
#include "gameplay/SceneContent.h"
#include "gameplay/SceneHolograms.h"
#include "gameplay/ScenePlayers.h"
#include "script/bind/ScriptClassFixture.h"
#include "world/SceneLists.h"
#include "world/SceneRuntime.h"
#include "world/SceneStep.h"

namespace SLV::test {
namespace {

// Runs short Lua chunks against handles kept in globals and checks both the text they return and
// the C++ state behind the handles. SetUp publishes four players and two assemblies, and each test
// then mixes script calls with direct reads and writes of the same objects. The error ring is
// shared state too, so tests that count messages clear it first. The stock test compares the
// bindings with StockModel, a plain restatement of the rules, over a grid of stocks and amounts.
// TearDown releases the script handles before it deletes the players.
constexpr float Nan = std::numeric_limits<float>::quiet_NaN();
constexpr float Inf = std::numeric_limits<float>::infinity();
constexpr float TwoPi = 6.2831855f;

class LuaControllerTest : public ScriptClassTest
{
protected:
    void SetUp() override
    {
        ScriptClassTest::SetUp();
        ScenePlayers& players = Own<ScenePlayers>();
        // The loop variable is a reference to the pointer, so the assignment fills mPlayers
        // itself.
        for (Controller*& c : mPlayers)
            c = players.AddController(nullptr, true, true);
        mWalker = NewAssembly();
        mWalker->mBlueprint.mName = "Walker";
        mOther = NewAssembly();
        const char* names[] = {"a", "b", "c", "d"};
        for (int i = 0; i < 4; ++i)
            SetGlobal(names[i], HandleOfController(mPlayers[i]));
        SetGlobal("walker", HandleOfAssembly(mWalker));
        SetGlobal("other", HandleOfAssembly(mOther));
        // Messages raised while the scene was being built must not count towards a test's own.
        Lua().ClearErrors();
    }
    void TearDown() override
    {
        // The handles are dropped and collected while their players still exist. x is in the list
        // because the bar test leaves a handle there.
        Run("a = nil b = nil c = nil d = nil walker = nil other = nil x = nil collectgarbage()");
        ControllerList& list = *RuntimeOf(sCore)->mControllers;
        // Taking the last entry and reading Count again on each pass also removes players that a
        // test added itself. The loop ends because each deletion shortens the list.
        while (list.Count() > 0)
            Own<ScenePlayers>().DeleteController(list.At(list.Count() - 1));
        ScriptClassTest::TearDown();
    }

    Controller& A() { return *mPlayers[0]; }
    // How often the ring heard of gone objects of the class.
    static int DeadCount(const std::string& className)
    {
        // The ring entry must equal this text exactly, so the class name has to be spelt as the
        // binding prints it.
        const std::string text = "attempt to dereference a nil " + className + " object";
        int n = 0;
        // A repeated message is one entry with a count, so the occurrences are summed rather than
        // the entries.
        for (int32_t i = 0; i < Lua().GetErrorCount(); ++i)
            if (Lua().GetErrorEntry(i).mText == text)
                n += Lua().GetErrorEntry(i).mOccurrences;
        return n;
    }
    static bool IsBindingError(const std::string& text)
    {
        // rfind with position 0 can match only at the start, which makes it a prefix test. The
        // second text may stand anywhere.
        return text.rfind("(error)", 0) == 0 && text.find("No matching overload found", 0) != std::string::npos;
    }

    // Same order as the globals a, b, c and d, so mPlayers[2] is c.
    Controller* mPlayers[4] = {};
    Assembly* mWalker = nullptr;
    Assembly* mOther = nullptr;
};

TEST_F(LuaControllerTest, OnlyTheNamesTheRulesMakeExistAndTheClassMakesNoPlayer)
{
    // Reading a name the class lacks gives nil and no error, which Run returns as the text "nil".
    for (const char* absent : {"Btn_Pickup_Tap", "Btn_ZoomIn_Hold", "SimBtn_Reset_Press", "SchedBtn_Pause_Click",
                               "Btn_Jetpack_HoldTime", "Btn_AimUp_Repeat", "SimBtn_ZoomIn_Press"})
        EXPECT_EQ(Run(std::string("return a.") + absent), "nil") << absent;
    for (const char* present : {"Btn_Up_Repeat", "Btn_Pickup_Release", "Btn_ZoomOut_Press", "SimBtn_EnterExit_Press",
                                "SchedBtn_Jetpack_Click", "SimBtn_Shield_Release"})
        EXPECT_EQ(Run(std::string("return type(a.") + present + ")"), "function") << present;
    // The extra parentheses keep just pcall's first result, so the error message does not reach
    // the comparison.
    EXPECT_EQ(Run("return (pcall(Controller))"), "false");
}

TEST_F(LuaControllerTest, WrongArgumentsRaiseTheBindingErrorAndChangeNothing)
{
    // Strings that look like numbers, such as '1' and '0', are refused as well: Lua's usual
    // conversion does not apply to these arguments.
    for (const char* chunk : {"return a:AddBlueprintToMenuNoEffect('x', true, 'y')", "return a:SchedWait('1')",
                              "return a:RemoteControlConnect(5)", "return a:LinkAssembly(5)", "return a:Assemble(5)",
                              "return a:DeleteUIBar(5)", "return a:GetUIBarByID('0')", "return a:SetResMetals()"})
        EXPECT_TRUE(IsBindingError(Run(chunk))) << chunk;
    // A refused call must stop before it touches the player, so menu, schedule and stock still
    // hold their starting values.
    EXPECT_FALSE(A().mBlueprintMenu.HasBlueprint("x"));
    EXPECT_EQ(A().mSchedule.count, 0);
    EXPECT_EQ(A().mResMetals, 0.0f);
}

TEST_F(LuaControllerTest, NilStaleAndOutOfRangeArgumentsNameNothing)
{
    struct Case
    {
        const char* chunk;
        const char* result;
        const char* deadClass;  // whose message the ring gets; null for none
    };
    // Unlike a wrong type, nil is accepted for an object and simply yields false. In Lua 0/0 is
    // NaN and 1/0 is infinity, so the index checks meet both, besides negative and fractional
    // numbers.
    const std::vector<Case> cases = {
        {"return a:LinkAssembly(nil)", "false", nullptr},
        {"return a:RemoteControlConnect(nil)", "false", nullptr},
        {"return a:RemoteControlDisconnect(nil)", "false", nullptr},
        {"return a:DeleteUIBar(nil)", "false", nullptr},
        {"return a:Assemble(nil)", "false", nullptr},
        {"return a:RemoteControlDisconnect(gone)", "false", "Controller"},
        {"return a:RemoteControlConnect(gone)", "false", "Controller"},
        {"return a:LinkAssembly(goneAssembly)", "false", "Assembly"},
        {"return a:GetRemoteControlling(-1)", "nil", nullptr},
        {"return a:GetRemoteControlling(a:GetRemoteControllingCount())", "nil", nullptr},
        {"return a:GetRemoteControlling(0.5)", "nil", nullptr},
        {"return a:GetUIBarByID(-1)", "nil", nullptr},
        {"return a:GetUIBarByID(99)", "nil", nullptr},
        {"return a:GetUIBarByID(0.5)", "nil", nullptr},
        {"return a:GetUIBarByID(0/0)", "nil", nullptr},
        {"return a:GetUIBarByID(1/0)", "nil", nullptr},
        {"return a:DeleteUIBarByID(0)", "false", nullptr},
        {"return a:DeleteUIBarByID(-0.5)", "false", nullptr},
    };
    Controller* gone = Own<ScenePlayers>().AddController(nullptr, false, false);
    // The handle is published before the deletion, so the global is stale rather than nil. That
    // difference decides whether the ring gets a message.
    SetGlobal("gone", HandleOfController(gone));
    Own<ScenePlayers>().DeleteController(gone);
    Assembly* goneAssembly = NewAssembly();
    SetGlobal("goneAssembly", HandleOfAssembly(goneAssembly));
    Own<SceneContent>().DeleteAssembly(goneAssembly);
    // One bar made and deleted: its slot stays cleared.
    A().DeleteUIBar(A().AddUIBar());
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.chunk);
        // Cleared for each case, so the count below belongs to this chunk alone.
        Lua().ClearErrors();
        EXPECT_EQ(Run(c.chunk), c.result);
        EXPECT_EQ(Lua().GetErrorCount(), c.deadClass ? 1 : 0);
        if (c.deadClass)
        {
            EXPECT_EQ(DeadCount(c.deadClass), 1);
        }
    }
    EXPECT_EQ(A().mRemoteControlling.count, 0);
    EXPECT_EQ(A().mAssemblyLinked, nullptr);
    // TearDown does not know these two globals, so they are released here.
    Run("gone = nil goneAssembly = nil");
}

TEST_F(LuaControllerTest, RemoteControlRefusesCyclesAndKeepsTheOrderOfTheRest)
{
    EXPECT_EQ(Run("return a:RemoteControlConnect(b)"), "true");
    EXPECT_EQ(Run("return b:RemoteControlConnect(a)"), "false");  // a cycle
    EXPECT_EQ(Run("return a:RemoteControlConnect(b)"), "false");  // already
    EXPECT_EQ(Run("return a:RemoteControlConnect(d)"), "true");
    EXPECT_EQ(Run("return a:RemoteControlDisconnect(b)"), "true");
    // d was second in the list and moves up to index 0 once b is gone.
    EXPECT_EQ(Run("return a:GetRemoteControlling(0) == d"), "true");
    EXPECT_EQ(Run("return a:GetRemoteControllingCount()"), "1");
    EXPECT_EQ(Run("return b:GetIsRemoteControlled()"), "false");

    // A chain: c reads a's input, but keeps its own aim point.
    EXPECT_EQ(Run("return a:RemoteControlConnect(b) and b:RemoteControlConnect(c)"), "true");
    // The first getter follows the chain to its head, a, while the direct one stops at the next
    // link, b.
    EXPECT_EQ(Run("return c:GetRemoteController() == a and c:GetDirectRemoteController() == b"), "true");
    // Lua tables count from 1, whereas GetRemoteControlling counts from 0. b was connected again
    // after d, so it now comes last.
    EXPECT_EQ(Run("local t = a:GetRemoteControllingControllers() return #t == 2 and t[1] == d and t[2] == b"), "true");
    // The two points differ so that the answer shows whose was read: a's would give "5,6".
    mPlayers[0]->mAimPoint = VectorF(5.0f, 6.0f);
    mPlayers[2]->mAimPoint = VectorF(1.0f, 2.0f);
    EXPECT_EQ(Run("local p = c:AimPoint() return p.x .. ',' .. p.y"), "1,2");
}

TEST_F(LuaControllerTest, DeletingAControlledPlayerDisconnectsItWhereverItStood)
{
    // Round 0 connects b before d and round 1 after it, so the deleted player is once first and
    // once last in a's list.
    for (int position = 0; position < 2; ++position)
    {
        SCOPED_TRACE(position);
        // Removes the link to d left by the round before, since connecting it twice would return
        // false.
        Run("a:RemoteControlDisconnectAll() b:RemoteControlDisconnectAll()");
        Controller* b = Own<ScenePlayers>().AddController(nullptr, true, true);
        SetGlobal("b", HandleOfController(b));
        ASSERT_EQ(Run(position == 0 ? "return a:RemoteControlConnect(b) and a:RemoteControlConnect(d)"
                                    : "return a:RemoteControlConnect(d) and a:RemoteControlConnect(b)"),
                  "true");
        // With c below it, b has links on both sides, and its deletion has to clear a's list as
        // well as c's controller.
        ASSERT_EQ(Run("return b:RemoteControlConnect(c)"), "true");
        Own<ScenePlayers>().DeleteController(b);
        EXPECT_EQ(Run("return a:GetRemoteControllingCount()"), "1");
        // d ends at index 0 in both rounds, whether or not it had to move.
        EXPECT_EQ(Run("return a:GetRemoteControlling(0) == d"), "true");
        EXPECT_EQ(Run("return c:GetIsRemoteControlled()"), "false");
        EXPECT_EQ(Run("return c:GetRemoteController()"), "nil");
    }
    Lua().ClearErrors();
}

// The stock rules, written out: what each call leaves, returns and starts.
struct StockModel
{
    float stock = 0.0f;
    // Seconds left of each blink; 0 means it is not running.
    float change = 0.0f, full = 0.0f, empty = 0.0f;
    static constexpr float Capacity = 1000.0f;

    void Set(float x)
    {
        if (std::isnan(x))
            return;  // a NaN names no amount
        // Compares the amount before it is capped: setting 1500 on a stock of 1000 starts the
        // change blink although the stock stays 1000. A change blink already running is not
        // lengthened.
        if (x != stock)
            change = change <= 0.0f ? 0.2f : change;
        if (x >= Capacity)
        {
            // A full blink restarts when 0.8 seconds or less are left, so calls in quick
            // succession do not hold it at its start.
            full = full <= 0.8f ? 1.0f : full;
            x = Capacity;
        }
        // Just zero itself counts as empty. A negative amount such as -5 is stored as it is, with
        // no empty blink.
        if (x == 0.0f)
            empty = empty <= 0.8f ? 1.0f : empty;
        stock = x;
    }
    void Add(float x)
    {
        if (std::isnan(x))
            return;
        // Adding starts the change blink even for an amount of 0, and unlike Set it never starts
        // the full blink.
        change = change <= 0.0f ? 0.2f : change;
        // Capped above but not below: 300 plus 1500 leaves 1000, while 0 plus -5 leaves -5.
        stock = stock + x < Capacity ? stock + x : Capacity;
    }
    float Consume(float x)
    {
        // Written as a negated comparison so that NaN is refused together with zero and negative
        // amounts. Positive infinity passes that test and needs its own.
        if (!(x > 0.0f) || std::isinf(x))
            return 0.0f;
        // The empty blink answers a request that finds nothing, not the request that takes the
        // last of the stock.
        if (stock <= 0.0f)
        {
            empty = empty <= 0.8f ? 1.0f : empty;
            return 0.0f;
        }
        change = change <= 0.0f ? 0.2f : change;
        // Strictly more, so asking for exactly the stock falls through to the branch below and
        // leaves 0.
        if (stock > x)
        {
            stock -= x;
            return x;
        }
        // A partial take: asking 350 of a stock of 300 returns 300 and leaves 0.
        const float taken = stock;
        stock = 0.0f;
        return taken;
    }
};

// NaN is unequal to itself, so two NaNs are matched explicitly; infinities of one sign already
// compare equal.
bool Same(float a, float b) { return a == b || (std::isnan(a) && std::isnan(b)); }

TEST_F(LuaControllerTest, EachStockCallFollowsItsRuleOnFullPartialAndEmptyStocks)
{
    Controller& c = A();
    const float stocks[] = {1000.0f, 300.0f, 0.0f};
    for (const char* call : {"SetResMetals", "AddResMetals", "ConsumeMetals"})
        for (float stock : stocks)
        {
            // The amounts built from the stock reach the exact and the slightly too large request,
            // where Consume changes branch.
            const float amounts[] = {1500.0f, 1000.0f, stock, 0.0f, -5.0f, stock + 50.0f, Nan, Inf, -Inf};
            for (float amount : amounts)
            {
                SCOPED_TRACE(std::string(call) + " on " + std::to_string(stock) + " of " + std::to_string(amount));
                c.mResMetals = stock;
                // The timers start at zero, as in a fresh model, so each blink value below was
                // started by this one call.
                c.mBlinkChangeOfMetals = c.mBlinkFullOfMetals = c.mBlinkEmptyOfMetals = 0.0f;
                StockModel m;
                m.stock = stock;
                float expected = 0.0f;
                const std::string name(call);
                if (name == "SetResMetals")
                    m.Set(amount);
                else if (name == "AddResMetals")
                    m.Add(amount);
                else
                    expected = m.Consume(amount);
                // Passed through a global because NaN and the infinities have no number literal in
                // Lua.
                SetGlobal("amount", double(amount));
                // Calls that return nothing give nil, which "or 0" turns into the model's default
                // of 0.
                const double result = Num("return a:" + name + "(amount) or 0");
                EXPECT_TRUE(Same(float(result), expected)) << result;
                EXPECT_TRUE(Same(c.mResMetals, m.stock)) << c.mResMetals;
                EXPECT_EQ(c.mBlinkChangeOfMetals, m.change);
                EXPECT_EQ(c.mBlinkFullOfMetals, m.full);
                EXPECT_EQ(c.mBlinkEmptyOfMetals, m.empty);
            }
        }
    // Aurium has no capacity and no full blink.
    c.mAurium = 10.0f;
    // 10 plus 5000 goes well past the metals' 1000 uncapped, and setting the stock to its own
    // value keeps it.
    Run("a:AddResAurium(5000) a:SetResAurium(a:GetAurium())");
    EXPECT_EQ(c.mAurium, 5010.0f);
    EXPECT_EQ(Num("return a:GetResMax()"), 1000.0);
    Run("amount = nil");
}

TEST_F(LuaControllerTest, AnEmptyBlinkRestartsOnlyWhenLittleOfItIsLeftAndBlinksInPhase)
{
    Controller& c = A();
    const struct
    {
        // The 0.8 row sits on the threshold and restarts; 0.9 is above it and runs on.
        float running, after;
    } restarts[] = {{0.9f, 0.9f}, {0.8f, 1.0f}, {0.3f, 1.0f}, {0.0f, 1.0f}};
    for (const auto& r : restarts)
    {
        c.mBlinkEmptyOfMetals = r.running;
        Run("a:BlinkToolEmptyOfMetals()");
        EXPECT_EQ(c.mBlinkEmptyOfMetals, r.after) << r.running;
    }

    // Stepped at 120 steps a second, each reader shows the phase of its largest timer.
    const float dt = StepOf(sCore)->mDt;
    StepOf(sCore)->mDt = 1.0f / 120.0f;
    c.mBlinkFullOfMetals = 1.0f;
    c.mBlinkChangeOfMetals = 0.2f;
    c.mBlinkEmptyOfMetals = 0.5f;
    c.mBlinkChangeOfAurium = 0.3f;
    c.mBlinkEmptyOfChargeSomeMO = 0.7f;
    // Lit during the upper half of each 0.2 seconds: 0.95 leaves 0.15 and is lit, 0.85 leaves 0.05
    // and is dark. Because the largest timer decides, overlapping blinks of one stock share a
    // rhythm.
    auto phase = [](std::initializer_list<float> timers) {
        float largest = 0.0f;
        for (float t : timers)
            largest = std::fmax(largest, t);
        return largest > 0.0f && std::fmod(largest, 0.2f) > 0.1f;
    };
    int lit = 0;
    // 140 steps are about 1.17 seconds, enough for the longest timer, 1.0, to run out before the
    // loop ends.
    for (int step = 0; step < 140; ++step)
    {
        Own<SceneHolograms>().UpdateHolograms();
        SCOPED_TRACE(step);
        // The expected phase is computed from the live timers after the step, so rounding in the
        // countdown cannot make the two sides differ.
        ASSERT_EQ(Run("return a:GetBlinkAnyOfMetals()") == "true",
                  phase({c.mBlinkFullOfMetals, c.mBlinkChangeOfMetals, c.mBlinkEmptyOfMetals}));
        ASSERT_EQ(Run("return a:GetBlinkAnyOfAurium()") == "true", phase({c.mBlinkChangeOfAurium, c.mBlinkEmptyOfAurium}));
        ASSERT_EQ(Run("return a:GetBlinkAnyOfCharge()") == "true",
                  phase({c.mBlinkFullOfCharge, c.mBlinkChangeOfCharge, c.mBlinkEmptyOfCharge, c.mBlinkEmptyOfChargeSomeMO}));
        ASSERT_EQ(Run("return a:GetBlinkFullOfMetals()") == "true", c.mBlinkFullOfMetals > 0.0f);
        lit += Run("return a:GetBlinkAnyOfMetals()") == "true" ? 1 : 0;
    }
    // The step length belongs to the scene, not to this test, so it is put back.
    StepOf(sCore)->mDt = dt;
    // A second of blinking is lit for about half of it, then all is out.
    EXPECT_GT(lit, 50);
    // One second is 120 steps and half of them is 60; the bounds leave room for steps that land on
    // a phase edge.
    EXPECT_LT(lit, 70);
    EXPECT_EQ(Run("return a:GetBlinkAnyOfMetals() or a:GetBlinkChangeOfMetals() or a:GetBlinkEmptyOfMetals()"), "false");
}

TEST_F(LuaControllerTest, TheFirstLinkPlacesTheCameraAndALinkIsOnePlayersAtATime)
{
    const VectorF at = mWalker->GetApproxPos();
    EXPECT_EQ(Run("return a:GetWannaRespawn()"), "true");
    EXPECT_EQ(Run("return a:LinkAssembly(walker)"), "true");
    const Camera& camera = A().mCamera;
    const VectorF g = ListsOf(sCore)->mWorldGrid.GetGravityAt(at);
    // Turns the gravity direction into the angle at which up is against gravity: gravity (0, -1)
    // gives -pi/2 plus pi/2, so 0. fmod keeps the sign, so gravity (-1, -0.5) gives about -1.11,
    // which the next step lifts to 5.18.
    float up = std::fmod(std::atan2(g.mY, g.mX) + 1.5707964f, TwoPi);
    if (up < 0.0f)
        up += TwoPi;
    EXPECT_EQ(camera.mPosition, at);
    EXPECT_EQ(camera.mPositionTarget, at);
    EXPECT_EQ(A().mFocusPoint, at);
    EXPECT_NEAR(camera.mOrientation, up, 1e-5f);
    EXPECT_GE(camera.mOrientation, 0.0f);
    EXPECT_LT(camera.mOrientation, TwoPi);
    EXPECT_EQ(Run("return a:GetWannaRespawn()"), "false");
    // Refused because walker is already a's; the next call is refused because a already has an
    // assembly.
    EXPECT_EQ(Run("return b:LinkAssembly(walker)"), "false");
    EXPECT_EQ(Run("return a:LinkAssembly(other)"), "false");
    EXPECT_EQ(Run("return a:UnlinkAssembly()"), "true");
    EXPECT_EQ(Run("return a:UnlinkAssembly()"), "false");

    // A later link leaves the camera where scripts put it.
    Run("a:SetCameraPosition(VectorF(3, 4), -1)");
    // The angle is wrapped into 0 to 2 pi, so -1 is read back as about 5.28.
    EXPECT_NEAR(camera.mOrientation, TwoPi - 1.0f, 1e-5f);
    EXPECT_EQ(camera.mPosition, VectorF(3.0f, 4.0f));
    EXPECT_EQ(Run("return a:LinkAssembly(walker)"), "true");
    EXPECT_EQ(camera.mPosition, VectorF(3.0f, 4.0f));

    EXPECT_EQ(Run("return a:AddConstruct(VectorF(1, 1), '')"), "-1");
    // The names are unescaped twice, by C++ and then by Lua, so "a\\\\b" arrives with one
    // backslash and "Crate\\n" with a real line break. Separators, a colon, control characters and
    // ".." are each refused with -1.
    for (const char* name : {"../Crate", "a/b", "a\\\\b", "C:Crate", "Crate\\n", "Cr\\x01ate", ".."})
        EXPECT_EQ(Run(std::string("return a:AddConstruct(VectorF(1, 1), '") + name + "')"), "-1") << name;
    // Kept as scripts know it: false also when a pass ran.
    EXPECT_EQ(Run("return a:Assemble(nil)"), "false");
}

TEST_F(LuaControllerTest, BarIdsAreSlotsThatStayClearedAndTheTextNamesTheAssembly)
{
    EXPECT_EQ(Run("return a:AddUIBar():GetID() .. a:AddUIBar():GetID() .. a:AddUIBar():GetID()"), "012");
    EXPECT_EQ(Run("return a:DeleteUIBarByID(1)"), "true");
    EXPECT_EQ(Run("return a:GetUIBarByID(1)"), "nil");
    // The text is the length 2 followed by the ids 0 and 2: the table closes the gap, but the bars
    // keep their ids.
    EXPECT_EQ(Run("local t = a:GetAllUIBars() return #t .. t[1]:GetID() .. t[2]:GetID()"), "202");
    // The cleared slot 1 is not used again, so an old id cannot come to mean a newer bar.
    EXPECT_EQ(Run("return a:AddUIBar():GetID()"), "3");
    EXPECT_EQ(Run("return a:DeleteUIBar(b:AddUIBar())"), "false");  // another player's bar
    // x outlives the bar it names, so the second deletion works on a stale handle and returns
    // false.
    EXPECT_EQ(Run("x = a:GetUIBarByID(0) return a:DeleteUIBar(x)"), "true");
    EXPECT_EQ(Run("return a:DeleteUIBar(x)"), "false");
    Lua().ClearErrors();

    EXPECT_EQ(Run("a:LinkAssembly(walker) return tostring(a)"), "Player, assembly linked: \"Walker\"");
    EXPECT_EQ(Run("return tostring(b)"), "Player, assembly linked: nil");
    // Each call hands out a new Lua object, so rawequal fails while == compares the assembly
    // behind the handles. Scripts must therefore compare with ==.
    EXPECT_EQ(Run("local x, y = a:GetAssemblyLinked(), a:GetAssemblyLinked() return not rawequal(x, y) and x == y"),
              "true");
    SetGlobal("x", HandleOfController(mPlayers[0]));
    EXPECT_EQ(Run("return x == a and x ~= b and not rawequal(x, a)"), "true");
}

}  // namespace
}  // namespace SLV::test
