/*
 * Plays whole absences against the welcome-back screen: the clock is moved, the progress is told
 * of the return, the screen opens on the resulting offer and its methods are then called directly.
 * Each test starts the ads first, sets the stats it needs, and only then calls ComeBackAfter,
 * because that call makes the offer the screen reads when it opens. Outcomes are read from the
 * screen's fields and labels, from the wallet, and from the notes that a static handler takes of
 * ScreenEvents::EarningsCollected. Much of the state involved is static (loader, ad manager,
 * delegates, hero catalog), so SetUp and TearDown both put it back by hand.
 */
#include "Game/Base/GameAssembly.h"
#include "Game/Base/SaveData/KeyValueStore.h"
#include "Game/Base/SaveData/StoreRegistry.h"
#include "Game/Model/Ads/AdPlacement.h"
#include "Game/Model/Creatures/Common/InputFocus.h"
#include "Game/Model/Creatures/Common/SessionClock.h"
#include "Game/Model/Creatures/Heroes/HeroCatalog.h"
#include "Game/Model/Creatures/Heroes/HeroDefinition.h"
#include "Game/Model/Creatures/Heroes/HeroRoster.h"
#include "Game/Model/Creatures/Heroes/HeroState.h"
#include "Game/Model/Creatures/Progress/PlayerProgress.h"
#include "Game/Model/Creatures/Progress/Progression.h"
#include "Game/Model/Creatures/Wallet/Wallet.h"
#include "Game/Model/Presentation/GameAudioRecording.h"
#include "Game/Model/Presentation/Localization.h"
#include "Game/Model/Presentation/SoundDefinition.h"
#include "Game/Model/Scenes/Progress/KeyedValuesModel.h"
#include "Game/Model/Scenes/Progress/OfflineEarnings.h"
#include "Game/Model/Screens/ScreenEvents.h"
#include "Game/Model/Screens/ScreenLoader.h"
#include "Game/Model/Screens/TimeFormat.h"
#include "Game/Model/Stats/DailyAdAllowance.h"
#include "Game/Model/Stats/PlayerStats.h"
#include "Game/Model/Stats/StatEntry.h"
#include "Game/Model/TapLoop/Currency.h"
#include "Game/Model/TapLoop/TuningTable.h"
#include "Game/Views/Ads/AdManager.h"
#include "Game/Views/Presentation/GameAudio.h"
#include "Game/Views/Scenes/Views/AttachToAnchor.h"
#include "Game/Views/Scenes/WorldMap/MapScreenBehaviours.h"
#include "Game/Views/Screens/WelcomeBackScreen.h"
#include "Game/Views/TapLoop/CoinTypeLook.h"
#include "Game/Views/TapLoop/SoundTrigger.h"
#include "Platform/Corvane/Array.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/Clock.h"
#include "Platform/Corvane/System/DateTime.h"
#include "ScriptAPI/Math/AnimationCurve.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Objects/ScriptableObject.h"
#include "ScriptAPI/Particles/ParticleSystem.h"
#include "Tests/Game/Model/Ads/AdTestRig.h"
#include "Tests/Support/CoinTestSupport.h"
#include "Tests/Support/FakePlayerLoop.h"
#include "Tests/Support/GameAudioTestSupport.h"
#include "Tests/Support/ProgressionTestSupport.h"
#include "UISystem/Controls/Button.h"
#include "UISystem/Controls/Slider.h"
#include "UISystem/Images/Image.h"
#include "UISystem/Text/Text.h"

#include "Runtime/Particles/ParticleSystem.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace welcome_back_tests
{
// Notes what the screen reports collected.
class CollectedNotes : public corvane::Object
{
    // The class exists so that a delegate can be bound to OnCollected through the class system.
    // The handler is static and needs no instance, which is why its notes are static too.
    CORVANE_CLASS(CollectedNotes, corvane::Object)
    static void OnCollected(CollectedEarnings* earnings) { s_Doubled.push_back(earnings->doubled); }
    // One entry per report, in order, so the length shows how often the screen reported and the
    // value whether the offer was doubled. It outlives a test, so SetUp clears it.
    static inline std::vector<bool> s_Doubled;
};
}

// SetUp finds the handler with FindMethod("OnCollected", 1) and dereferences the result, so the
// method has to be listed here and keep its single parameter.
CORVANE_DEFINE_CLASS(welcome_back_tests::CollectedNotes, GameAssembly, "Tests", "WelcomeBackCollectedNotes",
                     corvane::kClassPublic, CORVANE_METHOD(OnCollected))

