// The runtime's value names and the humanoid binding names, against zlib's CRC-32.

#include "Runtime/Animation/Core/ValueNames.h"
#include "Runtime/Animation/HumanBindingNames.h"
#include "Runtime/Serialization/TypeTrees/FieldRenameRegistry.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>
#include <zlib.h>

namespace
{
// Hashes the characters without the terminating zero, starting from 0. The tests compare the
// runtime's ids with this independent result and do not rely on its own hash.
uint32_t ZlibCrc(const char* text)
{
    return static_cast<uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(text), static_cast<uInt>(strlen(text))));
}
}

TEST(AnimationValueNames, EveryIdIsTheCrcOfItsNameAndTheTransformNamesSitAtTheirPositions)
{
    const halvorn::ValueName* table = halvorn::GetValueNameTable();
    // Repeated calls give the same table, so the pointer can be kept across the calls below.
    ASSERT_EQ(table, halvorn::GetValueNameTable());
    for (int i = 0; i < halvorn::kValueNameCount; ++i)
    {
        SCOPED_TRACE(i);
        ASSERT_NE(table[i].name, nullptr);
        EXPECT_EQ(table[i].id, ZlibCrc(table[i].name));
        EXPECT_EQ(halvorn::GetValueNameId(i), table[i].id);
    }
    // Pins names to positions. The id check above would still pass if two entries changed places,
    // because each id would move with its name.
    const struct
    {
        int index;
        const char* name;
    } cases[] = {{0, "T"},
                 {halvorn::kGravityWeightValueName, "GravityWeight"},
                 {halvorn::kPositionXValueName, "PositionX"},
                 {halvorn::kQuaternionXValueName, "QuaternionX"},
                 {98, "QuaternionW"},
                 {halvorn::kScaleXValueName, "ScaleX"},
                 {102, "DynamicCurve"}};
    for (const auto& c : cases)
        EXPECT_STREQ(table[c.index].name, c.name);
}

TEST(AnimationNameTablesDeathTest, ThreadsRacingTheFirstBuildAllSeeTheFinishedTables)
{
    // A fresh process, in which neither table has been built yet: eight threads ask at once.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The threadsafe style runs the test program again for this statement, so tables built by
    // earlier tests do not exist there. Only the exit code comes back: 0 when no thread saw a
    // wrong value, 1 otherwise.
    EXPECT_EXIT(
        {
            const uint32_t positionX = ZlibCrc("PositionX");
            const uint32_t spread = ZlibCrc("LeftHand.Index.Spread");
            std::atomic<int> waiting{8};
            std::atomic<int> wrong{0};
            std::vector<std::thread> threads;
            for (int t = 0; t < 8; ++t)
            {
                // t is captured by value because the loop changes it while the threads run. The
                // rest is captured by reference and outlives them, since they are joined before
                // the exit.
                threads.emplace_back([&, t] {
                    // Each thread counts itself in and then spins until the counter reaches zero,
                    // so the eight leave together and meet in the first build. Starting a thread
                    // can take longer than the build, and without the wait the first one might
                    // finish alone.
                    for (--waiting; waiting.load() > 0;)
                    {
                    }
                    // Even threads ask for the binding names explicitly, while odd ones go
                    // straight to the lookup, so an explicit build and a first lookup race each
                    // other.
                    if (t % 2 == 0)
                        BuildHumanBindingNames();
                    if (halvorn::GetValueNameId(halvorn::kPositionXValueName) != positionX ||
                        FindHumanBindingIndex(spread) != 99 ||
                        halvorn::GetValueNameTable()[halvorn::kValueNameCount - 1].id != ZlibCrc("DynamicCurve"))
                        ++wrong;
                });
            }
            for (std::thread& thread : threads)
                thread.join();
            std::exit(wrong.load() == 0 ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
}

TEST(HumanBindingNames, EveryNameIsFoundByItsZlibCrcAndTheBoundariesHold)
{
    BuildHumanBindingNames();
    // The round trip also shows that no two names share a hash: a lookup returns a single index,
    // so one of the two would come back with the other's.
    for (int i = 0; i < kHumanBindingCount; ++i)
        EXPECT_EQ(FindHumanBindingIndex(ZlibCrc(GetHumanBindingName(i))), i) << GetHumanBindingName(i);
    // Fixed positions catch a reordering that the round trip above cannot see. RootQ.w and
    // LeftFootT.x sit on the two sides of the last root binding, and RootT.xx, a known name with
    // one letter more, has to give -1.
    const struct
    {
        const char* name;
        int index;
    } cases[] = {{"RootT.x", 7},
                 {"MotionQ.w", 6},
                 {"LeftHand.Index.Spread", 99},
                 {"NeckTDOF.y", 141},
                 {"RootQ.w", kLastRootBindingIndex},
                 {"LeftFootT.x", kLastRootBindingIndex + 1},
                 {"RootT.xx", -1}};
    for (const auto& c : cases)
        EXPECT_EQ(FindHumanBindingIndex(ZlibCrc(c.name)), c.index) << c.name;
}

TEST(HumanBindingNames, TheAnimationRuntimesOldFieldNamesAreRenamedOnRead)
{
    const struct
    {
        const char* className;
        const char* newName;
        const char* oldName;
    } cases[] = {{"AvatarConstant", "m_AvatarSkeleton", "m_Skeleton"},
                 {"AvatarConstant", "m_AvatarSkeletonPose", "m_SkeletonPose"},
                 {"ControllerConstant", "m_LayerCount", "m_HumanLayerCount"},
                 {"ControllerConstant", "m_LayerArray", "m_HumanLayerArray"},
                 {"StateConstant", "m_PathID", "m_ID"}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.newName);
        // The lookup goes from the class and its current field name to the set of older names
        // accepted when reading. The name alone is not enough, as the class is part of the key.
        const FieldRenameRegistry::OldNameSet* old = GetFieldRenameRegistry().Find(c.className, c.newName);
        ASSERT_NE(old, nullptr);
        // Exactly one old name is expected, so an extra alias for one of these fields fails here
        // too.
        EXPECT_EQ(old->size(), 1u);
        EXPECT_EQ(old->count(c.oldName), 1u);
    }
}
