/*
 * Exercises KeyedCounterModel through a small derived model that counts Fruit members and saves
 * them under keys such as seenFruit/Apple. The fixture builds models over the shared
 * m_ProgressStore and hooks the dictionary's Changed delegate to a static listener, so a test can
 * compare the returned count, the stored value and the announced change separately. The store
 * outlives a model, so a second model built over it can read what the first one saved, but not
 * before Load is called.
 */
#include "Game/Base/SaveData/KeyValueStore.h"
#include "Game/Model/Creatures/Common/EnumComparers.h"
#include "Game/Model/Generics/KeyedCounterModel.h"
#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/String.h"
#include "Tests/Game/Base/Generics/GenericsTestSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

using GenericsFixtures::Fruit;
using kestrum::test::Text;
using kestrum::test::Utf8;
using ::testing::ElementsAre;

namespace KeyedCounterFixtures
{
// A derived counter model as the game's step and event models are: marking stores 1 once.
class FruitSeenModel : public KeyedCounterModel<Fruit>
{
public:
    using CorvaneSelf = FruitSeenModel;
    using Super = KeyedCounterModel<Fruit>;
    static const corvane::Class& CorvaneStaticClass();

    // The prefix seenFruit, a slash and the member's name make up the store key. Stored and
    // several tests spell that key out themselves, so a new prefix has to be changed there too.
    static FruitSeenModel* New(KeyValueStore* store)
    {
        return Create<FruitSeenModel>(store, corvane::String::New("seenFruit"), false, EnumComparers::For<Fruit>());
    }
    // Reads the count before writing: a member at 2 stays at 2 and the answer is false, while a
    // member at 0, held or absent, becomes 1 and the answer is true.
    bool Mark(Fruit key)
    {
        if (GetOrDefault(key) > 0)
            return false;
        Set(key, 1);
        return true;
    }
};

class CountListener : public corvane::Object
{
    CORVANE_CLASS(CountListener, corvane::Object)
    static void Seen(Fruit key, int32_t count)
    {
        s_Seen.push_back(Utf8(System::EnumServices::ToString(key)) + "=" + std::to_string(count));
    }
    // Static because the delegate is made with a null target, so there is no listener instance to
    // write to. It outlives a test, which is why SetUp clears it.
    static inline std::vector<std::string> s_Seen;
};
}

CORVANE_DEFINE_CLASS(KeyedCounterFixtures::FruitSeenModel, GenericsFixtures::GenericsTestsAssembly, "Tests",
                     "FruitSeenModel", corvane::kClassPublic)
CORVANE_DEFINE_CLASS(KeyedCounterFixtures::CountListener, GenericsFixtures::GenericsTestsAssembly, "Tests",
                     "CountListener", corvane::kClassPublic, CORVANE_METHOD(Seen))