namespace welcome_back_tests
{
using KestrumEngine::GameObject;
using Script = services::AdMediationStandIn::Script;
using Timing = services::AdMediationStandIn::RewardTiming;

// A fixed moment of departure. Returns are counted from it, so the length of an absence does not
// depend on when the tests run.
const System::DateTime kAwayFrom = System::DateTime::Create(2026, 12, 19, 12, 0, 0);

corvane::String* Name(const char* text)
{
    return corvane::String::New(text);
}

// Expected captions are looked up at run time, so the case tables name keys and hold no wording of
// their own.
std::string Localized(const char* key)
{
    return Localization::Get(Name(key))->ToUtf8();
}

// One hero earning 10 damage a second, so that an absence of s seconds earns ceil(s) coins up to
// the cap (stat 44, the design row adds nothing); the welcome-back screen opened through the loader
// with every part its scene gives it, and the ad manager over the scripted ad-mediation stand-in.
class WelcomeBackScreenTest : public kestrum::test::AdManagerTest
{
protected:
    // The order matters: static delegates are emptied before the new progress is created, the game
    // data is installed before the progress that runs on it, and the stats are set last because
    // they live in that progress.
    void SetUp() override
    {
        AdManagerTest::SetUp();
        // These delegates are static, so handlers left by an earlier test would otherwise still be
        // called in this one.
        PlayerProgress::FocusChanged = nullptr;
        SessionClock::GoingAway = nullptr;
        OfflineEarnings::Ready = nullptr;
        OfflineEarnings::Collected = nullptr;
        WelcomeBackScreen::adCallback = nullptr;
        // The target is null because OnCollected is static. Assigning the delegate, not combining
        // it, leaves this handler as the only one.
        ScreenEvents::EarningsCollected = static_cast<EarningsCollectedHandler*>(
            System::MulticastDelegate::New(corvane::ClassOf<EarningsCollectedHandler>(), nullptr,
                                           *corvane::ClassOf<CollectedNotes>().FindMethod("OnCollected", 1)));
        CollectedNotes::s_Doubled.clear();
        InputFocus::set_Locked(false);
        ResetScreens();

        m_ClockStore = KeyValueStore::New(kestrum::test::NotingDictionaryBackend::New(4));
        StoreRegistry::Register(StoreRegistry::GameStoreName(), m_ClockStore);
        m_Installed = std::make_unique<kestrum::test::InstalledGameData>(12, 1);
        // With one hero at level 1 the tiers stay out of reach, so the income stays at the plain
        // rate the expected amounts are built on.
        m_Installed->SetHeroTiers({10, 25, 50}, {4.0, 10.0}, 3.0);
        (*m_Installed->values->rows)[Progression::kElapsedTimeCapRow]->value = 0.0;
        (*m_Installed->values->rows)[OfflineEarnings::kMinimumAwayRow]->value = 60.0;
        (*m_Installed->values->rows)[WelcomeBackScreen::kAwayCapRow]->value = 0.0;
        // The two rows set to zero just above leave the away cap to the stat alone, and the 60 in
        // the minimum-away row is below the shortest absence used here, 100 seconds.
        m_CoinTypes = std::make_unique<kestrum::test::InstalledCoinTypes>(std::initializer_list<int>{0, 3, 6});
        m_Installed->SetHeroRow(0, 100.0, 1.25f, 10.0, 2.0, {});
        m_Catalog = KestrumEngine::ScriptableObject::CreateInstance<HeroCatalog>();
        m_Catalog->definitions = corvane::Array<HeroDefinition*>::New(1);
        (*m_Catalog->definitions)[0] = kestrum::test::NewHeroDefinition("Aldric");
        HeroCatalog::instance = m_Catalog;
        // The index is dropped together with the change of catalog, so no index made from another
        // catalog can answer for this one.
        HeroCatalog::definitionIndex = nullptr;
        m_Progress = PlayerProgress::New(m_WalletStore, m_ProgressStore, m_ExtraStore, m_LocalStore, false);
        kestrum::test::InstalledGameData::Run(m_Progress);
        // The stats are recomputed after the hero is added, so the income is in place before any
        // absence is measured.
        m_Progress->get_Heroes()->AddHero((*m_Catalog->definitions)[0], 1)->RecomputeStats();
        m_Earnings = m_Progress->get_OfflineState();
        // One coin a second: 100 seconds away make an offer of 100. The cap test raises this to 2.
        SetStat(HeroRoster::kSecondCoinStat, 1.0f);
        // The cap is in seconds, so by default an hour away fills it. Tests that need another cap
        // set the stat again before ComeBackAfter.
        SetStat(WelcomeBackScreen::kAwayCapStat, 3600.0f);
    }
    // Takes things down from the outside in: the screen first, then the ad manager, then the
    // static references, and the installed data only after the running progress has been detached
    // from it.
    void TearDown() override
    {
        // Two checks, because a pointer can be set while the engine object behind it is already
        // destroyed; op_Implicit tells the two apart.
        if (m_Screen != nullptr && KestrumEngine::Object::op_Implicit(m_Screen))
            KestrumEngine::Object::DestroyImmediate(m_Screen->get_gameObject());
        ResetScreens();
        if (AdManager::get_Instance() != nullptr)
            KestrumEngine::Object::DestroyImmediate(AdManager::get_Instance()->get_gameObject());
        AdManager::Reset();
        kestrum::test::ForgetGameAudio();
        InputFocus::set_Locked(false);
        WelcomeBackScreen::adCallback = nullptr;
        ScreenEvents::EarningsCollected = nullptr;
        PlayerProgress::FocusChanged = nullptr;
        SessionClock::GoingAway = nullptr;
        OfflineEarnings::Ready = nullptr;
        HeroCatalog::instance = nullptr;
        HeroCatalog::definitionIndex = nullptr;
        // Detached before m_Installed is released, so no running progress is left over data that
        // has gone.
        kestrum::test::InstalledGameData::Run(nullptr);
        m_CoinTypes.reset();
        m_Installed.reset();
        AdManagerTest::TearDown();
    }
    void SetStat(int32_t id, float value) { m_Progress->get_Stats()->SetEntry(StatEntry::New(id, value, 1.0f, false)); }
    // The game went away and comes back `seconds` later; the clock then stays there.
    void ComeBackAfter(double seconds)
    {
        // Each save stamps the clock as it stands, so the clock is set before each: departure at
        // 12:00:00, return at 12:00:00 plus the given seconds. LoadTimes comes after both, and the
        // progress hears of the focus last. For 100 seconds the return is stamped 12:01:40.
        corvane::SetClockForTests(kAwayFrom.get_Ticks());
        ASSERT_TRUE(SessionClock::SaveBackgroundTime());
        corvane::SetClockForTests(kAwayFrom.AddSeconds(seconds).get_Ticks());
        ASSERT_TRUE(SessionClock::SaveSessionStart());
        ASSERT_TRUE(SessionClock::LoadTimes());
        m_Progress->NotifyFocus(true, seconds);
        // Holds only for absences long enough to earn something, so callers pass more than the 60
        // seconds of the minimum-away row.
        ASSERT_TRUE(m_Earnings->get_Available());
    }
    // A manager of its own, its client playing the script, ready once the fill is reported.
    void StartAds(const Script& script)
    {
        // Tests that loop over scripts call this once per case, so the manager of the previous
        // case has to go before a new one starts.
        if (AdManager::get_Instance() != nullptr)
            KestrumEngine::Object::DestroyImmediate(AdManager::get_Instance()->get_gameObject());
        AdManager::Reset();
        Client().Reset();
        // The script is set after the client's reset and before the manager starts, so the manager
        // meets the new script from its first request.
        Client().SetScript(script);
        AdManager* manager =
            StartManager("app-key", {AdPlacementConfig::New(Name(WelcomeBackScreen::kAdPlacement), 10, 60, 1, 10)});
        RunUntilReady(manager);
    }
    // The plain good case, in which a video is filled and watched to its end. Cases that fail
    // change one field of it.
    static Script Filled()
    {
        Script script;
        script.fill = true;
        return script;
    }
    GameObject* Part(const char* name) { return GameObject::New(Name(name)); }
    void Frame() { m_Loop->RunFrame(); }
    // Empties the loader's static tables and its subscribed flag together, so that the next screen
    // registers with a loader that knows no others.
    static void ResetScreens()
    {
        ScreenLoader::entries = nullptr;
        ScreenLoader::pendingRequests = nullptr;
        ScreenLoader::openScreens = nullptr;
        ScreenLoader::subscribed = false;
    }
    ::Text* TextPart(const char* name)
    {
        auto* text = Part(name)->AddComponent<::Text>();
        text->set_text(Name(""));
        return text;
    }
    ::Button* ButtonPart(const char* name) { return Part(name)->AddComponent<::Button>(); }
    // The screen as its scene holds it, shown for the offer and started by one frame (it registers
    // itself under its scene's name then).
    WelcomeBackScreen* Open()
    {
        // A test may open a screen per case. The old one is destroyed first, so two screens never
        // answer for the same scene name.
        if (m_Screen != nullptr && KestrumEngine::Object::op_Implicit(m_Screen))
            KestrumEngine::Object::DestroyImmediate(m_Screen->get_gameObject());
        GameObject* host = Part(WelcomeBackScreen::kSceneName);
        // The host stays inactive until the parts are assigned and Setup has run, so activation
        // and the first frame meet a complete screen.
        host->SetActive(false);
        auto* screen = host->AddComponent<WelcomeBackScreen>();
        screen->durationLabel = TextPart("Duration");
        screen->amountLabel = TextPart("Amount");
        screen->timeBonusLabel = TextPart("Time Bonus");
        screen->purchaseBonusLabel = TextPart("Purchase Bonus");
        screen->collectButton = ButtonPart("Collect");
        screen->doubleButton = ButtonPart("Double");
        screen->adButton = ButtonPart("Ad");
        screen->notDoubledGroup = Part("Not Doubled");
        screen->doubledGroup = Part("Doubled");
        screen->adButtonCaption = TextPart("Ad Caption");
        screen->adAllowanceLabel = TextPart("Ads Left");
        screen->fillBar = Part("Bar")->AddComponent<::Slider>();
        screen->capLabel = TextPart("Cap");
        screen->capNotice = Part("Cap Notice");
        screen->Setup();
        host->SetActive(true);
        // The frame has to run before a caller looks at the screen, because its start and its
        // registration with the loader happen in it.
        Frame();
        m_Screen = screen;
        return screen;
    }
    void UsedToday(int32_t uses)
    {
        DailyAdAllowance* allowance = m_Progress->get_DailyAdAllowance();
        allowance->uses = uses;
        // A count above zero needs a use dated now, or it would not count as today's. Zero uses go
        // with the minimum date, as if no video had ever been watched. Call this after the clock
        // has been moved when the count is above zero.
        allowance->lastUse = uses > 0 ? System::DateTime::get_UtcNow() : System::DateTime::get_MinValue();
    }
    double Coins() { return m_Progress->get_Wallet()->get_Coins()->get_Amount(); }
    static float Bar(WelcomeBackScreen* screen) { return screen->fillBar->get_value(); }

