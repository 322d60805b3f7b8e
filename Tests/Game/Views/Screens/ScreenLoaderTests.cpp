// The screen registry frame by frame over the game's running engine. A screen scene's arrival is
// its screen object starting (the engine's additive load ends that way); the loads themselves are
// the scene manager's, run for real in the screen scene tests of the tools.

#include "Game/Base/GameAssembly.h"
#include "Game/Model/Creatures/Common/SessionClock.h"
#include "Game/Model/Screens/ScreenArgs.h"
#include "Game/Model/Screens/ScreenEntry.h"
#include "Game/Model/Screens/ScreenLoader.h"
#include "Game/Views/Screens/SceneScreen.h"
#include "Platform/Corvane/String.h"
#include "Runtime/Animation/Animator.h"
#include "ScriptAPI/Animation/Animator.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "Tests/Support/SceneManagerTestSupport.h"
#include "Tests/Support/ScreenTestSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

// Named, so that its using-declarations stay out of the other test files of the batch.
namespace screen_loader_tests
{
using kestrum::test::NotingScreen;
using kestrum::test::TaggedArgs;
using KestrumEngine::GameObject;
using ::testing::ElementsAre;

corvane::String* SceneName(const char* text)
{
    return corvane::String::New(text);
}

// Whether the animator's trigger of that name is set (and not yet consumed).
bool TriggerSet(KestrumEngine::Animator* animator, const char* trigger)
{
    // Parameters are kept by the native animator under the hash of their name. A parameter that is
    // absent or is no trigger also gives false, so a false result alone does not show that the
    // trigger exists.
    auto* native = static_cast<::Animator*>(animator->GetNativePointer());
    const AnimatorParameter* parameter = native->FindParameter(::Animator::StringToHash(trigger, std::strlen(trigger)));
    return parameter != nullptr && parameter->type == AnimatorParameterType::kTrigger && parameter->boolValue;
}

// A screen class derived from the noting screen: the exact-class lookup tells the two apart.
class DerivedNotingScreen : public NotingScreen
{
    CORVANE_CLASS(DerivedNotingScreen, NotingScreen)
};

// Adds the load counter to the shared screen fixture. Opening a screen only starts a load; a test
// then plays the arrival with Arrive(), or with OpenAndArrive() for both steps, and Frame() lets
// the screen start and the registry do its work at the end of the frame.
class ScreenLoaderTest : public kestrum::test::ScreenFixture
{
protected:
    // Loads of the scene that the scene manager started.
    int LoadsOf(const char* sceneName) const { return m_SceneLoads.LoadsOf(sceneName); }
};

TEST_F(ScreenLoaderTest, TwoOpensInOneFrameLoadOnceAndOnlyTheSecondArgumentsReachTheScreen)
{
    // Kept in a variable so that its callback can be looked at after the screen has closed.
    TaggedArgs* first = TaggedArgs::New("first");
    ScreenLoader::Open(SceneName("Shop"), first);
    ScreenLoader::Open(SceneName("Shop"), TaggedArgs::New("second"));
    // The second Open finds the scene already loading, so it replaces the waiting arguments and
    // starts no further load.
    EXPECT_EQ(LoadsOf("Shop"), 1);
    EXPECT_TRUE(ScreenLoader::IsAnySceneLoading());
    NotingScreen* shop = Arrive("Shop");
    Frame();
    // A freshly loaded screen is shown before it receives its arguments.
    EXPECT_THAT(NotingScreen::s_Notes, ElementsAre("Shop: shown", "Shop: args second"));
    EXPECT_FALSE(ScreenLoader::IsAnySceneLoading());
    // This is the screen's first showing. The flag turns true when a screen is opened while it
    // already shows.
    EXPECT_FALSE(shop->get_WasOpen());
    EXPECT_EQ(ScreenLoader::GetScreen(SceneName("Shop")), shop);
    shop->CloseNow(true);
    EXPECT_THAT(TaggedArgs::s_Heard, ElementsAre("second true")) << "the first opener is never told";
    // The replaced arguments still hold their callback, and s_Heard has no "first" entry. An
    // opener whose arguments are replaced during a load therefore must not wait for an answer.
    EXPECT_NE(first->onClosed, nullptr);
}

// For a screen that is already there Open does everything at once, with no frame between. The
// order is the reverse of a fresh load: arguments first, then shown.
TEST_F(ScreenLoaderTest, OpeningAShowingScreenHandsTheArgumentsOverBeforeShowingItAgain)
{
    NotingScreen* shop = OpenAndArrive("Shop", TaggedArgs::New("a"));
    NotingScreen::s_Notes.clear();
    ScreenLoader::Open(SceneName("Shop"), TaggedArgs::New("b"));
    EXPECT_THAT(NotingScreen::s_Notes, ElementsAre("Shop: args b", "Shop: shown"));
    EXPECT_TRUE(shop->get_WasOpen());
    // Showing the screen again must not enter it in the open list a second time.
    EXPECT_THAT(OpenNames(), ElementsAre("Shop"));
    EXPECT_EQ(LoadsOf("Shop"), 1);
}

TEST_F(ScreenLoaderTest, EveryClosePathTellsTheOpenerOnce)
{
    // Each row closes a new screen by one path and lists what the opener hears, as the tag of the
    // arguments followed by the result. The first result counts: CloseNow(true) followed by
    // CloseNow(false) gives "x true" and no "x false". Paths that carry no result, such as
    // TryClose, report false.
    const struct
    {
        const char* path;
        void (*close)(SceneScreen*);
        std::vector<std::string> heard;
    } cases[] = {
        {"close now true, then again", [](SceneScreen* s) { s->CloseNow(true), s->CloseNow(false); }, {"x true"}},
        // Without an animator the animated close finishes at once.
        {"animated true", [](SceneScreen* s) { s->CloseAnimated(true); }, {"x true"}},
        {"confirm then dismiss", [](SceneScreen* s) { s->Confirm(), s->Dismiss(); }, {"x true"}},
        {"try close", [](SceneScreen* s) { s->TryClose(); }, {"x false"}},
        {"finish close alone", [](SceneScreen* s) { s->FinishClose(); }, {"x false"}},
    };
    for (const auto& row : cases)
    {
        SCOPED_TRACE(row.path);
        TaggedArgs::s_Heard.clear();
        // The row's text doubles as the scene name, so every row loads a screen of its own and
        // meets no entry from an earlier row. The last argument keeps the scene loaded after the
        // close.
        NotingScreen* screen = OpenAndArrive(row.path, TaggedArgs::New("x"), true);
        row.close(screen);
        EXPECT_EQ(TaggedArgs::s_Heard, row.heard);
        EXPECT_FALSE(ScreenLoader::IsOpen(screen));
        EXPECT_FALSE(screen->get_IsVisible()) << "kept loaded: only hidden";
    }
}

TEST_F(ScreenLoaderTest, AClosedScreenHidesWhileItsSceneStaysLoadedOrIsForgottenAtTheEndOfTheFrame)
{
    // Two screens that differ only in whether their scene stays loaded. The kept one is hidden at
    // once and its entry survives. The other stays visible until its scene is unloaded, and its
    // entry goes at the end of the frame.
    NotingScreen* kept = OpenAndArrive("Kept", nullptr, true);
    NotingScreen* unloaded = OpenAndArrive("Unloaded", nullptr);
    kept->CloseNow(false);
    unloaded->CloseNow(false);
    EXPECT_FALSE(kept->get_IsVisible());
    EXPECT_TRUE(unloaded->get_IsVisible()) << "its scene's unload destroys it";
    EXPECT_NE(ScreenLoader::GetEntry(SceneName("Unloaded"), false), nullptr) << "until the end of the frame";
    Frame();
    EXPECT_EQ(ScreenLoader::GetEntry(SceneName("Unloaded"), false), nullptr);
    EXPECT_EQ(ScreenLoader::GetEntry(SceneName("Kept"), false)->screen, kept);

    NotingScreen::s_Notes.clear();
    ScreenLoader::Open(SceneName("Kept"), TaggedArgs::New("again"));
    // A hidden screen that is still loaded gets its arguments before it is shown, just like one
    // that is showing, though WasOpen tells the two cases apart.
    EXPECT_THAT(NotingScreen::s_Notes, ElementsAre("Kept: args again", "Kept: shown"));
    EXPECT_FALSE(kept->get_WasOpen()) << "it was hidden";
    EXPECT_TRUE(kept->get_IsVisible());
    EXPECT_EQ(LoadsOf("Kept"), 1) << "reopened without a load";
}

TEST_F(ScreenLoaderTest, BackIsSwallowedDuringALoadGoesToTheTopmostScreenAndIsRefusedWithNothingOpen)
{
    // False means that nobody took the request, so the caller can still act on it. True means that
    // it was consumed, even where no screen closed.
    EXPECT_FALSE(ScreenLoader::HandleBack());
    NotingScreen* first = OpenAndArrive("First", TaggedArgs::New("first"));
    NotingScreen* second = OpenAndArrive("Second", TaggedArgs::New("second"));
    // Third is loading but has not arrived, so two screens are open while a load runs. The back
    // request must be consumed without reaching Second.
    ScreenLoader::Open(SceneName("Third"), nullptr);
    EXPECT_TRUE(ScreenLoader::HandleBack());
    EXPECT_THAT(OpenNames(), ElementsAre("First", "Second")) << "nothing changes during a load";
    // Set before the frame in which Third starts, so that it already refuses when it becomes the
    // topmost screen.
    Arrive("Third")->refuses = true;
    Frame();
    EXPECT_TRUE(ScreenLoader::HandleBack()) << "a refusing screen still consumes the request";
    EXPECT_THAT(OpenNames(), ElementsAre("First", "Second", "Third"));
    // Second is taken out and put back at the end of the list, which makes the order First, Third,
    // Second. The end of the list is the top, so the next back request reaches Second and not the
    // refusing Third.
    second->SetOpen(false);
    ScreenLoader::get_OpenScreens()->AddLast(second);
    EXPECT_TRUE(ScreenLoader::HandleBack());
    EXPECT_THAT(OpenNames(), ElementsAre("First", "Third"));
    // A close by the back request counts as a dismissal, so the opener hears false.
    EXPECT_THAT(TaggedArgs::s_Heard, ElementsAre("second false"));
    EXPECT_TRUE(ScreenLoader::IsOpen(first));
}

TEST_F(ScreenLoaderTest, CloseAllStopsAtTheFirstRefusingScreenFromTheTop)
{
    NotingScreen* first = OpenAndArrive("First", TaggedArgs::New("first"));
    // The last argument makes this screen refuse to close, while the one before it leaves its
    // scene to be unloaded.
    OpenAndArrive("Middle", TaggedArgs::New("middle"), false, true);
    OpenAndArrive("Top", TaggedArgs::New("top"));
    NotingScreen::s_Notes.clear();
    // The walk goes Top, Middle, First. Top closes, Middle refuses and ends the walk, and First
    // stays open. Screens closed before the refusal are not opened again.
    EXPECT_FALSE(ScreenLoader::CloseAll());
    EXPECT_THAT(OpenNames(), ElementsAre("First", "Middle"));
    EXPECT_THAT(TaggedArgs::s_Heard, ElementsAre("top false"));
    EXPECT_THAT(NotingScreen::s_Notes, ElementsAre("Top: close false", "Top: closed")) << "the first is not asked";

    // CloseNow does not ask the screen, so it also closes one that refuses. With Middle gone, the
    // next CloseAll gets down to First.
    static_cast<SceneScreen*>(ScreenLoader::GetScreen(SceneName("Middle")))->CloseNow(false);
    EXPECT_TRUE(ScreenLoader::CloseAll());
    EXPECT_FALSE(ScreenLoader::IsOpen(first));
    EXPECT_FALSE(ScreenLoader::IsAnyScreenOpen());
    EXPECT_TRUE(ScreenLoader::CloseAll()) << "nothing open: nothing refuses";
}

TEST_F(ScreenLoaderTest, QueuedRequestsOpenTheFirstOfTheHighestPriorityOnlyWhenNothingIsOpenOrLoading)
{
    // The queue is served once at the end of a frame. NineA and NineB share the highest priority,
    // 9, and NineA wins because it was queued first. Five and NineB are not held back for a later
    // frame: the same pass empties the queue.
    ScreenLoader::Enqueue(SceneName("Five"), TaggedArgs::New("5"), 5);
    ScreenLoader::Enqueue(SceneName("NineA"), TaggedArgs::New("9a"), 9);
    ScreenLoader::Enqueue(SceneName("NineB"), TaggedArgs::New("9b"), 9);
    EXPECT_EQ(LoadsOf("NineA"), 0) << "served at the end of the frame";
    Frame();
    EXPECT_EQ(LoadsOf("NineA"), 1);
    EXPECT_EQ(LoadsOf("Five") + LoadsOf("NineB"), 0);
    EXPECT_EQ(ScreenLoader::get_PendingRequests()->get_Count(), 0);
    Arrive("NineA");
    Frame();
    EXPECT_THAT(NotingScreen::s_Notes, ElementsAre("NineA: shown", "NineA: args 9a"));

    // Even priority 100 does not get past an open screen. The request is thrown away when the
    // queue is served, not kept until the screen closes.
    ScreenLoader::Enqueue(SceneName("Later"), nullptr, 100);
    Frame();
    EXPECT_EQ(LoadsOf("Later"), 0) << "dropped: a screen was open";
    EXPECT_EQ(ScreenLoader::get_PendingRequests()->get_Count(), 0);
    static_cast<SceneScreen*>(ScreenLoader::GetScreen(SceneName("NineA")))->CloseNow(true);
    // Two frames run after the close, so a request that was still held somewhere would have had
    // its chance to load.
    Frame();
    Frame();
    EXPECT_EQ(LoadsOf("Later"), 0) << "a dropped request is not served later";
}

TEST_F(ScreenLoaderTest, AQueuedRequestWhoseOpenRaisesIsNotServedAgain)
{
    NotingScreen* kept = OpenAndArrive("Kept", nullptr, true);
    // A screen that is closed but still loaded receives its arguments inside Open itself. An
    // exception from those arguments therefore comes out in the middle of serving the queue.
    kept->CloseNow(false);
    kept->raisesOnArgs = true;
    ScreenLoader::Enqueue(SceneName("Kept"), nullptr, 1);
    // The frame is run directly and the late tick is then raised by hand, so that the exception
    // reaches the check below.
    m_Loop->RunFrame();
    EXPECT_ANY_THROW(SessionClock::LateTicked->Invoke(0.25f));
    // The request must be off the queue even though its open failed. If it stayed, the same
    // exception would come back at the end of every frame.
    EXPECT_EQ(ScreenLoader::get_PendingRequests()->get_Count(), 0);
}

TEST_F(ScreenLoaderTest, EmptyNamesAndMissingRequestsAreLoggedAndChangeNothing)
{
    // An empty name and a null name are handled alike: one error each, and neither an entry nor a
    // load is created.
    ScreenLoader::Open(SceneName(""), nullptr);
    ScreenLoader::Open(nullptr, nullptr);
    EXPECT_EQ(ErrorsContaining(ScreenLoader::kEmptyOpenMessage), 2);
    ScreenLoader::Enqueue(SceneName(""), nullptr, 1);
    ScreenLoader::Enqueue(nullptr);
    EXPECT_EQ(ErrorsContaining(ScreenLoader::kBadRequestMessage), 2);
    EXPECT_EQ(ScreenLoader::get_PendingRequests()->get_Count(), 0);
    EXPECT_EQ(ScreenLoader::get_Entries()->get_Count(), 0);
    EXPECT_FALSE(ScreenLoader::IsAnySceneLoading());
    // GetEntry with true creates what it does not find, even for an empty name, and logs that
    // once. With false it creates nothing and returns null, as the last check shows.
    EXPECT_NE(ScreenLoader::GetEntry(SceneName(""), true), nullptr);
    EXPECT_EQ(ErrorsContaining(ScreenEntry::kEmptyNameMessage), 1) << "the entry is made all the same";
    EXPECT_EQ(ScreenLoader::GetEntry(SceneName("Absent"), false), nullptr);
}

TEST_F(ScreenLoaderTest, AScreenLoadedByOtherMeansRegistersWithoutBeingShown)
{
    // Arrive without a preceding Open plays a scene that something else loaded. The screen is told
    // that it has no arguments and can be found by name, but it does not enter the open list.
    NotingScreen* screen = Arrive("Elsewhere");
    Frame();
    EXPECT_THAT(NotingScreen::s_Notes, ElementsAre("Elsewhere: args none"));
    EXPECT_FALSE(ScreenLoader::IsOpen(screen));
    EXPECT_EQ(ScreenLoader::GetScreen(SceneName("Elsewhere")), screen);
}

TEST_F(ScreenLoaderTest, TheTypedLookupAnswersForOpenScreensOfExactlyThatClass)
{
    EXPECT_FALSE(ScreenLoader::IsSceneObjectOfTypeLoaded<NotingScreen>()) << "nothing open";
    NotingScreen* loadedOnly = Arrive("Elsewhere");
    Frame();
    EXPECT_FALSE(ScreenLoader::IsSceneObjectOfTypeLoaded<NotingScreen>()) << "loaded but never shown";

    ScreenLoader::Open(SceneName("Derived"), nullptr);
    // Built by hand because Arrive makes a plain NotingScreen. The scene name has to match the
    // opened one and be set before the frame in which the screen starts, so that the registry
    // links it to the waiting open.
    auto* derived = GameObject::New(SceneName("Derived"))->AddComponent<DerivedNotingScreen>();
    derived->sceneName = SceneName("Derived");
    derived->unloadUnusedAssets = false;
    Frame();
    ASSERT_TRUE(ScreenLoader::IsOpen(derived));
    EXPECT_TRUE(ScreenLoader::IsSceneObjectOfTypeLoaded<DerivedNotingScreen>());
    EXPECT_FALSE(ScreenLoader::IsSceneObjectOfTypeLoaded<NotingScreen>()) << "a subclass does not match";
    EXPECT_FALSE(ScreenLoader::IsSceneObjectOfTypeLoaded<SceneScreen>());

    // A destroyed screen the list still holds is passed over.
    KestrumEngine::Object::DestroyImmediate(loadedOnly->get_gameObject());
    // Put into the list by hand, because a screen destroyed in the usual way leaves the list by
    // itself. The lookup must skip the dead object and not take it for a match.
    ScreenLoader::get_OpenScreens()->AddFirst(loadedOnly);
    EXPECT_FALSE(ScreenLoader::IsSceneObjectOfTypeLoaded<NotingScreen>());
    ScreenLoader::get_OpenScreens()->RemoveFirst();

    // With Derived still open, the list now holds both classes, and the lookup has to find the
    // plain screen beside its subclass.
    NotingScreen* plain = OpenAndArrive("Plain", nullptr);
    EXPECT_TRUE(ScreenLoader::IsSceneObjectOfTypeLoaded<NotingScreen>());
    // The two screens leave the list in different ways, one by closing and one by being destroyed.
    // After either, the lookup must stop answering for its class.
    plain->TryClose();
    KestrumEngine::Object::DestroyImmediate(derived->get_gameObject());
    EXPECT_FALSE(ScreenLoader::IsSceneObjectOfTypeLoaded<DerivedNotingScreen>());
    EXPECT_FALSE(ScreenLoader::IsSceneObjectOfTypeLoaded<NotingScreen>());
}

TEST_F(ScreenLoaderTest, ADestroyedScreenLeavesTheOpenListAndIsLoadedAgainOnTheNextOpen)
{
    NotingScreen* screen = OpenAndArrive("Gone", nullptr);
    // The screen is destroyed without being closed. Its entry must not be taken for a loaded
    // screen afterwards, so the next Open starts a second load where a kept screen would be shown
    // again.
    KestrumEngine::Object::DestroyImmediate(screen->get_gameObject());
    EXPECT_FALSE(ScreenLoader::IsAnyScreenOpen());
    ScreenLoader::Open(SceneName("Gone"), nullptr);
    EXPECT_EQ(LoadsOf("Gone"), 2);
    EXPECT_TRUE(ScreenLoader::IsAnySceneLoading());
}

TEST_F(ScreenLoaderTest, AnAnimatedScreenTriggersItsAnimationsAndFinishesTheCloseWhenTheCloseAnimationEnds)
{
    ScreenLoader::Open(SceneName("Animated"), TaggedArgs::New("animated"));
    NotingScreen* screen = Arrive("Animated");
    // The animator has to be in place before Frame(), since showing the screen in that frame sets
    // the open trigger.
    screen->animator = screen->get_gameObject()->AddComponent<KestrumEngine::Animator>();
    Frame();
    EXPECT_TRUE(TriggerSet(screen->animator, SceneScreen::kOpenTrigger)) << "shown: the open animation plays";
    EXPECT_FALSE(TriggerSet(screen->animator, SceneScreen::kCloseTrigger));

    NotingScreen::s_Notes.clear();
    // An animated close has two halves. Now the opener is told and the close trigger is set; the
    // screen leaves the open list when the animation reports its end. The note "closed" belongs to
    // the second half.
    screen->CloseAnimated(true);
    EXPECT_TRUE(TriggerSet(screen->animator, SceneScreen::kCloseTrigger));
    EXPECT_THAT(TaggedArgs::s_Heard, ElementsAre("animated true")) << "the opener hears at once";
    EXPECT_THAT(NotingScreen::s_Notes, ElementsAre("Animated: close true"));
    Frame();
    EXPECT_TRUE(ScreenLoader::IsOpen(screen)) << "open until its close animation ends";
    EXPECT_NE(ScreenLoader::GetEntry(SceneName("Animated"), false), nullptr);

    // Called by hand in place of the animation's end. It finishes the close without telling the
    // opener again, so s_Heard still has one entry below.
    screen->OnCloseAnimationDone();
    EXPECT_FALSE(ScreenLoader::IsOpen(screen));
    EXPECT_THAT(NotingScreen::s_Notes, ElementsAre("Animated: close true", "Animated: closed"));
    Frame();
    EXPECT_EQ(ScreenLoader::GetEntry(SceneName("Animated"), false), nullptr) << "unloaded at the end of the frame";
    EXPECT_THAT(TaggedArgs::s_Heard, ElementsAre("animated true"));
}

TEST_F(ScreenLoaderTest, AScreenWhoseSceneCannotLoadTellsItsOpenerFalseAndLeavesNothingLoading)
{
    // While this build list is in force, Shop is the one scene that can be loaded, so opening
    // Missing fails at once, inside Open.
    kestrum::test::TestSceneBuildList onlyShop{{"Assets/Scenes/Shop.scene"}};
    ScreenLoader::Open(SceneName("Missing"), TaggedArgs::New("missing"));
    EXPECT_THAT(TaggedArgs::s_Heard, ElementsAre("missing false"));
    EXPECT_EQ(ErrorsContaining(std::string(ScreenLoader::kNotLoadedBefore) + "Missing"), 1);
    EXPECT_FALSE(ScreenLoader::IsAnySceneLoading());
    EXPECT_FALSE(ScreenLoader::HandleBack()) << "a back request is no longer swallowed";
    // The failed open must not leave its arguments waiting. If it did, this second failure would
    // tell the first opener again.
    ScreenLoader::Open(SceneName("Missing"), nullptr);
    EXPECT_THAT(TaggedArgs::s_Heard, ElementsAre("missing false")) << "told once";

    // The registry goes on serving: a queued screen that is built opens at the end of the frame.
    ScreenLoader::Enqueue(SceneName("Shop"), TaggedArgs::New("shop"), 1);
    Frame();
    EXPECT_TRUE(ScreenLoader::IsAnySceneLoading());
    // The load is counted under the full path from the build list, though the screen was queued by
    // its short name.
    EXPECT_EQ(LoadsOf("Assets/Scenes/Shop.scene"), 1);
}
}

CORVANE_DEFINE_CLASS(screen_loader_tests::DerivedNotingScreen, GameAssembly, "Tests", "DerivedNotingScreen",
                     corvane::kClassPublic)
