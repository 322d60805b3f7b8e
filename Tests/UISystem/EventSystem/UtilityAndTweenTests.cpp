#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/RecordMarshalling.h"
#include "Platform/Corvane/String.h"
#include "Tests/Support/FakeNatives.h"
#include "Tests/Support/ScriptApiTestSupport.h"
#include "Tests/UISystem/EventSystem/UITestLog.h"
#include "Tests/UISystem/EventSystem/UITestScripts.h"
#include "UISystem/EventSystem/ColorTween.h"
#include "UISystem/EventSystem/FloatTween.h"
#include "UISystem/EventSystem/IndexedUniqueList.h"
#include "UISystem/EventSystem/SharedListPool.h"
#include "UISystem/EventSystem/TweenCoroutineDriver.h"

#include <gmock/gmock.h>

#include <functional>

namespace
{
using kestrum::test::RaisedExceptionName;
using kestrum::test::RaisedExceptionText;
using KestrumEngine::Color;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ui_test::RecorderDelegate;
using ui_test::Recorders;
using ui_test::UITestLog;
using TextList = IndexedUniqueList<corvane::String*>;

class UtilityAndTweenTest : public kestrum::test::ScriptMathTest
{
protected:
    void SetUp() override
    {
        ScriptMathTest::SetUp();
        UITestLog::Install();
        Recorders::Calls().clear();
    }
    void TearDown() override
    {
        UITestLog::Uninstall();
        ScriptMathTest::TearDown();
    }