    KeyValueStore* m_ClockStore = nullptr;
    // The two unique pointers hold installed test data and are released by TearDown in reverse
    // order of their making. The raw pointers below refer to objects of the class system and are
    // not deleted here.
    std::unique_ptr<kestrum::test::InstalledGameData> m_Installed;
    std::unique_ptr<kestrum::test::InstalledCoinTypes> m_CoinTypes;
    HeroCatalog* m_Catalog = nullptr;
    PlayerProgress* m_Progress = nullptr;
    OfflineEarnings* m_Earnings = nullptr;
    // The screen opened last, kept so that the next opening or TearDown can destroy it.
    WelcomeBackScreen* m_Screen = nullptr;
};

// Runs four video scripts over the same offer of 100 coins. Only the first may turn it into 200
// and use up one of the day's videos; the other three must leave offer, allowance and groups as
// they were and still give input back.
TEST_F(WelcomeBackScreenTest, OnlyAVideoWatchedToTheEndDoublesTheOfferOnceAndEveryAnswerReleasesTheLock)
{
    const struct
    {
        const char* label;
        std::function<void(Script&)> change;
        bool doubled;
    } cases[] = {
        {"watched to the end", [](Script&) {}, true},
        {"closed before the reward", [](Script& s) { s.reward = Timing::kNever; }, false},
        {"the show fails", [](Script& s) { s.showFails = true; }, false},
        {"the video never opens", [](Script& s) { s.openSeconds.reset(); }, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.label);
        Script script = Filled();
        c.change(script);
        StartAds(script);
        // The first case uses up one video, so the count returns to zero before each case; the
        // expected one or zero uses then belong to this case alone.
        UsedToday(0);
        ComeBackAfter(100.0);
        const double offer = m_Earnings->get_Amount();
        ASSERT_EQ(offer, 100.0);
        WelcomeBackScreen* screen = Open();
        EXPECT_TRUE(screen->adButton->get_interactable());
        EXPECT_EQ(screen->adButtonCaption->get_text()->ToUtf8(), Localized(WelcomeBackScreen::kAdWatchKey));
        EXPECT_TRUE(screen->notDoubledGroup->get_activeSelf());
        EXPECT_FALSE(screen->doubledGroup->get_activeSelf());

        screen->WatchAd();
        // The lock is checked with no frame in between: WatchAd has to take it itself, before the
        // video has had a chance to open.
        EXPECT_TRUE(InputFocus::get_Locked()) << "input waits for the video";
        // The wait ends at the first frame without the lock. The limit of 200 frames turns a lock
        // that is never released into a failure, which matters most for the video that never
        // opens.
        ASSERT_TRUE(RunFramesUntil([] { return !InputFocus::get_Locked(); }, 200));
        // Time for the count-up to the doubled amount to end, since shownAmount is compared
        // exactly below.
        RunSeconds(2.0);
        EXPECT_EQ(m_Earnings->get_Doubled(), c.doubled);
        EXPECT_EQ(m_Progress->get_DailyAdAllowance()->get_UsesToday(), c.doubled ? 1 : 0);
        EXPECT_EQ(screen->doubledGroup->get_activeSelf(), c.doubled);
        EXPECT_EQ(screen->notDoubledGroup->get_activeSelf(), !c.doubled);
        // An offer that is not doubled may be tried again, but only if another video is ready, so
        // the expected value asks the manager and does not assume it.
        EXPECT_EQ(screen->adButton->get_interactable(),
                  !c.doubled && AdManager::IsAdAvailable(Name(WelcomeBackScreen::kAdPlacement)));
        EXPECT_FALSE(AdManager::IsRewardPending(Name(WelcomeBackScreen::kAdPlacement))) << "the reward is claimed";
        // The doubling count-up has ended on the exact doubled amount.
        EXPECT_EQ(screen->shownAmount, c.doubled ? 2.0 * offer : offer);
        EXPECT_EQ(screen->amountLabel->get_text()->ToUtf8(),
                  screen->coinType->Format(true, screen->shownAmount)->ToUtf8());

        // A second watch on a doubled offer shows nothing and doubles nothing more.
        screen->WatchAd();
        // The lock shows whether a video was started: on a doubled offer WatchAd has to return
        // without taking it, otherwise it starts another try.
        EXPECT_EQ(InputFocus::get_Locked(), !c.doubled);
        RunFramesUntil([] { return !InputFocus::get_Locked(); }, 200);
        RunSeconds(2.0);
        // Read again and not taken from the case, because the sums below must match whatever the
        // second try left behind.
        const bool doubledNow = m_Earnings->get_Doubled();

        // Taken just before collecting, so that the coins credited by earlier cases drop out of
        // the difference.
        const double before = Coins();
        CollectedNotes::s_Doubled.clear();
        // Both presses come within the same frame. The second must find the close already begun,
        // or the offer would be credited and reported twice.
        screen->Collect();
        screen->Collect();
        screen->WatchAd();
        EXPECT_FALSE(InputFocus::get_Locked()) << "no video once the close has begun";
        RunSeconds(1.0);
        // The time bonus is a share on top: 100 coins with a share of 0.5 would give 150, and the
        // doubled offer 300. No purchases are set in this test, so their bonus is left out of the
        // sum.
        const double withBonus = (doubledNow ? 2.0 * offer : offer) * (1.0 + screen->timeBonus);
        EXPECT_EQ(Coins() - before, withBonus) << "credited once";
        // Comparing with a list of one checks the number of reports and the value at once.
        EXPECT_EQ(CollectedNotes::s_Doubled, std::vector<bool>{doubledNow}) << "reported once, doubled or not";
        EXPECT_FALSE(m_Earnings->get_Available());
    }
}

// One screen goes through all the states, with UpdateButtons called after each change. The last
// row repeats the first, so the button has to come back from the limit and not only reach it.
TEST_F(WelcomeBackScreenTest, TheAdButtonFollowsTheDailyAllowanceAndTheVideosReadiness)
{
    StartAds(Filled());
    ComeBackAfter(100.0);
    WelcomeBackScreen* screen = Open();
    // The count of videos left appears at 5 and 8 uses but not at 0 or 2. At 2 uses the missing
    // video alone disables the button; at 8 the video is ready and the allowance alone does.
    const struct
    {
        int32_t usesToday;
        bool videoReady;
        bool interactable;
        const char* caption;
        bool countShown;
        const char* countKey;
    } cases[] = {
        {0, true, true, WelcomeBackScreen::kAdWatchKey, false, WelcomeBackScreen::kAdLeftKey},
        {5, true, true, WelcomeBackScreen::kAdWatchKey, true, WelcomeBackScreen::kAdLeftKey},
        {2, false, false, WelcomeBackScreen::kAdUnavailableKey, false, WelcomeBackScreen::kAdLeftKey},
        {8, true, false, WelcomeBackScreen::kAdLimitKey, true, WelcomeBackScreen::kAdNoneLeftKey},
        {0, true, true, WelcomeBackScreen::kAdWatchKey, false, WelcomeBackScreen::kAdLeftKey},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.usesToday) + " used, ready " + std::to_string(c.videoReady));
        UsedToday(c.usesToday);
        // Tells the manager of the readiness directly, so a row does not depend on a video being
        // loaded or shown.
        AdManager::OnRewardedAvailability(c.videoReady);
        screen->UpdateButtons();
        EXPECT_EQ(screen->adButton->get_interactable(), c.interactable);
        EXPECT_EQ(screen->adButtonCaption->get_text()->ToUtf8(), Localized(c.caption));
        EXPECT_EQ(screen->adAllowanceLabel->get_gameObject()->get_activeSelf(), c.countShown);
        // The text is checked in rows where the label is hidden as well, so it has to be kept up
        // to date even when nobody sees it.
        EXPECT_EQ(screen->adAllowanceLabel->get_text()->ToUtf8(), Localized(c.countKey));
    }
    // With the limit reached a press shows no video and doubles nothing.
    UsedToday(DailyAdAllowance::kDailyLimit);
    // The last row left a video ready, so it is the allowance alone that has to refuse here.
    screen->WatchAd();
    EXPECT_FALSE(InputFocus::get_Locked());
    // Long enough for a video started by mistake to finish and double the offer, which the next
    // check would then catch.
    RunSeconds(10.0);
    EXPECT_FALSE(m_Earnings->get_Doubled());
}

