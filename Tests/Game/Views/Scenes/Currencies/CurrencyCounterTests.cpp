/*
 * Checks a counter that rolls from its shown value to the balance of one currency, formats that
 * value as text and announces the currency when it is first received. Receive changes the balance,
 * the fixture's loop moves the roll on by a quarter second a frame, and the tests read the value,
 * the ends of the roll or the text. The counter reaches the balance through the running game, so
 * SetUp installs that game first. An announcement needs a prefab and an anchor, which
 * AddAnnouncement adds for the tests that want them.
 */
#include "Game/Model/Creatures/Progress/Game.h"
#include "Game/Model/Creatures/Progress/PlayerProgress.h"
#include "Game/Model/Scenes/Progress/CurrencyBalances.h"
#include "Game/Model/TapLoop/NumberFormat.h"
#include "Game/Views/Scenes/Currencies/CurrencyCounter.h"
#include "Game/Views/Scenes/Views/CurrencyAnnouncement.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Math/AnimationCurve.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Objects/Transform.h"
#include "ScriptAPI/Rendering/SpriteRenderer.h"
#include "ScriptAPI/Text/TextMesh.h"
#include "Tests/Support/CurrencyTestSupport.h"
#include "Tests/Support/GameFixture.h"
#include "Tests/Support/ProgressionTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace currency_counter_tests
{
using KestrumEngine::GameObject;

constexpr int32_t kCounterCurrency = 100;
// A second currency, to show that the counter ignores balances other than its own.
constexpr int32_t kOtherCurrency = 101;

class CurrencyCounterTest : public kestrum::test::GameFixture
{
protected:
    void SetUp() override
    {
        GameFixture::SetUp();
        m_GameData = std::make_unique<kestrum::test::InstalledGameData>();
        m_Currencies = std::make_unique<kestrum::test::InstalledCurrencies>(
            m_GameData->data,
            std::initializer_list<kestrum::test::CurrencyRowValues>{{kCounterCurrency}, {kOtherCurrency}});
        m_Progress = PlayerProgress::New(m_WalletStore, m_ProgressStore, m_ExtraStore, m_LocalStore, true);
        Game::set_Progress(m_Progress);
        m_Host = GameObject::New(corvane::String::New("Counter"));
        m_Counter = m_Host->AddComponent<CurrencyCounter>();
        // The id is assigned after the component has been added to an active host, but before any
        // frame runs or any balance changes.
        m_Counter->currencyId = kCounterCurrency;
    }
    void TearDown() override
    {
        // The counter goes before the anchor and prefab it refers to. Those two are still null in
        // tests without AddAnnouncement, hence the check in the loop.
        KestrumEngine::Object::DestroyImmediate(m_Host);
        for (GameObject* object : {m_Anchor, m_Prefab})
        {
            if (KestrumEngine::Object::op_Implicit(object))
                KestrumEngine::Object::DestroyImmediate(object);
        }
        // The current announcement is static and would otherwise be carried into the next test,
        // where one case expects null.
        CurrencyAnnouncement::current = nullptr;
        Game::set_Progress(nullptr);
        m_Currencies.reset();
        m_GameData.reset();
        GameFixture::TearDown();
    }
    void Receive(double amount, int32_t currency = kCounterCurrency)
    {
        // Goes through the real balances, so a gain both changes what the counter aims at and can
        // set off an announcement.
        m_Progress->get_CurrencyBalances()->Add(kestrum::test::InstalledCurrencies::Currency(currency), amount);
    }
    // An announcement prefab of an icon and two texts, and an anchor for the counter to show it at.
    void AddAnnouncement()
    {
        // The prefab has to be assigned before NewChild is called, because NewChild hangs its
        // object under m_Prefab.
        m_Prefab = GameObject::New(corvane::String::New("Announcement"));
        auto* announcement = m_Prefab->AddComponent<CurrencyAnnouncement>();
        announcement->iconRenderer = m_Prefab->AddComponent<KestrumEngine::SpriteRenderer>();
        announcement->text = NewChild("Text")->AddComponent<KestrumEngine::TextMesh>();
        announcement->shadowText = NewChild("Shadow")->AddComponent<KestrumEngine::TextMesh>();
        m_Anchor = GameObject::New(corvane::String::New("Anchor"));
        m_Counter->announcementPrefab = announcement;
        m_Counter->announcementAnchor = m_Anchor->get_transform();
    }
    GameObject* NewChild(const char* name)
    {
        GameObject* child = GameObject::New(corvane::String::New(name));
        child->get_transform()->SetParent(m_Prefab->get_transform(), false);
        return child;
    }
    std::string Text() { return m_Counter->GetText()->ToUtf8(); }
    // The counter's value after `frames` frames of a quarter second each.
    double After(int frames)
    {
        m_Loop->RunFrames(frames);
        return m_Counter->current;
    }

    std::unique_ptr<kestrum::test::InstalledGameData> m_GameData;
    std::unique_ptr<kestrum::test::InstalledCurrencies> m_Currencies;
    PlayerProgress* m_Progress = nullptr;
    GameObject* m_Host = nullptr;
    CurrencyCounter* m_Counter = nullptr;
    GameObject* m_Prefab = nullptr;
    GameObject* m_Anchor = nullptr;
};

TEST_F(CurrencyCounterTest, AChangeRollsAlongTheCurveOverTheDurationAndEndsOnTheBalance)
{
    // Snap puts the counter on the balance of 0 without a roll, so the roll that follows has a
    // known start.
    m_Counter->Snap();
    EXPECT_EQ(Text(), "0");
    Receive(1200);
    // 1.5 seconds: six frames; the curve is flat at both ends and symmetric about the middle.
    const struct
    {
        // Frames add up from step to step: 3 make 0.75 s, half of the time and so 600; 6 make 1.5
        // s and the full 1200; 8 lie past the end, where the value must stay.
        int frames;
        double expected;
    } steps[] = {{3, 600.0}, {3, 1200.0}, {2, 1200.0}};
    double before = 0.0;
    for (const auto& step : steps)
    {
        SCOPED_TRACE(step.frames);
        const double now = After(step.frames);
        EXPECT_NEAR(now, step.expected, 1e-6);
        // The value may rest but not fall back while the balance has grown.
        EXPECT_GE(now, before);
        before = now;
    }
    EXPECT_EQ(Text(), "1200");
    EXPECT_TRUE(m_Counter->get_IsFinished());
}

TEST_F(CurrencyCounterTest, ASecondChangeMidRollStartsFromTheValueShownThen)
{
    m_Counter->Snap();
    Receive(1000);
    const double shown = After(3);
    ASSERT_NEAR(shown, 500.0, 1e-6);
    // The balance is now 2000 while the counter shows 500, so the new roll covers 1500 and not
    // just the 1000 received.
    Receive(1000);
    After(1);
    EXPECT_DOUBLE_EQ(m_Counter->from, shown);
    EXPECT_DOUBLE_EQ(m_Counter->to, 2000.0);
    // One frame into the new roll, about a sixth of its time. The curve gives the share of the
    // 1500 that is added to the 500 shown before.
    const float t = 0.25f / 1.5f;
    EXPECT_NEAR(m_Counter->current, shown + 1500.0 * m_Counter->curve->Evaluate(t), 1e-6);
    // Seven frames since the second change make 1.75 s, past the 1.5 s duration, so the roll has
    // ended.
    EXPECT_NEAR(After(6), 2000.0, 1e-6);
}

TEST_F(CurrencyCounterTest, AZeroDurationJumpsToTheBalance)
{
    m_Counter->Snap();
    // With no duration there is no share of time to work out; one frame has to bring the full
    // balance.
    m_Counter->duration = 0.0f;
    Receive(750);
    EXPECT_DOUBLE_EQ(After(1), 750.0);
    EXPECT_EQ(Text(), "750");
}

TEST_F(CurrencyCounterTest, TheTextTurnsShortFromTheThresholdOnIsCachedAndRespectsTheCap)
{
    // Taken from the formatter itself, so the cases do not depend on how it writes ten thousand.
    // The check after the loop makes sure it differs from the plain 10000, or the cases would
    // prove nothing.
    const std::string shortTenThousand =
        NumberFormat::FormatShort(corvane::String::New(CurrencyCounter::kShortFormat), 10000.0)->ToUtf8();
    // The switch to the short form goes by the rounded value: 9999.4 stays 9999, while 9999.5
    // rounds to 10000 and is already short. A half goes to the even neighbour, so 2.5 shows 2.
    // With the cap of 50, 150 becomes 50+ and 40 is left as it is.
    const struct
    {
        double current;
        bool shortFormat;
        bool capEnabled;
        std::string expected;
    } cases[] = {
        {9999.0, true, false, "9999"},
        {9999.4, true, false, "9999"},
        {9999.5, true, false, shortTenThousand},
        {10000.0, true, false, shortTenThousand},
        {10000.0, false, false, "10000"},
        {2.5, true, false, "2"},
        {150.0, true, true, "50+"},
        {40.0, true, true, "40"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.current);
        // The value is set directly and no frame runs, so no roll can move it before the text is
        // read.
        m_Counter->current = c.current;
        m_Counter->useShortFormat = c.shortFormat;
        m_Counter->capEnabled = c.capEnabled;
        m_Counter->cap = 50.0;
        // Drops the text kept from the case before, so that GetText has to build it from the new
        // settings.
        m_Counter->text = nullptr;
        EXPECT_EQ(Text(), c.expected);
    }
    ASSERT_NE(shortTenThousand, "10000");
    // The comparison is between pointers: an equal text in a new string would fail it.
    corvane::String* first = m_Counter->GetText();
    EXPECT_EQ(m_Counter->GetText(), first) << "no change: the same text";
}

TEST_F(CurrencyCounterTest, NoRunningGameCountsZero)
{
    // SetUp made a game, so it is removed here; asking for the target must then give 0 instead of
    // reaching through null.
    Game::set_Progress(nullptr);
    EXPECT_DOUBLE_EQ(m_Counter->GetTarget(), 0.0);
}

TEST_F(CurrencyCounterTest, TheFirstBalanceOfItsCurrencyIsAnnouncedOnceAtTheAnchor)
{
    // Announcements are children of the anchor, so its child count is their running total. No
    // frame runs between the steps, so an announcement has to appear while the balance is being
    // added.
    AddAnnouncement();
    const struct
    {
        int32_t currency;
        int announcements;
    } steps[] = {
        {kOtherCurrency, 0},   // another currency's first balance is not this counter's
        {kCounterCurrency, 1}, // its own first balance: named
        {kCounterCurrency, 1}, // more of it is nothing new
    };
    for (const auto& step : steps)
    {
        SCOPED_TRACE(step.currency);
        Receive(3, step.currency);
        EXPECT_EQ(m_Anchor->get_transform()->get_childCount(), step.announcements);
    }
    ASSERT_NE(CurrencyAnnouncement::current, nullptr);
    EXPECT_EQ(CurrencyAnnouncement::current->get_transform()->get_parent(), m_Anchor->get_transform());
    EXPECT_EQ(CurrencyAnnouncement::current->definition,
              kestrum::test::InstalledCurrencies::Currency(kCounterCurrency));
}

TEST_F(CurrencyCounterTest, WithoutAnAnnouncementPrefabAFirstBalanceIsOnlyCounted)
{
    // Neither prefab nor anchor is set here. No frame runs either, so 3 is the balance aimed at,
    // not a value the counter has rolled to.
    Receive(3);
    EXPECT_EQ(CurrencyAnnouncement::current, nullptr);
    EXPECT_EQ(m_Host->get_transform()->get_childCount(), 0);
    EXPECT_DOUBLE_EQ(m_Counter->GetTarget(), 3.0);
}

TEST_F(CurrencyCounterTest, ADisabledCounterAnnouncesNothing)
{
    // Prefab and anchor are in place, so the disabled host is the one thing that can hold the
    // announcement back.
    AddAnnouncement();
    m_Host->SetActive(false);
    Receive(3);
    EXPECT_EQ(m_Anchor->get_transform()->get_childCount(), 0);
}
}