    // The list's items as text, after checking that the index maps exactly those items, each to
    // its position.
    static std::string Checked(TextList* list)
    {
        EXPECT_EQ(list->m_Index->get_Count(), list->get_Count());
        std::string items;
        for (int32_t i = 0; i < list->get_Count(); ++i)
        {
            corvane::String* item = list->get_Item(i);
            EXPECT_EQ(list->IndexOf(item), i) << item->ToUtf8();
            EXPECT_TRUE(list->Contains(item));
            items += item->ToUtf8();
        }
        return items;
    }
};

TEST_F(UtilityAndTweenTest, AnIndexedUniqueListKeepsItsIndexThroughEveryOperation)
{
    corvane::String* a = corvane::String::New("a");
    corvane::String* b = corvane::String::New("b");
    corvane::String* c = corvane::String::New("c");
    corvane::String* d = corvane::String::New("d");
    corvane::String* x = corvane::String::New("x");
    TextList* list = TextList::New();
    const struct
    {
        const char* operation;
        std::function<void()> apply;
        const char* items;
    } steps[] = {
        {"add a, b, c, d",
         [&] {
             for (auto* item : {a, b, c, d})
                 list->Add(item);
         },
         "abcd"},
        {"remove at 1 moves the last item in", [&] { list->RemoveAt(1); }, "adc"},
        {"add unique of a present item", [&] { EXPECT_FALSE(list->AddUnique(a)); }, "adc"},
        {"add unique of an absent item", [&] { EXPECT_TRUE(list->AddUnique(b)); }, "adcb"},
        {"remove the last item keeps the others", [&] { EXPECT_TRUE(list->Remove(b)); }, "adc"},
        {"remove an absent item", [&] { EXPECT_FALSE(list->Remove(b)); }, "adc"},
        {"set position 0", [&] { list->set_Item(0, x); }, "xdc"},
        {"sort", [&] { list->Sort(RecorderDelegate<System::Comparison<corvane::String*>>("CompareText", 2)); }, "cdx"},
        {"add then remove all a or c",
         [&] {
             list->Add(a);
             list->RemoveAll(RecorderDelegate<System::Predicate<corvane::String*>>("IsAOrC", 1));
         },
         "xd"},
        {"a duplicate add raises and changes nothing",
         [&] { EXPECT_EQ(RaisedExceptionName([&] { list->Add(d); }), "ArgumentException"); }, "xd"},
        {"a set to an item held elsewhere raises and changes nothing",
         [&] { EXPECT_EQ(RaisedExceptionName([&] { list->set_Item(0, d); }), "ArgumentException"); }, "xd"},
        {"clear", [&] { list->Clear(); }, ""},
    };
    for (const auto& step : steps)
    {
        SCOPED_TRACE(step.operation);
        step.apply();
        EXPECT_EQ(Checked(list), step.items);
    }
    EXPECT_FALSE(list->Contains(a));
    EXPECT_EQ(list->IndexOf(a), -1);
    EXPECT_FALSE(list->get_IsReadOnly());
}

TEST_F(UtilityAndTweenTest, AnIndexedUniqueListRefusesPositionalInsertionAndEnumeration)
{
    TextList* list = TextList::New();
    EXPECT_EQ(RaisedExceptionName([&] { list->Insert(0, corvane::String::New("a")); }), "NotSupportedException");
    EXPECT_EQ(RaisedExceptionName([&] { list->GetEnumerator(); }), "NotImplementedException");
    EXPECT_EQ(list->get_Count(), 0);

    list->Add(corvane::String::New("a"));
    list->Add(corvane::String::New("b"));
    auto* copy = corvane::Array<corvane::String*>::New(3);
    list->CopyTo(copy, 1);
    EXPECT_EQ((*copy)[0], nullptr);
    EXPECT_EQ((*copy)[2]->ToUtf8(), "b");
    EXPECT_EQ(RaisedExceptionName([&] { list->CopyTo(copy, 2); }), "ArgumentException");
}

TEST_F(UtilityAndTweenTest, APoolMakesObjectsOnlyWhenEmptyAndCountsThem)
{
    using Pool = RecyclingPool<System::Collections::Generic::List<corvane::Object*>*>;
    Pool* pool = Pool::New(nullptr, nullptr);
    auto* first = pool->Get();
    auto* second = pool->Get();
    EXPECT_NE(first, second);
    EXPECT_EQ(pool->get_countAll(), 2);
    EXPECT_EQ(pool->get_countActive(), 2);
    pool->Release(first);
    pool->Release(second);
    EXPECT_EQ(pool->get_countInactive(), 2);
    EXPECT_EQ(pool->get_countActive(), 0);
    EXPECT_EQ(pool->Get(), second);
    EXPECT_EQ(pool->get_countAll(), 2);
}

TEST_F(UtilityAndTweenTest, AListReleasedTwiceIsLoggedAndHandedOutOnlyOnce)
{
    using Pool = SharedListPool<corvane::String*>;
    auto* list = Pool::Get();
    list->Add(corvane::String::New("kept until release"));
    Pool::Release(list);
    EXPECT_EQ(list->get_Count(), 0);
    Pool::Release(list);
    const std::vector<std::string> log = UITestLog::Take();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_THAT(log[0], ::testing::StartsWith("Error: Trying to release an object that has already been released"));

    auto* taken = Pool::Get();
    auto* next = Pool::Get();
    EXPECT_EQ(taken, list);
    EXPECT_NE(next, list);
    Pool::Release(next);
    Pool::Release(taken);
}

TEST_F(UtilityAndTweenTest, AColourTweenMovesTheChannelsItsModeNames)
{
    const struct
    {
        ColorTweenChannels mode;
        float progress;
        const char* delivered;
    } rows[] = {
        {ColorTweenChannels::Alpha, 0.5f, "first(1, 0, 0, 0.5)"},
        {ColorTweenChannels::RGB, 0.5f, "first(0.5, 0.5, 0, 1)"},
        {ColorTweenChannels::All, 0.5f, "first(0.5, 0.5, 0, 0.5)"},
        {static_cast<ColorTweenChannels>(7), 0.5f, "first(0.5, 0.5, 0, 0.5)"},
        {ColorTweenChannels::All, 1.5f, "first(0, 1, 0, 0)"},
        {ColorTweenChannels::All, -1.0f, "first(1, 0, 0, 1)"},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.delivered);
        ColorTween tween{};
        tween.set_startColor(Color(1, 0, 0, 1));
        tween.set_targetColor(Color(0, 1, 0, 0));
        tween.set_tweenMode(row.mode);
        tween.AddChangeListener(RecorderDelegate<ColorTween::Listener>("RecordColor", 1));
        Recorders::Calls().clear();
        tween.ApplyProgress(row.progress);
        EXPECT_THAT(Recorders::Calls(), ElementsAre(row.delivered));
    }
}