// The bar ends at the time away divided by the cap: 1800 / 3600 is 0.5 and 3600 / 3600 is 1. The
// middle case gives 100 / 10000, or 0.01, yet expects 0.1, the least the bar shows for a short
// absence.
TEST_F(WelcomeBackScreenTest, TheCountUpsFillTheBarToTheAwayShareAndEndOnTheExactAmount)
{
    StartAds(Filled());
    const struct
    {
        double awaySeconds;
        float capStat;
        float barAtEnd;
    } cases[] = {
        {1800.0, 3600.0f, 0.5f},
        {100.0, 10000.0f, 0.1f},
        {3600.0, 3600.0f, 1.0f},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.awaySeconds);
        // The cap is set before the return, as the offer and the bar's share are worked out from
        // the stat in force then.
        SetStat(WelcomeBackScreen::kAwayCapStat, c.capStat);
        ComeBackAfter(c.awaySeconds);
        WelcomeBackScreen* screen = Open();
        // A curve that never quite reaches its end: the last step still shows the exact amount.
        screen->countUpCurve = KestrumEngine::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 0.97f);
        // Both values are checked at zero right after the call, so the count-up has to reset the
        // bar and the amount itself and not wait for its first frame.
        screen->CountUpWithinCap(1.0f);
        EXPECT_EQ(Bar(screen), 0.0f);
        EXPECT_EQ(screen->shownAmount, 0.0);
        RunSeconds(0.5);
        EXPECT_GT(screen->shownAmount, 0.0);
        EXPECT_LT(screen->shownAmount, screen->baseAmount);
        // The count-up lasts one second and 1.5 have now passed. With the curve alone the 1800
        // coins would stop at 97 percent, 1746; the exact comparison needs a last step that
        // ignores the curve.
        RunSeconds(1.0);
        EXPECT_FLOAT_EQ(Bar(screen), c.barAtEnd);
        EXPECT_EQ(screen->shownAmount, screen->baseAmount);
        EXPECT_EQ(screen->amountLabel->get_text()->ToUtf8(),
                  screen->coinType->Format(true, screen->baseAmount)->ToUtf8());
        // Collected and gone away again: the next absence starts from nothing.
        double collected = 0.0;
        // The offer has to be taken before the next case, or its amount could mix with that of the
        // following absence.
        ASSERT_TRUE(m_Earnings->Collect(collected));
        SessionClock::GoingAway->Invoke(false);
    }
}

