// The mixer's intrusive doubly linked list. The head is a node linked to
// itself when empty; insertion goes right after the head, so lists run newest
// first. The mix thread walks lists that the main thread inserts into, so
// the links are atomic; insertion and unlinking still take the list's mutex.
#pragma once

#include <atomic>

namespace SLV {

struct AudioListNode
{
    std::atomic<AudioListNode*> mNext{nullptr};
    std::atomic<AudioListNode*> mPrev{nullptr};
    void* mPayload = nullptr;

    bool IsLinked() const { return mNext.load() != nullptr; }
};

struct AudioList
{
    AudioListNode mHead;

    AudioList() { Clear(); }
    // Makes the head an empty list.
    void Clear()
    {
        mHead.mNext = &mHead;
        mHead.mPrev = &mHead;
        mHead.mPayload = nullptr;
    }
    bool IsEmpty() const { return mHead.mNext.load() == &mHead; }
    AudioListNode* First() { return mHead.mNext.load(); }
    AudioListNode* End() { return &mHead; }
    // Links node right after the head.
    void Insert(AudioListNode* node, void* payload)
    {
        AudioListNode* first = mHead.mNext.load();
        node->mPayload = payload;
        node->mPrev = &mHead;
        node->mNext = first;
        first->mPrev = node;
        mHead.mNext = node;
    }
    // Joins the neighbours and clears the node.
    static void Unlink(AudioListNode* node)
    {
        AudioListNode* next = node->mNext.load();
        AudioListNode* prev = node->mPrev.load();
        prev->mNext = next;
        next->mPrev = prev;
        node->mPayload = nullptr;
        node->mPrev = nullptr;
        node->mNext = nullptr;
    }
};

}  // namespace SLV
