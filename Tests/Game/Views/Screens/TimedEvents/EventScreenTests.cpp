/*
 * Tests the timed event banner, the event screen and the link screen against a table of two events
 * and a clock moved by hand. The fixture installs texts, table, progress and time where the game
 * reads them, and takes them out again afterwards. A screen is opened first and created second, so
 * that its first frame takes up the waiting arguments; its close callback notes a tag and the
 * result in TaggedArgs::s_Heard. The link is followed in two halves: the event screen leaves link
 * arguments waiting, and a separate test has the link screen run a target as a route.
 */
#include "Game/Base/GameAssembly.h"
#include "Game/Model/Backend/ServerClock.h"
#include "Game/Model/Creatures/Progress/Game.h"
#include "Game/Model/Creatures/Progress/PlayerProgress.h"
#include "Game/Model/Creatures/Routes/RouteRegistry.h"
#include "Game/Model/GameData/GameData.h"
#include "Game/Model/Presentation/Localization.h"
#include "Game/Model/Scenes/Progress/TimedEventModel.h"
#include "Game/Model/Scenes/Progress/TimedEventTable.h"
#include "Game/Model/Screens/ScreenEntry.h"
#include "Game/Model/Screens/ScreenLoader.h"
#include "Game/Views/Screens/LinkScreen.h"
#include "Game/Views/Screens/TimedEvents/EventBanner.h"
#include "Game/Views/Screens/TimedEvents/EventScreen.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/Clock.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Objects/Transform.h"
#include "ScriptAPI/UI/CanvasRenderer.h"
#include "ScriptAPI/UI/RectTransform.h"
#include "Tests/Support/LocalizationTestSupport.h"
#include "Tests/Support/ProgressionTestSupport.h"
#include "Tests/Support/ScreenTestSupport.h"
#include "UISystem/Images/Image.h"
#include "UISystem/Text/Text.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace event_screen_tests
{
using kestrum::test::TaggedArgs;
using KestrumEngine::GameObject;
using ::testing::ElementsAre;

corvane::String* EventStr(const char* text)
{
    return corvane::String::New(text);
}

// A text that was never set reads as "(none)", which keeps it apart from one that was set to
// nothing.
std::string EventShown(::Text* text)
{
    return text->get_text() != nullptr ? text->get_text()->ToUtf8() : "(none)";
}

// Ticks are 100 nanoseconds long, so a second has 10,000,000 of them and a day 86,400 times as
// many, 864,000,000,000.
constexpr int64_t kScreenDay = 864000000000;
constexpr int64_t kScreenSecond = 10000000;

// Two events: the first ran on day 0 to 1, the second runs from day 1 to 3 and has a link.
class EventScreenTest : public kestrum::test::ScreenFixture
{
protected:
    void SetUp() override
    {
        ScreenFixture::SetUp();
        // The texts are shared beyond this fixture, so earlier ones are dropped before the new
        // ones go in, and TearDown drops these too.
        kestrum::test::ForgetLocalization();
        auto* texts = Localization::Texts::New();
        texts->Add(EventStr("event.banner.1"), EventStr("FROST!"));
        texts->Add(EventStr("event.name.1"), EventStr("Frost Nights"));
        // The countdown takes the place of {0}: with twelve hours left the screen shows "Ends in
        // 12:00:00".
        texts->Add(EventStr("event.description.1"), EventStr("Ends in {0}"));
        texts->Add(EventStr("event.name.0"), EventStr("Harvest"));
        texts->Add(EventStr("event.description.0"), EventStr("Harvest ends in {0}"));
        kestrum::test::UseLocalizedTexts(texts);
        // Midnight of day 0. The times in these tests are offsets from it, so the tests can speak
        // of day 2 or day 4.
        m_Origin = System::DateTime::Create(2031, 3, 1).get_Ticks();
        ServerClock::Reset();
        m_GameData = std::make_unique<kestrum::test::InstalledGameData>();
        auto* table = static_cast<TimedEventTable*>(corvane::NewObject(corvane::ClassOf<TimedEventTable>()));
        table->rows = corvane::Array<TimedEventRow*>::New(2);
        for (int32_t i = 0; i < 2; ++i)
        {
            auto* row = static_cast<TimedEventRow*>(corvane::NewObject(corvane::ClassOf<TimedEventRow>()));
            row->id = i;
            row->startDate = m_Origin + i * kScreenDay;
            // Row 0 ends at day 1 and row 1 at 1 + 2 * 1 = day 3. Row 1 starts at the moment row 0
            // ends, so at day 2.5 row 1 runs alone, with 12 hours left.
            row->endDate = m_Origin + (1 + 2 * i) * kScreenDay;
            const std::string index = std::to_string(i);
            // The keys are built from the row's index and must match the texts added above: index
            // 1 gives "event.name.1", which reads "Frost Nights".
            row->bannerKey = EventStr(("event.banner." + index).c_str());
            row->nameKey = EventStr(("event.name." + index).c_str());
            row->descriptionKey = EventStr(("event.description." + index).c_str());
            row->linkTarget = EventStr(i == 1 ? "map/zone/2" : "");
            (*table->rows)[static_cast<size_t>(i)] = row;
        }
        // The table goes in before the progress is created, so the event model has its rows from
        // its first use.
        m_GameData->data->timedEventTable = table;
        m_Progress = PlayerProgress::New(m_WalletStore, m_ProgressStore, m_ExtraStore, m_LocalStore, true);
        Game::set_Progress(m_Progress);
        // Day 2 at noon: the second event runs with a day and a half left.
        SetNowAt(2 * kScreenDay + kScreenDay / 2);
    }
    void TearDown() override
    {
        Game::set_Progress(nullptr);
        ServerClock::Reset();
        corvane::ClearClockForTests();
        m_GameData.reset();
        kestrum::test::ForgetLocalization();
        ScreenFixture::TearDown();
    }

    // Moves both clocks to the same moment. The test clock goes first, so the server time is set
    // while the local clock already reads that moment.
    void SetNowAt(int64_t sinceOrigin)
    {
        const System::DateTime now = System::DateTime::FromTicks(m_Origin + sinceOrigin);
        corvane::SetClockForTests(now.get_Ticks());
        ServerClock::SetServerTime(now);
    }

    // Makes a child of the parent with a RectTransform and a CanvasRenderer, then adds the wanted
    // component and returns it. The child is not registered for teardown itself; the callers
    // register the parent.
    template<class T>
    T* EventPart(const char* name, GameObject* parent)
    {
        GameObject* host = GameObject::New(EventStr(name));
        host->AddComponent<KestrumEngine::RectTransform>()->SetParent(parent->get_transform(), false);
        host->AddComponent<KestrumEngine::CanvasRenderer>();
        return host->AddComponent<T>();
    }

    EventBanner* MakeBanner()
    {
        GameObject* host = DestroyedAtTearDown(GameObject::New(EventStr("Banner")));
        auto* banner = host->AddComponent<EventBanner>();
        banner->titleText = EventPart<::Text>("Title", host);
        banner->countdownText = EventPart<::Text>("Countdown", host);
        // The title's own object serves as the root. The countdown's object is a sibling and not
        // below it, so the banner has to switch both.
        banner->root = banner->titleText->get_gameObject();
        return banner;
    }

    EventScreen* OpenEventScreen(ScreenArgs* args)
    {
        // Opened before the component exists; the loader keeps the arguments until the new
        // screen's frame below.
        ScreenLoader::Open(EventScreen::get_StaticSceneName(), args);
        GameObject* host = DestroyedAtTearDown(GameObject::New(EventStr("Event")));
        auto* screen = host->AddComponent<EventScreen>();
        screen->keepSceneLoaded = true;
        screen->unloadUnusedAssets = false;
        // The parts have to be in place before the frame, since that is when the screen writes its
        // texts.
        screen->titleText = EventPart<::Text>("Title", host);
        screen->descriptionText = EventPart<::Text>("Description", host);
        screen->image = EventPart<KestrumEngine::UI::Image>("Picture", host);
        Frame();
        return screen;
    }

    // Borrows just the close callback of a TaggedArgs. The screen still gets the argument type it
    // accepts, and its closing is noted as the tag followed by "true" or "false".
    static EventScreenArgs* ArgsFor(int32_t index, const char* tag)
    {
        return EventScreenArgs::New(index, TaggedArgs::New(tag)->onClosed);
    }

    // Goes through the fixture's own pointer, not through Game. Tests that drop the result make
    // the call so that the model has looked up its event before a screen opens.
    TimedEventRef* Current() { return m_Progress->get_TimedEvents()->GetCurrentEvent(); }

    std::unique_ptr<kestrum::test::InstalledGameData> m_GameData;
    PlayerProgress* m_Progress = nullptr;
    int64_t m_Origin = 0;
};

TEST_F(EventScreenTest, ABannerWithoutARunningEventHidesBothObjectsAndWritesNothing)
{
    // Event 0 ended at day 1 and the clock stands at day 2.5, so a reference that is not null must
    // be turned away as well.
    TimedEventRef* over = TimedEventRef::New(0);
    TimedEventRef* cases[] = {nullptr, over};
    for (TimedEventRef* shown : cases)
    {
        SCOPED_TRACE(shown == nullptr ? "no event" : "an event that is over");
        EventBanner* banner = MakeBanner();
        banner->Show(shown);
        EXPECT_FALSE(banner->isShown);
        EXPECT_FALSE(banner->root->get_activeSelf());
        EXPECT_FALSE(banner->countdownText->get_gameObject()->get_activeSelf());
        EXPECT_EQ(EventShown(banner->titleText), "");
        EXPECT_EQ(EventShown(banner->countdownText), "");
        banner->OnTap();
    }
    EXPECT_EQ(m_SceneLoads.LoadsOf(EventScreen::kSceneName), 0) << "a tap on a hidden banner opens nothing";
}

TEST_F(EventScreenTest, TheBannerShowsTheRunningEventAndRewritesTheCountdownOnlyWhenItChanges)
{
    EventBanner* banner = MakeBanner();
    banner->Show(Current());
    EXPECT_TRUE(banner->root->get_activeSelf());
    EXPECT_TRUE(banner->countdownText->get_gameObject()->get_activeSelf());
    EXPECT_EQ(EventShown(banner->titleText), "FROST!");
    EXPECT_EQ(EventShown(banner->countdownText), "12:00:00");

    // The same time left again leaves the text as it is (a mark written in between stays).
    banner->countdownText->set_text(EventStr("mark"));
    banner->Show(Current());
    EXPECT_EQ(EventShown(banner->countdownText), "mark");
    // 61 seconds off 12:00:00 gives 11:58:59, so hours, minutes and seconds all have to change.
    SetNowAt(2 * kScreenDay + kScreenDay / 2 + 61 * kScreenSecond);
    banner->Show(Current());
    EXPECT_EQ(EventShown(banner->countdownText), "11:58:59");

    banner->OnTap();
    EXPECT_EQ(m_SceneLoads.LoadsOf(EventScreen::kSceneName), 1);

    // Once the event is over the banner hides again.
    SetNowAt(4 * kScreenDay);
    banner->Show(Current());
    EXPECT_FALSE(banner->root->get_activeSelf());
    EXPECT_FALSE(banner->countdownText->get_gameObject()->get_activeSelf());
}

TEST_F(EventScreenTest, TheScreenShowsTheAvailableEventWithItsCountdownRefreshedEverySecond)
{
    Current();
    EventScreen* screen = OpenEventScreen(ArgsFor(1, "frost"));
    EXPECT_EQ(EventShown(screen->titleText), "Frost Nights");
    EXPECT_EQ(EventShown(screen->descriptionText), "Ends in 12:00:00");
    // The clock jumps ten seconds, but frames set the pace of the refresh: one frame still leaves
    // the old text, and the three after it bring the new one.
    SetNowAt(2 * kScreenDay + kScreenDay / 2 + 10 * kScreenSecond);
    Frame();
    EXPECT_EQ(EventShown(screen->descriptionText), "Ends in 12:00:00") << "not refreshed before a second passed";
    Frame();
    Frame();
    Frame();
    // The text is worked out from the clock and not counted down step by step: a single refresh
    // takes off all ten seconds.
    EXPECT_EQ(EventShown(screen->descriptionText), "Ends in 11:59:50");
}

TEST_F(EventScreenTest, AnEventThatIsNotTheAvailableOneShowsAZeroCountdown)
{
    Current();
    EventScreen* screen = OpenEventScreen(ArgsFor(0, "harvest"));
    EXPECT_EQ(EventShown(screen->titleText), "Harvest");
    EXPECT_EQ(EventShown(screen->descriptionText), "Harvest ends in 0:00");
    // No game running: nothing is available, and the screen still fills in.
    Game::set_Progress(nullptr);
    // Called directly, so no frames have to pass before the refresh.
    screen->RefreshCountdown();
    EXPECT_EQ(EventShown(screen->descriptionText), "Harvest ends in 0:00");
}

TEST_F(EventScreenTest, TheLinkButtonOpensTheLinkWhenThereIsOneAndClosesInEveryCase)
{
    Current();
    const struct
    {
        int32_t index;
        const char* tag;
        // A running total, not a count for each case: the first case adds one load and the other
        // two must leave it at 1. Index 7 lies outside the two rows of the table.
        int linkLoadsSoFar;
    } cases[] = {{1, "linked", 1}, {0, "unlinked", 1}, {7, "no row", 1}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.tag);
        EventScreen* screen = OpenEventScreen(ArgsFor(c.index, c.tag));
        screen->FollowLink();
        EXPECT_FALSE(ScreenLoader::IsOpen(screen));
        EXPECT_EQ(m_SceneLoads.LoadsOf(LinkScreen::kSceneName), c.linkLoadsSoFar);
    }
    // The result is true in all three cases, so it tells that the button was used, not that a link
    // was opened.
    EXPECT_THAT(TaggedArgs::s_Heard, ElementsAre("linked true", "unlinked true", "no row true"));
    ScreenEntry* entry = ScreenLoader::GetEntry(EventStr(LinkScreen::kSceneName), false);
    ASSERT_NE(entry, nullptr);
    // This test creates no link screen, so the arguments still wait in the loader's entry. The
    // cast gives null for another type, and the assertion after it stops the test before the
    // pointer is used.
    auto* link = dynamic_cast<LinkScreenArgs*>(entry->pendingArgs);
    ASSERT_NE(link, nullptr);
    // The tag is "event_" and the event's shown name without its space: "Frost Nights" becomes
    // "event_FrostNights".
    EXPECT_EQ(link->tag->ToUtf8(), "event_FrostNights");
    EXPECT_EQ(link->target->ToUtf8(), "map/zone/2");
}

