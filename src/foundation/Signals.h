// Signals and slots for one thread. A signal owns its connections; a
// receiver (has_slots) remembers only which signals point at it. Destroying
// either side removes the links on the other, so no call reaches a dead
// receiver and no receiver touches a dead signal.
//
// Connections removed while the signal is emitting are only unlinked at the
// end of the outermost emission: a slot may then destroy any receiver of the
// same signal, not just itself, without the walk stepping onto a freed node.
#pragma once

#include <cstddef>
#include <iterator>
#include <list>
#include <set>
#include <type_traits>
#include <vector>

namespace SLV {

// The only threading policy the engine uses: its lock does nothing.
class single_threaded
{
public:
    virtual ~single_threaded() = default;
    virtual void Lock() {}
    virtual void Unlock() {}
};

template <class mt_policy>
class has_slots;

namespace detail {
template <class mt_policy>
class PolicyLock
{
public:
    explicit PolicyLock(mt_policy* policy) : mPolicy(policy) { mPolicy->Lock(); }
    ~PolicyLock() { mPolicy->Unlock(); }
    PolicyLock(const PolicyLock&) = delete;
    PolicyLock& operator=(const PolicyLock&) = delete;

private:
    mt_policy* mPolicy;
};
}  // namespace detail

template <class mt_policy>
class _signal_base : public mt_policy
{
public:
    // Deletes every connection to receiver.
    virtual void DropSlotOwner(has_slots<mt_policy>* receiver) = 0;
    // Gives newReceiver a copy of each of oldReceiver's connections.
    virtual void CopySlotOwner(const has_slots<mt_policy>* oldReceiver, has_slots<mt_policy>* newReceiver) = 0;
};

template <class mt_policy = single_threaded>
class has_slots : public mt_policy
{
public:
    has_slots() = default;
    // A copy is connected wherever the original is, to the same member functions.
    has_slots(const has_slots& other) : mt_policy()
    {
        detail::PolicyLock<mt_policy> lock(this);
        for (_signal_base<mt_policy>* sender : other.mSenders)
        {
            sender->CopySlotOwner(&other, this);
            mSenders.insert(sender);
        }
    }
    has_slots& operator=(const has_slots&) = delete;
    ~has_slots() override { DisconnectAll(); }

    void AddSender(_signal_base<mt_policy>* sender)
    {
        detail::PolicyLock<mt_policy> lock(this);
        mSenders.insert(sender);
    }
    // Returns how many were removed (0 or 1).
    size_t RemoveSender(_signal_base<mt_policy>* sender)
    {
        detail::PolicyLock<mt_policy> lock(this);
        return mSenders.erase(sender);
    }
    // Drops this receiver from every signal it is connected to.
    void DisconnectAll()
    {
        detail::PolicyLock<mt_policy> lock(this);
        for (_signal_base<mt_policy>* sender : mSenders)
            sender->DropSlotOwner(this);
        mSenders.clear();
    }

private:
    std::set<_signal_base<mt_policy>*> mSenders;
};

template <class mt_policy, class... Args>
class _connection_base
{
public:
    virtual ~_connection_base() = default;
    virtual has_slots<mt_policy>* GetDestination() const = 0;
    virtual void Emit(Args... args) = 0;
    virtual _connection_base* Clone() = 0;
    virtual _connection_base* Duplicate(has_slots<mt_policy>* newReceiver) = 0;
};

template <class Dest, class mt_policy, class... Args>
class _connection : public _connection_base<mt_policy, Args...>
{
public:
    using Function = void (Dest::*)(Args...);

    _connection(has_slots<mt_policy>* receiver, Function function) : mReceiver(receiver), mFunction(function) {}

