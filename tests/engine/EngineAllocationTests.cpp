/*
 * Replaces the program's global new and delete with versions that can count, then runs the
 * saturation engine to show that processing allocates nothing once it is prepared. Counting is off
 * except around the code being measured, so the test framework's own allocations stay out of the
 * total.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "EngineTestSupport.h"

// Every allocation of this program goes through here, so that a test can count what the audio path asks for.
namespace
{
std::atomic<bool> counting { false };
std::atomic<long> allocations { 0 };

void* allocate (std::size_t size)
{
    if (counting.load (std::memory_order_relaxed))
        allocations.fetch_add (1, std::memory_order_relaxed);

    // malloc may return null for a size of 0, which would look like a failure, so one byte is
    // asked for.
    if (auto* p = std::malloc (size == 0 ? 1 : size))
        return p;

    throw std::bad_alloc();
}
} // namespace

void* operator new (std::size_t size) { return allocate (size); }
void* operator new[] (std::size_t size) { return allocate (size); }
void* operator new (std::size_t size, const std::nothrow_t&) noexcept
{
    try
    {
        return allocate (size);
    }
    catch (...)
    {
        return nullptr;
    }
}
void* operator new[] (std::size_t size, const std::nothrow_t& t) noexcept { return operator new (size, t); }
// The memory comes from malloc, so each form of delete has to use free.
void operator delete (void* p) noexcept { std::free (p); }
void operator delete[] (void* p) noexcept { std::free (p); }
void operator delete (void* p, std::size_t) noexcept { std::free (p); }
void operator delete[] (void* p, std::size_t) noexcept { std::free (p); }

using namespace engine_test;

namespace
{
TEST (EngineAllocation, TheCounterSeesAllocations)
{
    counting = true;
    auto* p = new std::vector<float> (100);
    counting = false;
    delete p;
    // The vector object and its buffer make two. The exchange also sets the count back to zero.
    EXPECT_GE (allocations.exchange (0), 2);
}

TEST (EngineAllocation, ProcessAllocatesNothingAfterPrepare)
{
    SaturationEngine engine;
    engine.prepare (48000.0, 512, 2);

    auto stereo = noise (2, 8192, 0.9f);
    auto mono = noise (1, 700, 0.9f);
    const SaturationEngine::Snapshot settings[] = { controls (0.35f, 0.5f, 0.2f),
                                                    controls (1.0f, 1.0f, 1.0f, 1, 6.0f),
                                                    controls (0.0f, 0.0f, 0.0f, 0, -120.0f),
                                                    controls (0.6f, 0.3f, 0.9f, 1, -12.0f) };

    allocations = 0;
    counting = true;

    for (int round = 0; round < 3; ++round)
    {
        for (const auto& s : settings)
        {
            // The pieces run from a single sample up to the 512 the engine was prepared for.
            for (auto piece : { 1, 7, 64, 512 })
                processInPieces (engine, stereo, s, piece);

            processInPieces (engine, mono, s, 512);
            // Later passes start from a buffer holding a NaN, so that case is counted too.
            stereo.setSample (0, 17, std::numeric_limits<float>::quiet_NaN());
        }
    }

    // Counting stops before the check, which may allocate.
    counting = false;
    EXPECT_EQ (allocations.load(), 0);
}
} // namespace