namespace
{
using KeyedCounterFixtures::CountListener;
using KeyedCounterFixtures::FruitSeenModel;

class KeyedCounterModelTest : public kestrum::test::GenericsTest
{
protected:
    void SetUp() override
    {
        GenericsTest::SetUp();
        CountListener::s_Seen.clear();
    }
    FruitSeenModel* NewModel()
    {
        FruitSeenModel* model = FruitSeenModel::New(m_ProgressStore);
        // The listener method is found by its name and its two parameters, so a change to Seen has
        // to be repeated here and in the class definition above.
        model->get_Counts()->Changed = static_cast<FruitSeenModel::Counts::ChangedAction*>(
            System::MulticastDelegate::New(corvane::ClassOf<FruitSeenModel::Counts::ChangedAction>(), nullptr,
                                           *corvane::ClassOf<CountListener>().FindMethod("Seen", 2)));
        return model;
    }
    int32_t Stored(Fruit key)
    {
        // -99 is the fallback for a key the store does not have. No test stores it, so a missing
        // entry can be told from a stored 0.
        return m_ProgressStore->Get<int32_t>(Text(("seenFruit/" + Utf8(System::EnumServices::ToString(key))).c_str()),
                                             -99);
    }
};

TEST_F(KeyedCounterModelTest, AFreshModelAnswersZeroForEveryMember)
{
    FruitSeenModel* model = NewModel();
    for (Fruit key : {Fruit::Apple, Fruit::Banana, Fruit::Cherry})
        EXPECT_EQ(model->GetOrDefault(key), 0);
    // Reading must not add members: after three lookups the dictionary is still empty.
    EXPECT_EQ(model->get_Counts()->get_Count(), 0);
}

TEST_F(KeyedCounterModelTest, StoredCountsReadZeroBeforeLoadAndTheirValuesAfter)
{
    m_ProgressStore->Set<int32_t>(Text("seenFruit/Banana"), 6);
    FruitSeenModel* model = NewModel();
    // The entry was in the store before the model was made, yet it reads 0, because making a model
    // does not read the store.
    EXPECT_EQ(model->GetOrDefault(Fruit::Banana), 0);
    model->Load();
    EXPECT_EQ(model->GetOrDefault(Fruit::Banana), 6);
    EXPECT_EQ(model->GetOrDefault(Fruit::Apple), 0);
}

TEST_F(KeyedCounterModelTest, EachOperationStoresAndReturnsTheNewCount)
{
    struct Case
    {
        const char* name;
        bool held;
        int32_t start;
        int32_t (FruitSeenModel::*operation)(Fruit);
        int32_t expected;
    };
    const int32_t largest = std::numeric_limits<int32_t>::max();
    const int32_t smallest = std::numeric_limits<int32_t>::min();
    // An absent member counts as 0, so a decrement gives -1. The last two rows pin the wrap-around
    // at both ends of int32_t: the largest count plus one is the smallest, and the smallest minus
    // one is the largest.
    const Case cases[] = {
        {"decrement of an absent member", false, 0, &FruitSeenModel::Decrement, -1},
        {"reset of an absent member", false, 0, &FruitSeenModel::Reset, 0},
        {"increment", true, 3, &FruitSeenModel::Increment, 4},
        {"alternative increment", true, 3, &FruitSeenModel::IncrementAlt, 4},
        {"increment of the largest count", true, largest, &FruitSeenModel::Increment, smallest},
        {"decrement of the smallest count", true, smallest, &FruitSeenModel::Decrement, largest},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        FruitSeenModel* model = NewModel();
        // The absent rows skip Set altogether, since setting 0 would make the member a held one.
        if (c.held)
            model->Set(Fruit::Cherry, c.start);
        EXPECT_EQ((model->*c.operation)(Fruit::Cherry), c.expected);
        EXPECT_EQ(model->GetOrDefault(Fruit::Cherry), c.expected);
        EXPECT_EQ(Stored(Fruit::Cherry), c.expected);
        // The rows share one store and one member, so each row deletes its model's counts before
        // the next one starts.
        model->Delete();
    }
}

TEST_F(KeyedCounterModelTest, SetStoresUnderTheMembersEntryKeyAndAnnounces)
{
    FruitSeenModel* model = NewModel();
    EXPECT_EQ(model->Set(Fruit::Apple, 5), 5);
    EXPECT_EQ(m_ProgressStore->Get<int32_t>(Text("seenFruit/Apple")), 5);
    EXPECT_THAT(CountListener::s_Seen, ElementsAre("Apple=5"));
    // Set leaves no save pending and SetAlt does, which is the difference between the two that
    // this test pins.
    EXPECT_FALSE(m_ProgressStore->get_SavePending());
    EXPECT_EQ(model->SetAlt(Fruit::Apple, 6), 6);
    EXPECT_TRUE(m_ProgressStore->get_SavePending());
}

TEST_F(KeyedCounterModelTest, MarkingAMemberAlreadyCountedLeavesItsCount)
{
    FruitSeenModel* model = NewModel();
    model->Set(Fruit::Banana, 2);
    EXPECT_FALSE(model->Mark(Fruit::Banana));
    EXPECT_EQ(model->GetOrDefault(Fruit::Banana), 2);
    EXPECT_TRUE(model->Mark(Fruit::Apple));
    EXPECT_EQ(Stored(Fruit::Apple), 1);
}

TEST_F(KeyedCounterModelTest, WriteLoadAndDeleteGoThroughTheDictionary)
{
    FruitSeenModel* model = NewModel();
    // Goes straight to the dictionary instead of through Set. After Save the store holds 8, and a
    // second model over the same store loads it.
    model->get_Counts()->set_Item(Fruit::Cherry, 8);
    model->Save();
    EXPECT_EQ(Stored(Fruit::Cherry), 8);
    FruitSeenModel* reread = NewModel();
    reread->Load();
    EXPECT_EQ(reread->GetOrDefault(Fruit::Cherry), 8);
    reread->DeleteSaved();
    // DeleteSaved works on both sides: the store falls back to -99 and the count in memory reads
    // 0.
    EXPECT_EQ(Stored(Fruit::Cherry), -99);
    EXPECT_EQ(reread->GetOrDefault(Fruit::Cherry), 0);
}

TEST_F(KeyedCounterModelTest, AModelWithoutItsDictionaryRaises)
{
    // NewObject makes the object without FruitSeenModel::New, so it has no dictionary, and a
    // lookup raises instead of answering 0.
    auto* bare = static_cast<FruitSeenModel*>(corvane::NewObject(corvane::ClassOf<FruitSeenModel>()));
    EXPECT_THROW(bare->GetOrDefault(Fruit::Apple), corvane::ScriptThrow);
}
}
