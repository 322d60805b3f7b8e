/*
 * Drives a RotatingStatDisplay by hand and checks which stat entry it shows, when it switches and
 * how it counts a changed value. The fixture puts stat values into a player's progress, and the
 * display's entries point at them by id and keep the last value taken in cachedValue. Showing an
 * entry takes two steps: a call such as Select sets targetIndex, then ApplySwitch makes it the
 * currentIndex and fills the label and number. In a running screen the switch animation's event
 * calls ApplySwitch, so the tests must call it themselves. Index -1 stands for no entry, which is
 * the empty look.
 */
#include "Game/Model/Creatures/Progress/PlayerProgress.h"
#include "Game/Model/Presentation/Localization.h"
#include "Game/Model/Stats/PlayerStats.h"
#include "Game/Model/Stats/StatEntry.h"
#include "Game/Model/Stats/StatSource.h"
#include "Game/Views/Scenes/Views/AnimatedNumber.h"
#include "Game/Views/Screens/RotatingStatDisplay.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/UI/CanvasRenderer.h"
#include "ScriptAPI/UI/RectTransform.h"
#include "Tests/Support/LocalizationTestSupport.h"
#include "Tests/Support/ProgressionTestSupport.h"
#include "Tests/Support/ScreenTestSupport.h"
#include "UISystem/Text/Text.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace rotating_stat_display_tests
{
using KestrumEngine::GameObject;

corvane::String* Str(const char* text)
{
    return corvane::String::New(text);
}

// Gives each test installed game data and a progress whose stats 31 and 32 hold 10 and 20, so a
// display built from those ids has known values to show.
class RotatingStatDisplayTest : public kestrum::test::ScreenFixture
{
protected:
    void SetUp() override
    {
        ScreenFixture::SetUp();
        // The tests expect a label to read as its own key, such as "stat.32", so no texts may be
        // left installed from elsewhere.
        kestrum::test::ForgetLocalization();
        m_GameData = std::make_unique<kestrum::test::InstalledGameData>(12);
        m_Progress = PlayerProgress::New(m_WalletStore, m_ProgressStore, m_ExtraStore, m_LocalStore, false);
        kestrum::test::InstalledGameData::Run(m_Progress);
        // The values go in before a display exists, because enabling a display already fills its
        // cached values.
        SetEntryValue(31, 10.0f);
        SetEntryValue(32, 20.0f);
    }
    void TearDown() override
    {
        // The installed progress is taken back before the game data that holds it is destroyed,
        // the reverse of SetUp.
        kestrum::test::InstalledGameData::Run(nullptr);
        m_GameData.reset();
        ScreenFixture::TearDown();
    }

    // Calling this again for an id that is already set changes the value the display will read
    // next; the tests use it to make a stat grow.
    void SetEntryValue(int32_t id, float value)
    {
        m_Progress->get_Stats()->SetEntry(StatEntry::New(id, 1.0f, value, false));
    }
    // Builds an entry whose source is looked up by stat id: kind 1 with id 32 reads what
    // SetEntryValue(32, ...) stored.
    static RotatingStatEntry* EntryOf(int32_t entryId, const char* labelKey)
    {
        auto* source = static_cast<StatSource*>(corvane::NewObject(corvane::ClassOf<StatSource>()));
        source->kind = 1;
        source->id = entryId;
        auto* entry = static_cast<RotatingStatEntry*>(corvane::NewObject(corvane::ClassOf<RotatingStatEntry>()));
        entry->source = source;
        entry->labelKey = Str(labelKey);
        return entry;
    }
    // The display with the entries of the ids (0 entries for none), enabled.
    RotatingStatDisplay* NewDisplay(std::initializer_list<int32_t> entryIds)
    {
        GameObject* host = DestroyedAtTearDown(GameObject::New(Str("Rotating Stats")));
        host->AddComponent<KestrumEngine::RectTransform>();
        // The host stays inactive while the display is put together, so that enabling happens
        // once, at the end, with the entries and child objects in place.
        host->SetActive(false);
        auto* display = host->AddComponent<RotatingStatDisplay>();
        display->entries = corvane::Array<RotatingStatEntry*>::New(static_cast<int64_t>(entryIds.size()));
        size_t i = 0;
        for (int32_t id : entryIds)
            (*display->entries)[i++] = EntryOf(id, ("stat." + std::to_string(id)).c_str());
        display->labelText = Under<Text>(host, "Label");
        display->numberView = Under<AnimatedNumber>(host, "Number");
        display->emptyObject = Under<KestrumEngine::RectTransform>(host, "Empty")->get_gameObject();
        display->contentObject = Under<KestrumEngine::RectTransform>(host, "Content")->get_gameObject();
        host->SetActive(true);
        return display;
    }
    // Makes a named child of the parent and returns its component of type T. The RectTransform
    // comes first, since the child is attached to the parent through it.
    template<class T>
    static T* Under(GameObject* parent, const char* name)
    {
        GameObject* part = GameObject::New(Str(name));
        part->AddComponent<KestrumEngine::RectTransform>()->SetParent(parent->get_transform(), false);
        // The child already has its RectTransform, so that one is returned instead of adding
        // another.
        if constexpr (std::is_same_v<T, KestrumEngine::RectTransform>)
            return part->GetComponent<KestrumEngine::RectTransform>();
        else
        {
            part->AddComponent<KestrumEngine::CanvasRenderer>();
            return part->AddComponent<T>();
        }
    }
    // Selects the entry and lets the switch animation reach its event.
    static void SwitchTo(RotatingStatDisplay* display, int32_t i)
    {
        display->Select(i);
        // Stands in for the animation's event, so the switch is complete on return and no frames
        // have to run.
        display->ApplySwitch();
    }
    // Whether the call played the switch, which always starts the timer over.
    template<class Call>
    static bool PlaysSwitch(RotatingStatDisplay* display, const Call& call)
    {
        // With the timer at 0, finding it equal to the period afterwards can only come from the
        // call. The timer is overwritten, so a test that cares about its value must set it
        // afterwards.
        display->timer = 0.0f;
        call();
        return display->timer == display->period;
    }

    std::unique_ptr<kestrum::test::InstalledGameData> m_GameData;
    PlayerProgress* m_Progress = nullptr;
};

TEST_F(RotatingStatDisplayTest, EnablingShowsTheEmptyLookAndASwitchShowsTheEntry)
{
    RotatingStatDisplay* display = NewDisplay({31, 32});
    EXPECT_TRUE(display->emptyObject->get_activeSelf());
    EXPECT_FALSE(display->contentObject->get_activeSelf());
    // Entry 1 has not been shown yet: its value was cached by enabling alone.
    EXPECT_FLOAT_EQ((*display->entries)[1]->cachedValue, 20.0f);

    SwitchTo(display, 1);
    EXPECT_EQ(display->currentIndex, 1);
    EXPECT_EQ(display->labelText->get_text()->ToUtf8(), "stat.32");
    EXPECT_FLOAT_EQ(display->numberView->GetShownValue(), 20.0f);
    EXPECT_TRUE(display->contentObject->get_activeSelf());
    EXPECT_FALSE(display->emptyObject->get_activeSelf());

    display->Hide();
    display->ApplySwitch();
    EXPECT_EQ(display->currentIndex, -1);
    EXPECT_TRUE(display->emptyObject->get_activeSelf());
}

TEST_F(RotatingStatDisplayTest, NextAndSelectClampLockAndSkipTheEntryAlreadyShown)
{
    RotatingStatDisplay* single = NewDisplay({31});
    SwitchTo(single, 0);
    EXPECT_FALSE(PlaysSwitch(single, [&] { single->Next(); })) << "one entry: 0 again, already shown";
    EXPECT_EQ(single->targetIndex, 0);
    EXPECT_FALSE(PlaysSwitch(single, [&] { single->Select(7); })) << "clamped to the entry shown";
    EXPECT_EQ(single->targetIndex, 0);

    RotatingStatDisplay* empty = NewDisplay({});
    empty->Next();
    EXPECT_EQ(empty->targetIndex, -1);

    RotatingStatDisplay* pair = NewDisplay({31, 32});
    SwitchTo(pair, 0);
    pair->set_Locked(true);
    // While locked, a Select still plays the switch, but its target becomes -1 instead of the
    // index asked for.
    EXPECT_TRUE(PlaysSwitch(pair, [&] { pair->Select(1); }));
    EXPECT_EQ(pair->targetIndex, -1) << "locked";
    // The lock left the target at -1. Setting it to 0 gives Next a real step to 1, so the refusal
    // below comes from the lock; after ClearFlags the same call does move to 1.
    pair->targetIndex = 0;
    EXPECT_FALSE(PlaysSwitch(pair, [&] { pair->Next(); })) << "no automatic switch while locked";
    pair->ClearFlags();
    EXPECT_TRUE(PlaysSwitch(pair, [&] { pair->Next(); }));
    EXPECT_EQ(pair->targetIndex, 1);

    pair->timer = 9.0f;
    pair->ResetTimer();
    EXPECT_FLOAT_EQ(pair->timer, 9.0f) << "a longer time left stays";
}

TEST_F(RotatingStatDisplayTest, ShowChangeCountsFromTheLastShownValueAndSkipsATinyChange)
{
    RotatingStatDisplay* display = NewDisplay({31, 32});
    // The stat changes after enabling cached 20, so the count must run from 20 to 26.
    SetEntryValue(32, 26.0f);
    display->ShowChange(1);
    // ShowChange does its work over several frames: it sets the target, waits for the switch, then
    // animates the number. The test supplies the switch and the end of the count itself, and the
    // limit of 10 frames turns a stalled step into a failure.
    ASSERT_TRUE(RunFramesUntil([&] { return display->targetIndex == 1; }, 10));
    display->ApplySwitch();
    ASSERT_TRUE(RunFramesUntil([&] { return display->animating; }, 10));
    EXPECT_FLOAT_EQ(display->numberView->startValue, 20.0f);
    EXPECT_FLOAT_EQ(display->numberView->endValue, 26.0f);
    display->OnValueAnimationDone();
    ASSERT_TRUE(RunFramesUntil([&] { return display->numberView->startValue == 26.0f; }, 10));

    // A change below the smallest one shown plays nothing.
    SetEntryValue(32, 26.0005f);
    display->ShowChange(1);
    // Nothing is expected to happen here, so there is no condition to wait for; a few frames
    // simply give a wrong animation time to start.
    for (int frame = 0; frame < 5; ++frame)
        Frame();
    EXPECT_FALSE(display->animating);
    EXPECT_FLOAT_EQ((*display->entries)[1]->cachedValue, 26.0005f) << "the new value is still taken";

    // An index outside the entries is ignored.
    display->ShowChange(2);
    display->ShowChange(-1);
    Frame();
    EXPECT_EQ(display->currentIndex, 1);
}

TEST_F(RotatingStatDisplayTest, AnEntryIsFoundByTheBonusThatChangesItsSource)
{
    RotatingStatDisplay* display = NewDisplay({31, 32});
    EXPECT_EQ(display->IndexOfSource(StatSource::kEntryBonusType, 32), 1);
    EXPECT_EQ(display->IndexOfSource(StatSource::kEntryBonusType, 99), -1);
    // Stat 31 is among the entries, but the bonus type differs; type and id must both match.
    EXPECT_EQ(display->IndexOfSource(StatSource::kBaseBonusType, 31), -1);
    (*display->entries)[1]->cachedValue = -7.9f;
    // The conversion cuts toward zero: -7.9 gives -7, where rounding down would give -8.
    EXPECT_EQ((*display->entries)[1]->get_CachedValueInt(), -7);
}
}
