/*
 * Pins down the text and the calls that the store hands to its back ends for doubles, enumerations
 * and dates, and what happens when a type cannot be held or there is no back end. The tests write
 * through m_Store, look into First().values for the stored text and read back through the store.
 * Some plant a text in First() directly, because that is the back end that reads go to. Set and
 * Get convert a date, while SetValue and GetValue refuse one.
 */
#include "Game/Base/SaveData/KeyValueStore.h"
#include "Tests/Game/Base/SaveData/SaveDataTestSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
using namespace savedata::test;
using kestrum::test::RaisedExceptionName;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

enum class Tier : int32_t
{
    kLow = 1,
    kHigh = 2,
};

class StoredValueTextTest : public TwoBackendStoreTest
{
};

TEST_F(StoredValueTextTest, DoublesAreKeptAsTheShortestTextThatReadsBackExactly)
{
    struct Case
    {
        double value;
        const char* stored;
    };
    const double largest = std::numeric_limits<double>::max();
    const double smallestNormal = std::numeric_limits<double>::min();
    const double smallestSubnormal = std::numeric_limits<double>::denorm_min();
    // Up to 17 digits are used where the value needs them, as for 0.1 + 0.2, while -0.5 stays
    // short. Size alone does not choose the exponent form: 1E+15 has it, yet the larger 2^53 is
    // written as 9007199254740992.
    const Case cases[] = {
        {1.0 / 3.0, "0.3333333333333333"},
        {std::ldexp(1.0, 53), "9007199254740992"},
        {std::ldexp(1.0, 53) + 2.0, "9007199254740994"},
        {123456789012345678.0, "1.2345678901234568E+17"},
        {std::ldexp(1.0, 60), "1.152921504606847E+18"},
        {1e300, "1E+300"},
        {largest, "1.7976931348623157E+308"},
        {-largest, "-1.7976931348623157E+308"},
        {smallestNormal, "2.2250738585072014E-308"},
        {smallestSubnormal, "5E-324"},
        {smallestSubnormal * 3, "1.5E-323"},
        {-0.0, "-0"},
        {0.0, "0"},
        {1.5E+45, "1.5E+45"},
        {2.5E-06, "2.5E-06"},
        {1E+15, "1E+15"},
        {123456789012345.0, "123456789012345"},
        {0.0001, "0.0001"},
        {-0.5, "-0.5"},
        {0.1 + 0.2, "0.30000000000000004"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.stored);
        m_Store->Set<double>(Text("n"), c.value);
        EXPECT_EQ(First().values["n"], c.stored);
        EXPECT_EQ(Second().values["n"], c.stored);
        const double readBack = m_Store->Get<double>(Text("n"));
        EXPECT_EQ(readBack, c.value);
        // -0.0 == 0.0 is true, so the comparison above cannot tell the two zeros apart; the sign
        // bit can.
        EXPECT_EQ(std::signbit(readBack), std::signbit(c.value)) << "the sign of zero is kept";
    }
    const double infinity = std::numeric_limits<double>::infinity();
    for (const double special : {infinity, -infinity})
    {
        m_Store->Set<double>(Text("n"), special);
        EXPECT_EQ(m_Store->Get<double>(Text("n")), special);
    }
    m_Store->Set<double>(Text("n"), std::numeric_limits<double>::quiet_NaN());
    EXPECT_EQ(First().values["n"], "NaN");
    // NaN is unequal to itself, so isnan takes the place of EXPECT_EQ.
    EXPECT_TRUE(std::isnan(m_Store->Get<double>(Text("n"))));

    // A missing key answers the default's text, so the default comes back exactly.
    EXPECT_EQ(m_Store->GetValue<double>(Text("missing"), 1.0 / 3.0), 1.0 / 3.0);
    // Texts of earlier builds, with 15 significant digits, read as they always did.
    First().values["n"] = "1.15292150460685E+18";
    // The expected value is what the text spells, not 2^60, whose 15-digit form it is: digits that
    // were cut off are not brought back.
    EXPECT_EQ(m_Store->Get<double>(Text("n")), 1.15292150460685E+18);
    First().values["n"] = "0.333333333333333";
    EXPECT_EQ(m_Store->Get<double>(Text("n")), 0.333333333333333);
}