// Notes the arguments of every command it runs.
class NotingRoute : public Route
{
    // Goes together with CORVANE_DEFINE_CLASS at the end of the file; the test creates the route
    // through its class object, not with new.
    CORVANE_CLASS(NotingRoute, Route)

public:
    // The name has to equal the first part of a target for the route to be chosen, so "map/zone/2"
    // comes here.
    corvane::String* GetName() override { return EventStr("map"); }
    // The parts include the route's own name. Each is closed with a semicolon, so "map/zone/2" is
    // noted as "map;zone;2;" and the borders between the parts stay visible.
    void Execute(corvane::Array<corvane::String*>* parts) override
    {
        std::string joined;
        for (corvane::String* part : *parts)
            joined += part->ToUtf8() + ";";
        s_Runs.push_back(joined);
    }
    // Static, so the test can read the notes without holding the registered instance. They outlive
    // a test and have to be cleared before use.
    static inline std::vector<std::string> s_Runs;
};

TEST_F(EventScreenTest, TheLinkScreenRunsItsTargetAsARouteAndClosesWithTrue)
{
    // The registry is shared as well, so it is emptied before this route goes in and again at the
    // end, which keeps the route out of other tests.
    RouteRegistry::Clear();
    NotingRoute::s_Runs.clear();
    RouteRegistry::Register(static_cast<Route*>(corvane::NewObject(corvane::ClassOf<NotingRoute>())));
    const struct
    {
        const char* target;
        int runs;
        // Both numbers are running totals. The first target runs the route once; "/" has no part
        // that could name a route, so it adds an error and leaves the runs at 1.
        int errors;
    } cases[] = {{"map/zone/2", 1, 0}, {"/", 1, 1}, {"", 1, 2}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.target);
        auto* args = LinkScreenArgs::New(EventStr("tag"), EventStr(c.target));
        // The target doubles as the tag, so the list of closings shows which case each result
        // belongs to.
        args->onClosed = TaggedArgs::New(c.target)->onClosed;
        LinkScreen::Open(args);
        GameObject* host = DestroyedAtTearDown(GameObject::New(EventStr("Link")));
        auto* screen = host->AddComponent<LinkScreen>();
        screen->keepSceneLoaded = true;
        screen->unloadUnusedAssets = false;
        screen->targetText = EventPart<::Text>("Target", host);
        Frame();
        EXPECT_EQ(EventShown(screen->targetText), c.target);
        screen->Follow();
        EXPECT_FALSE(ScreenLoader::IsOpen(screen));
        EXPECT_EQ(static_cast<int>(NotingRoute::s_Runs.size()), c.runs);
        EXPECT_EQ(ErrorsContaining(LinkScreen::kEmptyTargetMessage), c.errors);
    }
    EXPECT_THAT(NotingRoute::s_Runs, ElementsAre("map;zone;2;"));
    EXPECT_THAT(TaggedArgs::s_Heard, ElementsAre("map/zone/2 true", "/ true", " true"));
    RouteRegistry::Clear();
}