TEST_F(UtilityAndTweenTest, TweensDeliverToEveryListenerInOrderAndToNobodyWithoutOne)
{
    ColorTween colour{};
    colour.set_targetColor(Color(1, 1, 1, 1));
    EXPECT_FALSE(colour.HasTarget());
    colour.ApplyProgress(0.5f);
    EXPECT_THAT(Recorders::Calls(), IsEmpty());
    colour.AddChangeListener(RecorderDelegate<ColorTween::Listener>("RecordColor", 1));
    colour.AddChangeListener(RecorderDelegate<ColorTween::Listener>("RecordColorAgain", 1));
    colour.ApplyProgress(0.25f);
    EXPECT_THAT(Recorders::Calls(), ElementsAre("first(0.25, 0.25, 0.25, 0.25)", "second(0.25, 0.25, 0.25, 0.25)"));

    Recorders::Calls().clear();
    FloatTween value{};
    value.set_startValue(2);
    value.set_targetValue(4);
    value.ApplyProgress(0.5f);
    EXPECT_THAT(Recorders::Calls(), IsEmpty());
    value.AddChangeListener(RecorderDelegate<FloatTween::Listener>("RecordFloat", 1));
    for (float progress : {0.5f, 1.5f, -1.0f})
        value.ApplyProgress(progress);
    EXPECT_THAT(Recorders::Calls(), ElementsAre("3", "4", "2"));
}

TEST_F(UtilityAndTweenTest, TweensCannotCrossToNativeCodeByValue)
{
    ColorTween colour{};
    FloatTween value{};
    unsigned char native[64] = {};
    EXPECT_EQ(
        RaisedExceptionText([&] { corvane::MarshalRecordToNative(corvane::ClassOf<ColorTween>(), &colour, native); }),
        "MarshalDirectiveException: Cannot marshal field 'm_Target' of type 'ColorTween': Reference type field "
        "marshaling is not supported.");
    EXPECT_EQ(
        RaisedExceptionText([&] { corvane::MarshalRecordToNative(corvane::ClassOf<FloatTween>(), &value, native); }),
        "MarshalDirectiveException: Cannot marshal field 'm_Target' of type 'FloatTween': Reference type field "
        "marshaling is not supported.");
}

TEST_F(UtilityAndTweenTest, ADriverWithoutAHostOnlyWarns)
{
    auto* driver = TweenCoroutineDriver<FloatTween>::New();
    FloatTween value{};
    value.AddChangeListener(RecorderDelegate<FloatTween::Listener>("RecordFloat", 1));
    driver->StartTween(value);
    EXPECT_THAT(UITestLog::Take(), ElementsAre(::testing::StartsWith("Warning: The tween driver has no host")));
    EXPECT_THAT(Recorders::Calls(), IsEmpty());
    EXPECT_EQ(driver->m_Tween, nullptr);
}

TEST_F(UtilityAndTweenTest, ATweenStepsWithTheFrameTimeItsSettingChoosesAndEndsOnItsTarget)
{
    // Fixed frame times for this test only: the engine's own come back at its end.
    kestrum::test::FakeNatives frameTimes;
    frameTimes.Add<float()>("KestrumEngine.Time::get_deltaTime", [] { return 0.4f; });
    frameTimes.Add<float()>("KestrumEngine.Time::get_unscaledDeltaTime", [] { return 0.5f; });
    const struct
    {
        const char* name;
        float duration;
        bool ignoreTimeScale;
        bool listened;
        std::vector<std::string> delivered;
    } rows[] = {
        {"scaled time", 1.0f, false, true, {"0.4", "0.8", "1", "1"}},
        {"unscaled time", 1.0f, true, true, {"0.5", "1", "1"}},
        {"no duration", 0.0f, false, true, {"1"}},
        {"nobody listens", 1.0f, false, false, {}},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.name);
        Recorders::Calls().clear();
        FloatTween value{};
        value.set_targetValue(1);
        value.set_duration(row.duration);
        value.set_ignoreTimeScale(row.ignoreTimeScale);
        if (row.listened)
            value.AddChangeListener(RecorderDelegate<FloatTween::Listener>("RecordFloat", 1));
        corvane::IteratorBlock* steps = TweenCoroutineDriver<FloatTween>::Start(value);
        size_t yields = 0;
        while (steps->MoveNext())
        {
            EXPECT_EQ(steps->get_Current(), nullptr);
            ++yields;
        }
        EXPECT_EQ(Recorders::Calls(), row.delivered);
        EXPECT_EQ(yields, row.delivered.empty() ? 0 : row.delivered.size() - 1);
        EXPECT_FALSE(steps->MoveNext());
    }
}
}
