/*
 * Checks a bag that stores values under text keys together with their type. Every error is
 * followed on two paths, the engine log read through ErrorsSinceMark and the callback that fills a
 * static list, and both must carry the same texts. Reads pass a default that differs from the
 * stored value, so a fallback cannot look like a hit.
 */
#include "Game/Base/GameAssembly.h"
#include "Game/Model/Screens/TypedPropertyBag.h"
#include "Platform/Corvane/String.h"
#include "Tests/Game/Base/Generics/GenericsTestSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace property_bag_fixture
{
// Hears the bag's error callback.
class BagErrorListener : public corvane::Object
{
    // Heard is an instance method, so the delegate made in SetUp needs a listener object as its
    // target, and the method must be listed in the class definition to be found by name.
    CORVANE_CLASS(BagErrorListener, corvane::Object)
    void Heard(corvane::String* text) { s_Heard.push_back(text->ToUtf8()); }
    static inline std::vector<std::string> s_Heard;
};
}

CORVANE_DEFINE_CLASS(property_bag_fixture::BagErrorListener, GameAssembly, "Tests", "BagErrorListener",
                     corvane::kClassPublic, CORVANE_METHOD(Heard))

namespace
{
using kestrum::test::Text;
using kestrum::test::Utf8;
using property_bag_fixture::BagErrorListener;
using ::testing::HasSubstr;

class TypedPropertyBagTest : public kestrum::test::GenericsTest
{
protected:
    void SetUp() override
    {
        GenericsTest::SetUp();
        BagErrorListener::s_Heard.clear();
        corvane::Object* listener = corvane::NewObject(corvane::ClassOf<BagErrorListener>());
        m_Bag = TypedPropertyBag::New(static_cast<TypedPropertyBag::ErrorCallback*>(
            System::MulticastDelegate::New(corvane::ClassOf<TypedPropertyBag::ErrorCallback>(), listener,
                                           *listener->GetClass().FindMethod("Heard", 1))));
        // Set last, so errors logged during the setup do not count.
        Mark();
    }
    TypedPropertyBag* m_Bag = nullptr;
};

TEST_F(TypedPropertyBagTest, ValuesComeBackAsTheTypeTheyWereStoredAs)
{
    m_Bag->SetBool(Text("sound"), true);
    m_Bag->SetInt(Text("level"), 12);
    m_Bag->SetFloat(Text("volume"), 0.25f);
    m_Bag->SetString(Text("name"), Text("Ada"));
    m_Bag->SetString(Text("nothing"), nullptr);
    EXPECT_TRUE(m_Bag->GetBool(Text("sound"), false));
    EXPECT_EQ(m_Bag->GetInt(Text("level"), -1), 12);
    EXPECT_EQ(m_Bag->GetFloat(Text("volume"), -1.0f), 0.25f);
    EXPECT_EQ(Utf8(m_Bag->GetString(Text("name"), nullptr)), "Ada");
    EXPECT_EQ(m_Bag->GetString(Text("nothing"), Text("default")), nullptr) << "a stored null is a value";
    // Never set: the default, silently.
    EXPECT_EQ(m_Bag->GetInt(Text("absent"), 7), 7);
    EXPECT_TRUE(ErrorsSinceMark().empty());
    EXPECT_TRUE(BagErrorListener::s_Heard.empty());
}

TEST_F(TypedPropertyBagTest, ATypeChangeIsReportedOnceAndTheNewValueStays)
{
    // The second write changes the type from Int32 to String. It is reported with the key and both
    // type names, but it is not refused: the new value replaces the old one.
    m_Bag->SetInt(Text("score"), 5);
    m_Bag->SetString(Text("score"), Text("five"));
    ASSERT_EQ(ErrorsSinceMark().size(), 1u);
    EXPECT_THAT(ErrorsSinceMark()[0], HasSubstr("score"));
    EXPECT_THAT(ErrorsSinceMark()[0], HasSubstr("System.Int32"));
    EXPECT_THAT(ErrorsSinceMark()[0], HasSubstr("System.String"));
    EXPECT_EQ(BagErrorListener::s_Heard, ErrorsSinceMark());

    EXPECT_EQ(Utf8(m_Bag->GetString(Text("score"), nullptr)), "five");
    EXPECT_EQ(ErrorsSinceMark().size(), 1u);
    // Reading the text as a number gives the default and a second report; the stored value is not
    // converted.
    EXPECT_EQ(m_Bag->GetInt(Text("score"), -3), -3);
    ASSERT_EQ(ErrorsSinceMark().size(), 2u);
    EXPECT_NE(ErrorsSinceMark()[1], ErrorsSinceMark()[0]) << "the getter has its own wording";
    EXPECT_THAT(ErrorsSinceMark()[1], HasSubstr("score"));
    EXPECT_EQ(BagErrorListener::s_Heard.size(), 2u);
    // The same type again is no change.
    m_Bag->SetString(Text("score"), Text("six"));
    EXPECT_EQ(ErrorsSinceMark().size(), 2u);
}

TEST_F(TypedPropertyBagTest, ANullKeyIsReportedAndStoresNothing)
{
    // Writer and reader both report a null key, each in its own words. The write leaves the bag
    // empty, and the read answers its default.
    m_Bag->SetInt(nullptr, 1);
    EXPECT_EQ(ErrorsSinceMark().size(), 1u);
    EXPECT_EQ(m_Bag->entries->get_Count(), 0);
    EXPECT_EQ(m_Bag->GetInt(nullptr, 9), 9);
    ASSERT_EQ(ErrorsSinceMark().size(), 2u);
    EXPECT_NE(ErrorsSinceMark()[0], ErrorsSinceMark()[1]);

    // Without a callback the engine log still gets the error.
    TypedPropertyBag* quiet = TypedPropertyBag::New(nullptr);
    quiet->SetFloat(nullptr, 1.0f);
    // The log grows to three errors while the listener stays at two, since this bag has no
    // callback.
    EXPECT_EQ(ErrorsSinceMark().size(), 3u);
    EXPECT_EQ(BagErrorListener::s_Heard.size(), 2u);
}
}
