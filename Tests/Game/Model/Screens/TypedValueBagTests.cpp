/*
 * Checks a second kind of typed bag, whose reports go to a static list through an error delegate
 * and to the log as well. A mismatch is reported on reads and on writes, but only a write changes
 * what is stored. A missing key is silent, whereas a null key is an error on each call.
 */
#include "Game/Base/GameAssembly.h"
#include "Game/Model/Screens/TypedValueBag.h"
#include "Platform/Corvane/String.h"
#include "Tests/Support/GameFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace typed_value_bag_tests
{
// Notes every message a bag reports.
class BagErrors : public corvane::Object
{
    CORVANE_CLASS(BagErrors, corvane::Object)
    static void OnError(corvane::String* message) { s_Messages.push_back(message->ToUtf8()); }
    static inline std::vector<std::string> s_Messages;
};
}

CORVANE_DEFINE_CLASS(typed_value_bag_tests::BagErrors, GameAssembly, "Tests", "BagErrors", corvane::kClassPublic,
                     CORVANE_METHOD(OnError))

namespace typed_value_bag_tests
{
class TypedValueBagTest : public kestrum::test::GameFixture
{
protected:
    void SetUp() override
    {
        GameFixture::SetUp();
        // The list is static and would otherwise still hold the messages of an earlier test.
        BagErrors::s_Messages.clear();
        m_Bag = TypedValueBag::New(static_cast<TypedValueBagError*>(System::MulticastDelegate::New(
            corvane::ClassOf<TypedValueBagError>(), nullptr, *corvane::ClassOf<BagErrors>().FindMethod("OnError", 1))));
    }
    static corvane::String* Key(const char* text) { return corvane::String::New(text); }
    TypedValueBag* m_Bag = nullptr;
};

TEST_F(TypedValueBagTest, AReadOfAnotherTypeAnswersItsDefaultAndReportsOnce)
{
    m_Bag->SetInt(Key("a"), 1);
    EXPECT_TRUE(m_Bag->GetBool(Key("a"), true));
    ASSERT_EQ(BagErrors::s_Messages.size(), 1u);
    EXPECT_EQ(BagErrors::s_Messages[0], "The value bag's key 'a' holds a Int32, not a Boolean");
    EXPECT_EQ(ErrorsContaining("The value bag's key 'a'"), 1) << "the report is logged too";
    // The mismatched read left the value alone, so reading it with its own type still gives 1.
    EXPECT_EQ(m_Bag->GetInt(Key("a"), 0), 1);
    EXPECT_EQ(m_Bag->GetInt(Key("missing"), 9), 9);
    EXPECT_EQ(BagErrors::s_Messages.size(), 1u) << "a right read and a missing key report nothing";
}

TEST_F(TypedValueBagTest, AWriteOfAnotherTypeReplacesTheValueAndReportsOnce)
{
    m_Bag->SetInt(Key("a"), 1);
    m_Bag->SetFloat(Key("a"), 2.0f);
    EXPECT_EQ(BagErrors::s_Messages.size(), 1u);
    EXPECT_FLOAT_EQ(m_Bag->GetFloat(Key("a"), 0.0f), 2.0f);
    // The key holds a float since the write before, so this one is no change of type. The count of
    // one further down covers this and all later calls.
    m_Bag->SetFloat(Key("a"), 3.0f);
    m_Bag->SetString(Key("s"), nullptr);
    EXPECT_EQ(m_Bag->GetString(Key("s"), Key("default")), nullptr) << "a stored null is a stored value";
    m_Bag->SetBool(Key("b"), true);
    EXPECT_TRUE(m_Bag->GetBool(Key("b"), false));
    EXPECT_EQ(BagErrors::s_Messages.size(), 1u);
    EXPECT_TRUE(m_Bag->Remove(Key("a")));
    // The first call took the key out, so the second finds nothing and answers false.
    EXPECT_FALSE(m_Bag->Remove(Key("a")));
}

TEST_F(TypedValueBagTest, ANullKeyAnswersTheDefaultAndIsReportedEachTime)
{
    EXPECT_EQ(m_Bag->GetInt(nullptr, 4), 4);
    m_Bag->SetInt(nullptr, 5);
    EXPECT_EQ(m_Bag->GetString(nullptr, Key("x"))->ToUtf8(), "x");
    // Two reads and one write give three messages with the same text: the wording does not depend
    // on the direction.
    EXPECT_EQ(BagErrors::s_Messages, (std::vector<std::string>(3, TypedValueBag::kNullKeyMessage)));
    EXPECT_EQ(m_Bag->values->get_Count(), 0);
}
}