TEST_F(StoredValueTextTest, TypesNoBackEndHoldsRaiseTheInvalidCastInBothDirectionsBeforeAnyBackEndIsTouched)
{
    struct Case
    {
        const char* type;
        std::function<void()> write;
        std::function<void()> read;
    };
    const Case cases[] = {
        {"System.Int64", [&] { m_Store->SetValue<int64_t>(Text("coins"), 5); },
         [&] { m_Store->GetValue<int64_t>(Text("coins")); }},
        {"System.Char", [&] { m_Store->SetValue<char16_t>(Text("coins"), u'a'); },
         [&] { m_Store->GetValue<char16_t>(Text("coins")); }},
        {"System.DateTime", [&] { m_Store->SetValue<System::DateTime>(Text("coins"), System::DateTime()); },
         [&] { m_Store->GetValue<System::DateTime>(Text("coins")); }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.type);
        for (const std::function<void()>& call : {c.write, c.read})
        {
            try
            {
                call();
                ADD_FAILURE() << "raises";
            }
            catch (const corvane::ScriptThrow& thrown)
            {
                EXPECT_STREQ(thrown.GetException()->GetClass().GetName(), "InvalidCastException");
                EXPECT_EQ(thrown.GetException()->get_Message()->ToUtf8(),
                          std::string("A key-value store cannot hold the value of key 'coins' of type ") + c.type);
            }
        }
    }
    // Checked after all six attempts, so a single call let through to a back end by one of them
    // would fail here.
    EXPECT_THAT(First().calls, IsEmpty());
    EXPECT_THAT(Second().calls, IsEmpty());
}

TEST_F(StoredValueTextTest, AStoreWithoutBackEndsWritesNothingAndRaisesNothing)
{
    KeyValueStore* store = KeyValueStore::New(corvane::Array<IKeyValueBackend*>::New(0), nullptr);
    // An empty name means that nothing was raised. The five calls share one lambda, so a raise in
    // any of them would show. SetValue<int64_t> is among them: without a back end, writing a type
    // that is otherwise refused passes quietly.
    EXPECT_EQ(RaisedExceptionName([&] {
                  store->SetValue<int64_t>(Text("coins"), 5);
                  store->Set<int32_t>(Text("gems"), 1);
                  store->Set<System::Collections::Generic::List<int64_t>*>(
                      Text("list"), System::Collections::Generic::List<int64_t>::New());
                  store->DeleteKey<int32_t>(Text("gems"));
                  store->Save();
              }),
              "");
    EXPECT_EQ(store->get_ActiveBackend(), nullptr);
    // Reading differs from writing: the type is refused even here, whereas a type that can be held
    // gets as far as the null active back end.
    EXPECT_EQ(RaisedExceptionName([&] { store->GetValue<int64_t>(Text("coins")); }), "InvalidCastException");
    EXPECT_EQ(RaisedExceptionName([&] { store->Get<int32_t>(Text("gems")); }), "NullReferenceException");
}

TEST_F(StoredValueTextTest, EnumerationsAreKeptAsTheirIntegerEvenWithoutAMemberOfThatValue)
{
    m_Store->Set<Tier>(Text("tier"), Tier::kHigh);
    EXPECT_THAT(Second().calls, ElementsAre("SetInt tier=2"));
    EXPECT_EQ(m_Store->Get<int32_t>(Text("tier")), 2);
    // No member of Tier is 7. It is still returned, since the default kLow is only for a missing
    // key.
    First().values["tier"] = "7";
    EXPECT_EQ(static_cast<int32_t>(m_Store->Get<Tier>(Text("tier"), Tier::kLow)), 7);
    EXPECT_EQ(m_Store->Get<Tier>(Text("none"), Tier::kLow), Tier::kLow);
}

TEST_F(StoredValueTextTest, DatesReadBackInUniversalTimeAndNothingStoredGivesTheZeroDate)
{
    const System::DateTime before = System::DateTime::Create(1969, 12, 31, 23, 59, 58, 0, System::DateTime::kUtc);
    m_Store->Set<System::DateTime>(Text("when"), before);
    // 23:59:58 on the last day of 1969 is two seconds before the epoch.
    EXPECT_EQ(First().values["when"], "-2");
    const System::DateTime read = m_Store->Get<System::DateTime>(Text("when"));
    EXPECT_EQ(read.get_Kind(), System::DateTime::kUtc);
    EXPECT_EQ(read.get_Ticks(), before.get_Ticks());

    const System::DateTime nothing = m_Store->Get<System::DateTime>(Text("never"));
    // Zero ticks is the start of year 1, not 1970, so a missing key can be told from a stored "0".
    EXPECT_EQ(nothing.get_Ticks(), 0);
    EXPECT_EQ(nothing.get_Kind(), System::DateTime::kUnspecified);
}
}