    has_slots<mt_policy>* GetDestination() const override { return mReceiver; }
    // Cast at call time: a duplicate is made while its receiver is still being copied.
    void Emit(Args... args) override { (static_cast<Dest*>(mReceiver)->*mFunction)(args...); }
    _connection_base<mt_policy, Args...>* Clone() override { return new _connection(mReceiver, mFunction); }
    _connection_base<mt_policy, Args...>* Duplicate(has_slots<mt_policy>* newReceiver) override
    {
        return new _connection(newReceiver, mFunction);
    }

private:
    has_slots<mt_policy>* mReceiver;
    Function mFunction;
};

template <class mt_policy, class... Args>
class _signal_base_variadic : public _signal_base<mt_policy>
{
public:
    using Connection = _connection_base<mt_policy, Args...>;

    _signal_base_variadic() = default;
    // Connections are owned: a copied signal would delete them twice.
    _signal_base_variadic(const _signal_base_variadic&) = delete;
    _signal_base_variadic& operator=(const _signal_base_variadic&) = delete;

    void DropSlotOwner(has_slots<mt_policy>* receiver) override
    {
        detail::PolicyLock<mt_policy> lock(this);
        for (auto it = mConnections.begin(); it != mConnections.end();)
        {
            auto next = std::next(it);
            if (*it && (*it)->GetDestination() == receiver)
                Unlink(it);
            it = next;
        }
    }

    void CopySlotOwner(const has_slots<mt_policy>* oldReceiver, has_slots<mt_policy>* newReceiver) override
    {
        detail::PolicyLock<mt_policy> lock(this);
        const size_t count = mConnections.size();
        auto it = mConnections.begin();
        for (size_t i = 0; i < count; ++i, ++it)
            if (*it && (*it)->GetDestination() == oldReceiver)
                mConnections.push_back((*it)->Duplicate(newReceiver));
    }

protected:
    // Deletes the connection now, or marks it when an emission is walking the list.
    void Unlink(typename std::list<Connection*>::iterator it)
    {
        if (mEmitDepth > 0)
        {
            mRemoved.push_back(*it);
            *it = nullptr;
            return;
        }
        delete *it;
        mConnections.erase(it);
    }

    // Called when the outermost emission ends.
    void SweepRemoved()
    {
        mConnections.remove(nullptr);
        for (Connection* connection : mRemoved)
            delete connection;
        mRemoved.clear();
    }

    std::list<Connection*> mConnections;
    std::vector<Connection*> mRemoved;
    int mEmitDepth = 0;
};

template <class mt_policy, class... Args>
class signal_base : public _signal_base_variadic<mt_policy, Args...>
{
public:
    signal_base() = default;
    ~signal_base() override { DisconnectAll(); }

    // Removes every connection, and this signal from each receiver.
    void DisconnectAll()
    {
        detail::PolicyLock<mt_policy> lock(this);
        for (auto it = this->mConnections.begin(); it != this->mConnections.end();)
        {
            auto next = std::next(it);
            if (*it)
            {
                (*it)->GetDestination()->RemoveSender(this);
                this->Unlink(it);
            }
            it = next;
        }
    }
};

template <class... Args>
class signal : public signal_base<single_threaded, Args...>
{
public:
    using Policy = single_threaded;

    // Appends a connection; the same pair connected twice is called twice.
    template <class Dest>
    void Connect(Dest* receiver, typename std::type_identity<void (Dest::*)(Args...)>::type function)
    {
        {
            detail::PolicyLock<Policy> lock(this);
            this->mConnections.push_back(new _connection<Dest, Policy, Args...>(receiver, function));
        }
        static_cast<has_slots<Policy>*>(receiver)->AddSender(this);
    }

    // Calls every connection in connection order.
    void Emit(Args... args)
    {
        detail::PolicyLock<Policy> lock(this);
        ++this->mEmitDepth;
        for (auto it = this->mConnections.begin(); it != this->mConnections.end();)
        {
            auto next = std::next(it);
            if (*it)
                (*it)->Emit(args...);
            it = next;
        }
        if (--this->mEmitDepth == 0 && !this->mRemoved.empty())
            this->SweepRemoved();
    }
};

}  // namespace SLV