// Covers an absence of two caps. The first count runs to the base amount of 3600 while the bar
// fills, and the bonus count then goes on from there to the full 7200.
TEST_F(WelcomeBackScreenTest, TwiceTheCapFillsTheBarInTheFirstHalfAndTheBonusCountReachesTheAmount)
{
    StartAds(Filled());
    SetStat(WelcomeBackScreen::kAwayCapStat, 3600.0f);
    SetStat(HeroRoster::kSecondCoinStat, 2.0f);
    ComeBackAfter(7200.0);
    WelcomeBackScreen* screen = Open();
    ASSERT_EQ(screen->amount, 7200.0) << "3600 s at 2 coins a second";
    ASSERT_EQ(screen->baseAmount, 3600.0);
    EXPECT_TRUE(screen->capLabel->get_gameObject()->get_activeSelf());
    EXPECT_TRUE(screen->capNotice->get_activeSelf()) << "capped and no bonus";

    // The coin counter's effect colour reaches its particles once the bar is full.
    auto* counter = Part("Coin Counter")->AddComponent<CoinEffectCounter>();
    auto* particles = counter->get_gameObject()->AddComponent<KestrumEngine::ParticleSystem>();
    counter->particleSystems = corvane::Array<KestrumEngine::ParticleSystem*>::New(1);
    (*counter->particleSystems)[0] = particles;
    counter->effectColor = KestrumEngine::Color(1.0f, 0.5f, 0.0f, 1.0f);
    screen->coinCounter = counter;
    // A reference into the native system's colour module, not a copy, so the checks below see a
    // change as soon as the counter makes it.
    const MinMaxGradient& lifetime =
        static_cast<::ParticleSystem*>(particles->GetNativePointer())->GetColorModule().gradient;
    // The same colour as effectColor in bytes: 0.5 times 255 is 127.5, which rounds to 128.
    const ColorRGBA32 effect(255, 128, 0, 255);

    // Two seconds at four frames a second: full at the fourth frame, not before.
    screen->capNotice->SetActive(false);
    // The notice was showing since the screen opened. It has been hidden by hand, so that its
    // return can only come from this count-up.
    screen->CountUpOverCap(2.0f);
    for (int frame = 1; frame <= 3; ++frame)
    {
        Frame();
        // The bar fills in half of the two seconds, so a quarter-second frame adds a quarter:
        // 0.25, 0.5 and 0.75 after the three frames.
        EXPECT_FLOAT_EQ(Bar(screen), 0.25f * static_cast<float>(frame) / 0.5f / 2.0f) << frame;
        EXPECT_LT(screen->shownAmount, screen->baseAmount);
        EXPECT_FALSE(screen->capNotice->get_activeSelf());
        EXPECT_NE(lifetime.maxColor, effect);
    }
    // The fourth frame reaches one second, the half. Bar, amount, notice and particle colour all
    // have to change in this same frame.
    Frame();
    EXPECT_EQ(Bar(screen), 1.0f);
    EXPECT_EQ(screen->shownAmount, screen->baseAmount);
    EXPECT_TRUE(screen->capNotice->get_activeSelf());
    EXPECT_EQ(lifetime.maxColor, effect);
    // The second half leaves the full bar alone, and by its end the duration label stands at zero.
    RunSeconds(2.0);
    EXPECT_EQ(Bar(screen), 1.0f);
    EXPECT_EQ(screen->durationLabel->get_text()->ToUtf8(),
              TimeFormat::FormatDuration(System::TimeSpan::get_Zero(), TimeFormat::kSecondsUnit,
                                         WelcomeBackScreen::kDurationUnits, false)
                  ->ToUtf8());

    screen->CountUpBonus(1.0f);
    // Starts where the first count ended and not at zero, so the player never sees the amount
    // drop.
    EXPECT_EQ(screen->shownAmount, 3600.0);
    RunSeconds(1.5);
    EXPECT_EQ(screen->shownAmount, 7200.0);
}

