/*
 * Registers property names from eight threads at once and checks the indexes only after the
 * threads have finished. Names common to all threads must get one index each, whichever thread
 * comes first, and names private to a thread must get indexes of their own.
 */
#include "Runtime/GraphicsDevice/FastPropertyName.h"

#include "Tests/Runtime/Shaders/ShaderTestSupport.h"
#include "Tests/Support/ThreadTestSupport.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

using namespace kestrum::test;

namespace
{
class FastPropertyNameConcurrencyTest : public ShaderRegistriesTest
{
};

TEST_F(FastPropertyNameConcurrencyTest, ThreadsRegisteringAtOnceGetOneIndexPerNameAndReadBackTheirNames)
{
    constexpr int kThreads = 8;
    constexpr int kShared = 300;
    constexpr int kOwn = 100;
    std::vector<std::string> shared;
    for (int i = 0; i < kShared; ++i)
        shared.push_back("_Shared" + std::to_string(i));
    // Each thread writes only to its own row and its own mismatch counter, so the test's
    // bookkeeping needs no lock.
    std::vector<std::vector<int32_t>> sharedIndexes(kThreads, std::vector<int32_t>(kShared));
    std::vector<std::vector<int32_t>> ownIndexes(kThreads, std::vector<int32_t>(kOwn));
    std::vector<int> mismatches(kThreads, 0);

    RunThreads(kThreads, [&](int thread) {
        for (int i = 0; i < kShared; ++i)
        {
            // Each thread walks the shared names from another starting point.
            const int k = (i + thread * 37) % kShared;
            FastPropertyName name;
            name.Init(shared[k].c_str());
            sharedIndexes[thread][k] = name.index;
            // With 300 rounds and 100 private names, each private name is requested three times,
            // mixing repeated lookups with new registrations.
            const std::string own = "_Own" + std::to_string(thread) + "_" + std::to_string(i % kOwn);
            ownIndexes[thread][i % kOwn] = FastPropertyName::LookupOrRegister(own.c_str());
            // The name is read back while other threads may still be registering.
            if (shared[k] != FastPropertyName(name.index).GetName())
                ++mismatches[thread];
        }
    });

    std::set<int32_t> all;
    for (int k = 0; k < kShared; ++k)
    {
        for (int thread = 1; thread < kThreads; ++thread)
            ASSERT_EQ(sharedIndexes[thread][k], sharedIndexes[0][k]) << shared[k];
        all.insert(sharedIndexes[0][k]);
    }
    for (int thread = 0; thread < kThreads; ++thread)
    {
        EXPECT_EQ(mismatches[thread], 0);
        all.insert(ownIndexes[thread].begin(), ownIndexes[thread].end());
    }
    EXPECT_EQ(all.size(), size_t(kShared + kThreads * kOwn)) << "every distinct name has its own index";
    // The lowest index need not be 0, as names may have been registered earlier. The 300 + 8 * 100
    // = 1100 names must span exactly 1100 indexes.
    EXPECT_EQ(*all.rbegin() - *all.begin() + 1, int32_t(all.size())) << "indexes are handed out without gaps";
}
}
