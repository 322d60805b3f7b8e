/*
 * Checks that the shared comparer for CurrencyId compares and hashes an enum value by its
 * underlying integer. Asking for it twice must give the same object, and two different ids must
 * not compare equal.
 */
#include "Game/Model/Creatures/Common/EnumKeyComparers.h"
#include "Tests/Support/CorvaneTestSupport.h"

#include <gtest/gtest.h>

namespace
{
class EnumKeyComparersTest : public kestrum::test::CorvaneTest
{
};

TEST_F(EnumKeyComparersTest, TheCurrencyIdComparerComparesAndHashesTheIntegerValue)
{
    auto* comparer = EnumKeyComparers::get_CurrencyId();
    ASSERT_NE(comparer, nullptr);
    EXPECT_EQ(comparer, EnumKeyComparers::get_CurrencyId()) << "one shared instance";
    // The cast values go through plain integers, and -4 shows that the sign survives hashing.
    const CurrencyId values[] = {CurrencyId::None, CurrencyId::EffectGlow, static_cast<CurrencyId>(7),
                                 static_cast<CurrencyId>(-4)};
    for (CurrencyId value : values)
    {
        SCOPED_TRACE(static_cast<int32_t>(value));
        EXPECT_TRUE(comparer->Equals(value, value));
        EXPECT_EQ(comparer->GetHashCode(value), static_cast<int32_t>(value)) << "the hash is the value itself";
    }
    EXPECT_FALSE(comparer->Equals(CurrencyId::EffectGlow, CurrencyId::EffectMist));
}
}
