/*
 * Checks signal and slot connections from both ends: which slots an emission calls, in what order
 * and with what arguments, and how a connection goes away when the receiver, the signal or the
 * slot itself ends it. Apart from the counting slot, receivers append to a vector local to the
 * test, so one comparison of that vector proves both the calls and their order. The vector is
 * declared before the receivers that refer to it and so outlives them.
 */
#include "foundation/Signals.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace SLV;

namespace {

// Every receiver writes its name and the argument into one shared log.
struct Receiver : has_slots<>
{
    Receiver(std::vector<std::string>& log, std::string name) : mLog(log), mName(std::move(name)) {}

    void OnText(const char* text) { mLog.push_back(mName + ":" + text); }
    void OnNothing() { mLog.push_back(mName); }
    void OnThree(const char* a, const char* b, bool c) { mLog.push_back(mName + ":" + a + b + (c ? "1" : "0")); }
    // Leaves no log entry; the caller's own integer shows how many slots ran.
    void OnCount(int& count) { ++count; }

    // A reference, so a copied receiver writes to the same log as its original.
    std::vector<std::string>& mLog;
    std::string mName;
};

}  // namespace

TEST(Signals, EmitsInConnectionOrderWithArguments)
{
    std::vector<std::string> log;
    SLV::signal<const char*> text;
    text.Emit("nobody");  // no connections: nothing happens
    EXPECT_TRUE(log.empty());

    Receiver a(log, "A"), b(log, "B");
    text.Connect(&a, &Receiver::OnText);
    text.Connect(&b, &Receiver::OnText);
    text.Connect(&a, &Receiver::OnText);  // a second connection of the same pair
    text.Emit("x");
    // The duplicate is not merged with the first connection: it runs at its own place, after B.
    EXPECT_EQ(log, (std::vector<std::string>{"A:x", "B:x", "A:x"}));

    log.clear();
    SLV::signal<> nothing;
    SLV::signal<const char*, const char*, bool> three;
    nothing.Connect(&b, &Receiver::OnNothing);
    three.Connect(&a, &Receiver::OnThree);
    nothing.Emit();
    three.Emit("p", "q", true);
    EXPECT_EQ(log, (std::vector<std::string>{"B", "A:pq1"}));

    // A reference argument reaches the slot as the same object.
    SLV::signal<int&> counter;
    counter.Connect(&a, &Receiver::OnCount);
    counter.Connect(&b, &Receiver::OnCount);
    int count = 0;
    counter.Emit(count);
    EXPECT_EQ(count, 2);
}

TEST(Signals, DeadReceiverIsDisconnectedFromEverySignal)
{
    std::vector<std::string> log;
    SLV::signal<const char*> first, second;
    Receiver a(log, "A"), c(log, "C");
    {
        // Connected twice to one signal and once to another, so its end has to clear duplicates
        // and more than one sender.
        Receiver b(log, "B");
        first.Connect(&a, &Receiver::OnText);
        first.Connect(&b, &Receiver::OnText);
        first.Connect(&b, &Receiver::OnText);
        first.Connect(&c, &Receiver::OnText);
        second.Connect(&b, &Receiver::OnText);
    }
    first.Emit("1");
    second.Emit("2");
    EXPECT_EQ(log, (std::vector<std::string>{"A:1", "C:1"}));
}

TEST(Signals, DeadSignalIsForgottenByItsReceivers)
{
    std::vector<std::string> log;
    Receiver a(log, "A");
    SLV::signal<const char*> kept;
    kept.Connect(&a, &Receiver::OnText);
    auto gone = std::make_unique<SLV::signal<const char*>>();
    gone->Connect(&a, &Receiver::OnText);
    // Taken before the reset; afterwards it is just a value to look up and is not dereferenced
    // here.
    auto* goneAddress = gone.get();
    gone.reset();
    // The receiver no longer lists it, so its own end will not touch it.
    EXPECT_EQ(a.RemoveSender(goneAddress), 0u);
    kept.Emit("k");
    EXPECT_EQ(log, (std::vector<std::string>{"A:k"}));
}

TEST(Signals, SlotsMayDisconnectDuringEmission)
{
    std::vector<std::string> log;
    SLV::signal<const char*> text;

    // Drops itself, then destroys the receiver connected right after it.
    struct Killer : has_slots<>
    {
        std::unique_ptr<Receiver>* victim = nullptr;
        std::vector<std::string>* log = nullptr;
        void OnText(const char*)
        {
            log->push_back("K");
            DisconnectAll();
            // The emission is still running, so a next connection remembered from before this call
            // would lead to a destroyed object.
            victim->reset();
        }
    };
    auto victim = std::make_unique<Receiver>(log, "V");
    Killer killer;
    killer.victim = &victim;
    killer.log = &log;
    Receiver last(log, "L");
    text.Connect(&killer, &Killer::OnText);
    text.Connect(victim.get(), &Receiver::OnText);
    text.Connect(&last, &Receiver::OnText);

    text.Emit("1");
    text.Emit("2");
    // V is gone before its turn in the first emission, and the second reaches last alone.
    EXPECT_EQ(log, (std::vector<std::string>{"K", "L:1", "L:2"}));
}

TEST(Signals, CopiedReceiverGetsItsOwnConnections)
{
    std::vector<std::string> log;
    SLV::signal<const char*> text;
    auto original = std::make_unique<Receiver>(log, "O");
    text.Connect(original.get(), &Receiver::OnText);
    // Copying also connects the copy to text, with the same slot.
    Receiver copy(*original);
    copy.mName = "C";
    text.Emit("1");
    original.reset();
    text.Emit("2");
    EXPECT_EQ(log, (std::vector<std::string>{"O:1", "C:1", "C:2"}));
}