// The bonuses add their shares of what was collected: 0.5 for the time stat, a tenth a purchase
// (at most 50 counted) for what the player bought.
TEST_F(WelcomeBackScreenTest, CollectingAddsTheTimeAndPurchaseBonusesWithACoinBurstAndTheCollectSound)
{
    StartAds(Filled());
    // The stat is a factor and the bonus its part above 1, so 1.5 gives a share of 0.5.
    SetStat(OfflineEarnings::kTimeBonusStat, 1.5f);
    const struct
    {
        int32_t purchases;
        bool purchaseBonusShown;
        double credited;
    } cases[] = {
        {0, false, 1500.0},
        {2, true, 1700.0},
        {80, true, 6500.0},
    };
    // The shares are added, not multiplied. For 1000 coins and two purchases that is 1000 * (1 +
    // 0.5 + 0.2) = 1700. Eighty purchases count as 50, a share of 5, which gives 1000 * (1 + 0.5 +
    // 5) = 6500.
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.purchases) + " purchases");
        m_Progress->get_KeyedValues()->Set(static_cast<KeyedValueKey>(0), c.purchases);
        ComeBackAfter(1000.0);
        ASSERT_EQ(m_Earnings->get_Amount(), 1000.0);

        // The burst prefab carries the coin look and the anchored effect; the sound list one clip.
        GameObject* prefab = Part("Coin Burst");
        prefab->AddComponent<CoinTypeLook>();
        // No anchor is set up in this test, so hiding without one is switched off; the burst is
        // expected to be shown all the same.
        prefab->AddComponent<AttachToAnchor>()->hideWithoutAnchor = false;
        auto* sound = KestrumEngine::ScriptableObject::CreateInstance<SoundDefinition>();
        sound->clip = Part("Collect Clip");
        GameObject* soundHost = Part("Collect Sounds");
        auto* sounds = soundHost->AddComponent<SoundTrigger>();
        sounds->Sounds = corvane::Array<SoundDefinition*>::New(1);
        (*sounds->Sounds)[0] = sound;

        // Built by hand because this screen needs the icon, the burst and the sounds. It gets no
        // bar, ad button or groups, so collecting also has to work without those parts.
        GameObject* host = Part(WelcomeBackScreen::kSceneName);
        host->SetActive(false);
        auto* screen = host->AddComponent<WelcomeBackScreen>();
        screen->amountLabel = TextPart("Amount");
        screen->timeBonusLabel = TextPart("Time Bonus");
        screen->purchaseBonusLabel = TextPart("Purchase Bonus");
        screen->coinIcon = Part("Coin Icon")->AddComponent<KestrumEngine::UI::Image>();
        screen->collectButton = ButtonPart("Collect");
        screen->coinBurstPrefab = prefab;
        screen->collectSounds = sounds;
        screen->Setup();
        host->SetActive(true);
        Frame();
        // The screen of the previous case goes only after the new one has started, and m_Screen is
        // then moved on for the next case and for TearDown.
        if (m_Screen != nullptr && KestrumEngine::Object::op_Implicit(m_Screen))
            KestrumEngine::Object::DestroyImmediate(m_Screen->get_gameObject());
        m_Screen = screen;

        EXPECT_DOUBLE_EQ(screen->timeBonus, 0.5);
        EXPECT_TRUE(screen->timeBonusLabel->get_gameObject()->get_activeSelf());
        EXPECT_EQ(screen->hasPurchaseBonus, c.purchaseBonusShown);
        EXPECT_EQ(screen->purchaseBonusLabel->get_gameObject()->get_activeSelf(), c.purchaseBonusShown);
        // Without purchases the label has to be empty as well as hidden. With two it shows the
        // bonus alone, 200 coins, and not the sum.
        EXPECT_EQ(screen->purchaseBonusLabel->get_text()->ToUtf8(),
                  c.purchaseBonusShown ? screen->coinType->Format(true, 1000.0 * screen->purchaseBonus)->ToUtf8() : "");
        EXPECT_EQ(screen->coinIcon->get_sprite(), screen->coinType->icon);

        const double before = Coins();
        screen->Collect();
        Frame();
        EXPECT_DOUBLE_EQ(Coins() - before, c.credited);
        // The recording is asked for only once the audio has been initialized; otherwise the count
        // is zero and the check below fails in the ordinary way.
        const int32_t plays = GameAudio::get_IsInitialized() ? GameAudio::get_Recording()->CountPlays(sound) : 0;
        EXPECT_EQ(plays, 1) << "the first sound of the list, once";
        // Instantiated objects carry "(Clone)" after the prefab's name, so this finds the copy and
        // not the prefab, which is itself an object in the scene.
        auto* burst = GameObject::Find(Name("Coin Burst(Clone)"));
        ASSERT_TRUE(KestrumEngine::Object::op_Implicit(burst)) << "a burst of the prefab";
        EXPECT_TRUE(burst->GetComponent<AttachToAnchor>()->shown) << "placed and emitted";
        EXPECT_EQ(burst->GetComponent<AttachToAnchor>()->shownCount, 0) << "no emit count";
        // Removed at once, because the next case looks for a burst by the same name and must not
        // find this one.
        KestrumEngine::Object::DestroyImmediate(burst);
        RunSeconds(1.0);
        SessionClock::GoingAway->Invoke(false);
    }
}
}
