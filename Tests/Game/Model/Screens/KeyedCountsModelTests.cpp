/*
 * Tests per-key counters that live in a progress store and announce changes through a delegate. A
 * static listener records the keys it hears, and the fixture clears that record before each test.
 * Persistence is checked by building further models over the same store and calling Load on them,
 * since only the store connects them to the first.
 */
#include "Game/Base/GameAssembly.h"
#include "Game/Base/SaveData/KeyValueStore.h"
#include "Game/Model/Screens/KeyedCountsModel.h"
#include "Tests/Support/GameFixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

namespace KeyedCountsProbe
{
class CountListener : public corvane::Object
{
    CORVANE_CLASS(CountListener, corvane::Object)
    static void OnChanged(int32_t key) { s_Keys.push_back(key); }
    static inline std::vector<int32_t> s_Keys;
};
}

CORVANE_DEFINE_CLASS(KeyedCountsProbe::CountListener, GameAssembly, "Tests", "CountListener", corvane::kClassPublic,
                     CORVANE_METHOD(OnChanged))

namespace
{
using KeyedCountsProbe::CountListener;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

class KeyedCountsModelTest : public kestrum::test::GameFixture
{
protected:
    void SetUp() override
    {
        GameFixture::SetUp();
        CountListener::s_Keys.clear();
    }
    // The listener method is static, so the delegate has a null target and is found by name and
    // argument count.
    static KeyedCountChanged* Listening()
    {
        return static_cast<KeyedCountChanged*>(
            System::MulticastDelegate::New(corvane::ClassOf<KeyedCountChanged>(), nullptr,
                                           *corvane::ClassOf<CountListener>().FindMethod("OnChanged", 1)));
    }
};

// All four ways of counting add one to the same per-key count: key 3 goes up three times by three
// different methods and ends at 3. The listener is attached after the first two, so it hears only
// 19 and then 3.
TEST_F(KeyedCountsModelTest, CountsGoUpUnderTheirKeysAndChangedHearsEachKey)
{
    KeyedCountsModel* counts = KeyedCountsModel::New(m_ProgressStore, false);
    EXPECT_EQ(counts->GetOrDefault(19), 0) << "a key never counted";
    EXPECT_FALSE(counts->HasCount(19));
    counts->Increment(3);
    counts->IncrementAlternate(3);
    EXPECT_THAT(CountListener::s_Keys, IsEmpty()) << "no listener, nothing raised";
    counts->Changed = Listening();
    counts->CountUp(19);
    counts->IncrementKill(3);
    EXPECT_EQ(counts->GetOrDefault(3), 3);
    EXPECT_EQ(counts->GetOrDefault(19), 1);
    EXPECT_TRUE(counts->HasCount(19));
    EXPECT_THAT(CountListener::s_Keys, ElementsAre(19, 3));
}

TEST_F(KeyedCountsModelTest, CountsAreKeptInTheStoreAndTheSecondSetterSavesAtTheEndOfTheFrame)
{
    KeyedCountsModel* counts = KeyedCountsModel::New(m_ProgressStore, false);
    counts->Increment(0);
    counts->Increment(0);
    EXPECT_THAT(SavesOf(m_ProgressStore), IsEmpty()) << "the first setter writes without saving";
    counts->IncrementAlternate(5);
    // The save asked for by the second setter waits for the end of the frame, so a frame must run
    // before it can be seen.
    m_Loop->RunFrame();
    EXPECT_THAT(SavesOf(m_ProgressStore), ElementsAre("f1 endofframe"));
    KeyedCountsModel* reloaded = KeyedCountsModel::New(m_ProgressStore, false);
    reloaded->Load();
    EXPECT_EQ(reloaded->GetOrDefault(0), 2);
    EXPECT_EQ(reloaded->GetOrDefault(5), 1);
    reloaded->Delete();
    KeyedCountsModel* emptied = KeyedCountsModel::New(m_ProgressStore, false);
    emptied->Load();
    EXPECT_EQ(emptied->GetOrDefault(0), 0);
}
}