TEST_F(EventScreenTest, AnIndexWithoutARowLeavesTheTextsEmptyAndForeignArgumentsClose)
{
    EventScreen* screen = OpenEventScreen(ArgsFor(7, "missing"));
    EXPECT_EQ(EventShown(screen->titleText), "");
    EXPECT_EQ(EventShown(screen->descriptionText), "");
    EXPECT_EQ(EntriesContaining("No timed event "), 1);
    // Four frames, as many as the countdown test takes to see a refresh, so at least one refresh
    // happens without a row.
    Frame();
    Frame();
    Frame();
    Frame();
    EXPECT_EQ(EventShown(screen->descriptionText), "") << "the refresh does not fail without a row";

    EventScreen* foreign = OpenEventScreen(TaggedArgs::New("foreign"));
    EXPECT_FALSE(ScreenLoader::IsOpen(foreign));
    // The first screen was never closed, so its tag "missing" does not turn up here.
    EXPECT_THAT(TaggedArgs::s_Heard, ElementsAre("foreign false"));
}
}

// Stands outside the namespace and so names the class in full. The name given to the runtime is
// "EventNotingRoute", which differs from the C++ name.
CORVANE_DEFINE_CLASS(event_screen_tests::NotingRoute, GameAssembly, "Tests", "EventNotingRoute", corvane::kClassPublic)
