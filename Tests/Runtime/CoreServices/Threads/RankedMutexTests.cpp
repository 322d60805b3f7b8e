#include "Runtime/CoreServices/Threads/RankedMutex.h"

#include <gtest/gtest.h>

#include <thread>

namespace
{
class RankedMutexTest : public ::testing::Test
{
protected:
    RankedMutex main{LockRank::kPersistentManager, "main"};
    RankedMutex integration{LockRank::kPersistentManagerIntegration, "integration"};
    RankedMutex objects{LockRank::kObjectCreation, "objects"};
};

TEST_F(RankedMutexTest, LocksTakenInRankOrderAndAgainWhileHeldPass)
{
    main.Lock();
    integration.Lock();
    // A held lock may be taken again even below a higher one: it cannot wait for itself.
    main.Lock();
    objects.Lock();
    objects.Unlock();
    main.Unlock();
    // Releases need not mirror the order of taking.
    main.Unlock();
    integration.Unlock();
#ifndef NDEBUG
    // Holds are recorded in debug builds only.
    EXPECT_FALSE(main.IsHeldByCurrentThread());
    EXPECT_FALSE(integration.IsHeldByCurrentThread());
#endif
}

TEST_F(RankedMutexTest, ATryLockMayGoAgainstTheOrder)
{
    objects.Lock();
    ASSERT_TRUE(main.TryLock());
    main.Unlock();
    objects.Unlock();
}

#ifndef NDEBUG
TEST_F(RankedMutexTest, HoldsAreRecordedPerThread)
{
    main.Lock();
    EXPECT_TRUE(main.IsHeldByCurrentThread());
    bool heldElsewhere = true;
    std::thread other([&] {
        heldElsewhere = main.IsHeldByCurrentThread();
        // This thread holds nothing, so a lower lock after a higher one elsewhere is no violation.
        objects.Lock();
        objects.Unlock();
    });
    other.join();
    EXPECT_FALSE(heldElsewhere);
    main.Unlock();
    EXPECT_FALSE(main.IsHeldByCurrentThread());
}

TEST_F(RankedMutexTest, ALockTakenOutOfOrderStopsDebugBuildsNamingBothLocks)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const struct
    {
        RankedMutex* held;
        RankedMutex* taken;
        const char* message;
    } cases[] = {
        {&integration, &main, "'main' \\(rank 10\\) taken while holding 'integration' \\(rank 20\\)"},
        {&objects, &integration, "'integration' \\(rank 20\\) taken while holding 'objects' \\(rank 40\\)"},
    };
    for (const auto& testCase : cases)
    {
        SCOPED_TRACE(testCase.message);
        EXPECT_DEATH(
            {
                testCase.held->Lock();
                testCase.taken->Lock();
            },
            testCase.message);
    }
    // Two locks of one rank are unordered between each other, so holding both is refused too.
    RankedMutex sibling{LockRank::kPersistentManager, "sibling"};
    EXPECT_DEATH(
        {
            main.Lock();
            sibling.Lock();
        },
        "'sibling' \\(rank 10\\) taken while holding 'main'");
}

TEST_F(RankedMutexTest, ReleasingALockNotHeldStopsDebugBuilds)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(main.Unlock(), "released by a thread that does not hold it");
}
#endif
}
