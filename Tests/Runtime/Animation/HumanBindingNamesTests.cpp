// The fixed table of humanoid binding names and its lookup by CRC-32.

#include "Runtime/Animation/HumanBindingNames.h"
#include "Runtime/CoreServices/Hashing/Crc32.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

namespace
{
// The three CRC steps run over the characters without the terminating zero. Hashing the terminator
// too would give another value, and the lookup would miss.
uint32_t Hash(const char* name)
{
    return Crc32Finish(Crc32Update(Crc32Init(), name, std::strlen(name)));
}
}

TEST(HumanBindingNames, NamesSitAtTheirIndicesAndAreFoundByHash)
{
    // The rows sit at the edges of groups of names, where a missing or extra entry would shift
    // what follows. MotionT.x to MotionQ.w fill 0 to 6, for instance, so RootT.x must be 7.
    const struct
    {
        const char* name;
        int index;
    } cases[] = {
        {"MotionT.x", 0},
        {"MotionQ.w", 6},
        {"RootT.x", 7},
        {"RootQ.w", 13},
        {"LeftFootT.x", 14},
        {"RightHandQ.w", 41},
        {"Spine Front-Back", 42},
        {"Right Hand In-Out", 93},
        {"LeftHand.Thumb.1 Stretched", 94},
        {"LeftHand.Index.Spread", 99},
        {"LeftHand.Little.3 Stretched", 113},
        {"RightHand.Thumb.1 Stretched", 114},
        {"SpineTDOF.x", 134},
        {"NeckTDOF.y", 141},
        {"RightShoulderTDOF.z", 154},
    };
    for (const auto& test : cases)
    {
        SCOPED_TRACE(test.name);
        EXPECT_STREQ(GetHumanBindingName(test.index), test.name);
        EXPECT_EQ(FindHumanBindingIndex(Hash(test.name)), test.index);
    }
    // A name outside the table gives -1. In the other direction, an index below zero or equal to
    // the count gives null.
    EXPECT_EQ(FindHumanBindingIndex(Hash("m_IsActive")), -1);
    EXPECT_EQ(GetHumanBindingName(-1), nullptr);
    EXPECT_EQ(GetHumanBindingName(kHumanBindingCount), nullptr);

    // Every name is distinct and found again at its own index.
    std::set<std::string> names;
    for (int i = 0; i < kHumanBindingCount; ++i)
    {
        names.insert(GetHumanBindingName(i));
        EXPECT_EQ(FindHumanBindingIndex(Hash(GetHumanBindingName(i))), i);
    }
    // The set drops duplicates, so its size equals the count only if no two names are the same.
    EXPECT_EQ(names.size(), static_cast<size_t>(kHumanBindingCount));
}
