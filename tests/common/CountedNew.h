// Replaces the program's operator new and delete with ones that count every
// allocation, on any thread, so that a test can show that a path takes none
// (read test::gNewCount before and after). Include it in one source of a
// test program only: a program has one operator new.
#pragma once

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <new>

namespace SLV::test {
inline std::atomic<int64_t> gNewCount{0};

// Out of line, so that the optimiser cannot drop a counted pair.
__attribute__((noinline)) inline void* CountedAllocate(std::size_t size) noexcept
{
    gNewCount.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size ? size : 1);
}
}  // namespace SLV::test

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
__attribute__((noinline)) void* operator new(std::size_t size)
{
    if (void* block = SLV::test::CountedAllocate(size))
        return block;
    throw std::bad_alloc();
}
__attribute__((noinline)) void* operator new[](std::size_t size)
{
    return operator new(size);
}
__attribute__((noinline)) void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    return SLV::test::CountedAllocate(size);
}
__attribute__((noinline)) void* operator new[](std::size_t size, const std::nothrow_t&) noexcept
{
    return SLV::test::CountedAllocate(size);
}
__attribute__((noinline)) void operator delete(void* block) noexcept
{
    std::free(block);
}
__attribute__((noinline)) void operator delete[](void* block) noexcept
{
    std::free(block);
}
__attribute__((noinline)) void operator delete(void* block, std::size_t) noexcept
{
    std::free(block);
}
__attribute__((noinline)) void operator delete[](void* block, std::size_t) noexcept
{
    std::free(block);
}
__attribute__((noinline)) void operator delete(void* block, const std::nothrow_t&) noexcept
{
    std::free(block);
}
__attribute__((noinline)) void operator delete[](void* block, const std::nothrow_t&) noexcept
{
    std::free(block);
}
#pragma GCC diagnostic pop
