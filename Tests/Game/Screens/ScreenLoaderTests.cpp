// The screen registry frame by frame over the game's running engine. A screen scene's arrival is
// its screen object starting (the engine's additive load ends that way); the loads themselves are
// the scene manager's, run for real in the screen scene tests of the tools.

#include "Game/Creatures/Common/GameClock.h"
#include "Game/GameAssembly.h"
#include "Game/Screens/SceneScreen.h"
#include "Game/Screens/ScreenArgs.h"
#include "Game/Screens/ScreenEntry.h"
#include "Game/Screens/ScreenLoader.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "Tests/Support/GameFixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ScreenLoaderProbe
{
// A screen whose scene name and answer to CanClose are the test's, noting each hook it runs.
class NotingScreen : public SceneScreen
{
    CORVANE_CLASS(NotingScreen, SceneScreen)

public:
    corvane::String* get_SceneName() override { return sceneName; }
    bool CanClose() override { return !refuses; }
    void OnShown() override { Note("shown"); }
    // Null arguments get a note of their own, so a test can tell a screen that received none from
    // one whose SetArgs never ran.
    void SetArgs(ScreenArgs* args) override { Note(args == nullptr ? "args none" : "args " + TagOf(args)); }
    void OnClose(bool result) override { Note(result ? "close true" : "close false"); }
    void OnClosed() override { Note("closed"); }

    // One list serves all the screens and each note starts with the scene name, so a test can
    // check the order of hooks across screens. sceneName must be set before any hook runs.
    void Note(const std::string& what) { s_Notes.push_back(sceneName->ToUtf8() + ": " + what); }
    // Defined after TaggedArgs, because its dynamic_cast needs that type to be complete.
    static std::string TagOf(ScreenArgs* args);

    static inline std::vector<std::string> s_Notes;
    corvane::String* sceneName = nullptr;
    bool refuses = false;
};

// Tagged arguments whose close callback notes its result under the tag.
class TaggedArgs : public ScreenArgs
{
    CORVANE_CLASS(TaggedArgs, ScreenArgs)

public:
    static TaggedArgs* New(const char* tag);
    static void Heard(TaggedArgs* self, bool result)
    {
        s_Heard.push_back(self->tag->ToUtf8() + (result ? " true" : " false"));
    }
    // The delegate made in New is bound to this member by name, and it passes the result on with
    // the tag of its own object.
    void OnClosedCallback(bool result) { Heard(this, result); }

    static inline std::vector<std::string> s_Heard;
    corvane::String* tag = nullptr;
};

std::string NotingScreen::TagOf(ScreenArgs* args)
{
    // Arguments of another type give "untagged" instead of a failed cast. SetArgs handles null
    // before it calls this.
    auto* tagged = dynamic_cast<TaggedArgs*>(args);
    return tagged != nullptr ? tagged->tag->ToUtf8() : "untagged";
}

TaggedArgs* TaggedArgs::New(const char* tag)
{
    auto* args = static_cast<TaggedArgs*>(corvane::NewObject(corvane::ClassOf<TaggedArgs>()));
    args->tag = corvane::String::New(tag);
    // The arguments object is the target of its own callback, so each close result is noted under
    // the right tag. The method is looked up at run time by name and parameter count, so renaming
    // OnClosedCallback or leaving it out of the class definition below breaks New without a
    // compile error.
    args->onClosed = static_cast<ScreenClosedCallback*>(
        System::MulticastDelegate::New(corvane::ClassOf<ScreenClosedCallback>(), args,
                                       *corvane::ClassOf<TaggedArgs>().FindMethod("OnClosedCallback", 1)));
    return args;
}
}

// Both classes are registered outside their namespace with their qualified names. The method list
// has to stay in step with the class, since lookups by name such as the one in TaggedArgs::New go
// through it.
CORVANE_DEFINE_CLASS(ScreenLoaderProbe::NotingScreen, GameAssembly, "Tests", "NotingScreen", corvane::kClassPublic,
                     CORVANE_FIELD(sceneName, corvane::kFieldPublic), CORVANE_FIELD(refuses, corvane::kFieldPublic),
                     CORVANE_METHOD(get_SceneName), CORVANE_METHOD(CanClose), CORVANE_METHOD(OnShown),
                     CORVANE_METHOD(SetArgs), CORVANE_METHOD(OnClose), CORVANE_METHOD(OnClosed))
CORVANE_DEFINE_CLASS(ScreenLoaderProbe::TaggedArgs, GameAssembly, "Tests", "TaggedArgs", corvane::kClassPublic,
                     CORVANE_FIELD(tag, corvane::kFieldPublic), CORVANE_METHOD(OnClosedCallback))

namespace
{
using KestrumEngine::GameObject;
using ScreenLoaderProbe::NotingScreen;
using ScreenLoaderProbe::TaggedArgs;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

corvane::String* Text(const char* text)
{
    return corvane::String::New(text);
}

class ScreenLoaderTest : public kestrum::test::GameFixture
{
protected:
    void SetUp() override
    {
        GameFixture::SetUp();
        // The registry is static and outlives each test, so it is reset on both sides: here
        // against leftovers, and in TearDown before the engine fixture goes away.
        ResetRegistry();
    }
    void TearDown() override
    {
        ResetRegistry();
        GameFixture::TearDown();
    }
    // Puts the loader's static state back to that of a game that has opened nothing. The
    // subscribed flag and the LateTicked event are cleared together; a flag left true beside an
    // emptied event would claim a handler that is no longer there. The two note lists are static
    // as well and would otherwise carry entries into the next test.
    static void ResetRegistry()
    {
        ScreenLoader::entries = nullptr;
        ScreenLoader::pendingRequests = nullptr;
        ScreenLoader::openScreens = nullptr;
        ScreenLoader::subscribed = false;
        GameClock::LateTicked = nullptr;
        NotingScreen::s_Notes.clear();
        TaggedArgs::s_Heard.clear();
    }

    // One frame of the loop, with the game clock's late tick after the frame's updates.
    void Frame()
    {
        m_Loop->RunFrame();
        // LateTicked is null while nobody has subscribed, as at the start of each test. The
        // loader's end of frame work, forgetting closed scenes and serving queued requests, is
        // expected after this call.
        if (GameClock::LateTicked != nullptr)
            GameClock::LateTicked->Invoke(0.25f);
    }

    // The screen of the scene starting, as when its scene has been loaded; it starts in the next
    // frame, as a loaded scene's behaviours do.
    static NotingScreen* Arrive(const char* sceneName, bool keepSceneLoaded = false, bool refuses = false)
    {
        // The fields are filled in after AddComponent, which is early enough because the screen
        // starts only in the next frame. The scene name matters most, as get_SceneName returns it
        // and the screen registers under it.
        auto* screen = GameObject::New(Text(sceneName))->AddComponent<NotingScreen>();
        screen->sceneName = Text(sceneName);
        screen->keepSceneLoaded = keepSceneLoaded;
        screen->refuses = refuses;
        screen->unloadUnusedAssets = false;
        return screen;
    }

    // Opens the scene, lets its screen arrive and start: the screen, shown and registered.
    NotingScreen* OpenAndArrive(const char* sceneName, ScreenArgs* args, bool keepSceneLoaded = false,
                                bool refuses = false)
    {
        // Open has to come before Arrive. A screen that starts without having been asked for is
        // registered but not shown.
        ScreenLoader::Open(Text(sceneName), args);
        NotingScreen* screen = Arrive(sceneName, keepSceneLoaded, refuses);
        Frame();
        return screen;
    }

    // Load requests the scene manager received for the scene (none of these scenes is built).
    int LoadsOf(const char* sceneName) const
    {
        // The quotes are part of the search, so a name that merely begins like another is not
        // counted. The count covers the whole test so far, not just the latest call.
        return EntriesContaining(std::string("Scene '") + sceneName + "'");
    }

    static std::vector<std::string> OpenNames()
    {
        // Names follow the order of the open list, with the topmost screen last.
        std::vector<std::string> names;
        for (SceneScreen* screen : *ScreenLoader::get_OpenScreens())
            names.push_back(screen->get_SceneName()->ToUtf8());
        return names;
    }
};

TEST_F(ScreenLoaderTest, TwoOpensInOneFrameLoadOnceAndOnlyTheSecondArgumentsReachTheScreen)
{
    TaggedArgs* first = TaggedArgs::New("first");
    ScreenLoader::Open(Text("Shop"), first);
    // The second call finds the scene already loading, so it starts no other load and only
    // replaces the arguments waiting for the screen.
    ScreenLoader::Open(Text("Shop"), TaggedArgs::New("second"));
    EXPECT_EQ(LoadsOf("Shop"), 1);
    EXPECT_TRUE(ScreenLoader::IsAnySceneLoading());
    NotingScreen* shop = Arrive("Shop");
    Frame();
    // A freshly loaded screen is shown before it receives its arguments.
    EXPECT_THAT(NotingScreen::s_Notes, ElementsAre("Shop: shown", "Shop: args second"));
    EXPECT_FALSE(ScreenLoader::IsAnySceneLoading());
    EXPECT_FALSE(shop->get_WasOpen());
    EXPECT_EQ(ScreenLoader::GetScreen(Text("Shop")), shop);
    shop->CloseNow(true);
    EXPECT_THAT(TaggedArgs::s_Heard, ElementsAre("second true")) << "the first opener is never told";
    // The first arguments still hold their callback, so their silence means it was not called, not
    // that it was missing.
    EXPECT_NE(first->onClosed, nullptr);
}

TEST_F(ScreenLoaderTest, OpeningAShowingScreenHandsTheArgumentsOverBeforeShowingItAgain)
{
    NotingScreen* shop = OpenAndArrive("Shop", TaggedArgs::New("a"));
    NotingScreen::s_Notes.clear();
    ScreenLoader::Open(Text("Shop"), TaggedArgs::New("b"));
    // No frame runs after the second Open, so a loaded screen is served within the call. The order
    // is the reverse of a fresh load, where the screen is shown first and gets its arguments
    // afterwards.
    EXPECT_THAT(NotingScreen::s_Notes, ElementsAre("Shop: args b", "Shop: shown"));
    EXPECT_TRUE(shop->get_WasOpen());
    EXPECT_THAT(OpenNames(), ElementsAre("Shop"));
    EXPECT_EQ(LoadsOf("Shop"), 1);
}

TEST_F(ScreenLoaderTest, EveryClosePathTellsTheOpenerOnce)
{
    // Each row closes a screen in a different way and lists what its opener hears. Where two
    // closes follow each other the first decides: CloseNow(true) and then CloseNow(false) gives a
    // single "x true". FinishClose without an earlier result reports false.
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
        // The row's description doubles as the scene name, so each row gets a fresh screen. It is
        // kept loaded because only such a screen is hidden on closing, which the visibility check
        // below needs.
        NotingScreen* screen = OpenAndArrive(row.path, TaggedArgs::New("x"), true);
        row.close(screen);
        EXPECT_EQ(TaggedArgs::s_Heard, row.heard);
        EXPECT_FALSE(ScreenLoader::IsOpen(screen));
        EXPECT_FALSE(screen->get_IsVisible()) << "kept loaded: only hidden";
    }
}

TEST_F(ScreenLoaderTest, AClosedScreenHidesWhileItsSceneStaysLoadedOrIsForgottenAtTheEndOfTheFrame)
{
    NotingScreen* kept = OpenAndArrive("Kept", nullptr, true);
    NotingScreen* unloaded = OpenAndArrive("Unloaded", nullptr);
    kept->CloseNow(false);
    unloaded->CloseNow(false);
    EXPECT_FALSE(kept->get_IsVisible());
    EXPECT_TRUE(unloaded->get_IsVisible()) << "its scene's unload destroys it";
    EXPECT_NE(ScreenLoader::GetEntry(Text("Unloaded"), false), nullptr) << "until the end of the frame";
    // The entry of the unloaded scene goes with this frame's late tick, while the kept scene's
    // entry still points to its screen.
    Frame();
    EXPECT_EQ(ScreenLoader::GetEntry(Text("Unloaded"), false), nullptr);
    EXPECT_EQ(ScreenLoader::GetEntry(Text("Kept"), false)->screen, kept);

    NotingScreen::s_Notes.clear();
    ScreenLoader::Open(Text("Kept"), TaggedArgs::New("again"));
    // A hidden screen is reopened like a showing one, arguments first and without waiting for a
    // frame. Only get_WasOpen tells the two cases apart.
    EXPECT_THAT(NotingScreen::s_Notes, ElementsAre("Kept: args again", "Kept: shown"));
    EXPECT_FALSE(kept->get_WasOpen()) << "it was hidden";
    EXPECT_TRUE(kept->get_IsVisible());
    EXPECT_EQ(LoadsOf("Kept"), 1) << "reopened without a load";
}

TEST_F(ScreenLoaderTest, BackIsSwallowedDuringALoadGoesToTheTopmostScreenAndIsRefusedWithNothingOpen)
{
    EXPECT_FALSE(ScreenLoader::HandleBack());
    NotingScreen* first = OpenAndArrive("First", TaggedArgs::New("first"));
    NotingScreen* second = OpenAndArrive("Second", TaggedArgs::New("second"));
    // Third is requested but has not arrived, so a load is in progress. HandleBack then returns
    // true although it closes nothing.
    ScreenLoader::Open(Text("Third"), nullptr);
    EXPECT_TRUE(ScreenLoader::HandleBack());
    EXPECT_THAT(OpenNames(), ElementsAre("First", "Second")) << "nothing changes during a load";
    Arrive("Third")->refuses = true;
    Frame();
    EXPECT_TRUE(ScreenLoader::HandleBack()) << "a refusing screen still consumes the request";
    EXPECT_THAT(OpenNames(), ElementsAre("First", "Second", "Third"));
    // Puts Second at the end of the open list, past the refusing Third, so the next back request
    // reaches a screen that agrees to close.
    second->SetOpen(false);
    ScreenLoader::get_OpenScreens()->AddLast(second);
    EXPECT_TRUE(ScreenLoader::HandleBack());
    EXPECT_THAT(OpenNames(), ElementsAre("First", "Third"));
    // Closing by back reports false to the opener, and only the topmost screen is affected.
    EXPECT_THAT(TaggedArgs::s_Heard, ElementsAre("second false"));
    EXPECT_TRUE(ScreenLoader::IsOpen(first));
}

TEST_F(ScreenLoaderTest, CloseAllStopsAtTheFirstRefusingScreenFromTheTop)
{
    NotingScreen* first = OpenAndArrive("First", TaggedArgs::New("first"));
    OpenAndArrive("Middle", TaggedArgs::New("middle"), false, true);
    OpenAndArrive("Top", TaggedArgs::New("top"));
    NotingScreen::s_Notes.clear();
    // The close is not undone when it stops halfway: Top is already closed and its opener told
    // when Middle refuses, so false can come back with fewer screens open.
    EXPECT_FALSE(ScreenLoader::CloseAll());
    EXPECT_THAT(OpenNames(), ElementsAre("First", "Middle"));
    EXPECT_THAT(TaggedArgs::s_Heard, ElementsAre("top false"));
    EXPECT_THAT(NotingScreen::s_Notes, ElementsAre("Top: close false", "Top: closed")) << "the first is not asked";

    // CloseNow does not ask CanClose, so it closes Middle although that screen still refuses. With
    // it gone, CloseAll gets down to First.
    ScreenLoader::GetScreen(Text("Middle"))->CloseNow(false);
    EXPECT_TRUE(ScreenLoader::CloseAll());
    EXPECT_FALSE(ScreenLoader::IsOpen(first));
    EXPECT_FALSE(ScreenLoader::IsAnyScreenOpen());
    EXPECT_TRUE(ScreenLoader::CloseAll()) << "nothing open: nothing refuses";
}

TEST_F(ScreenLoaderTest, QueuedRequestsOpenTheFirstOfTheHighestPriorityOnlyWhenNothingIsOpenOrLoading)
{
    // The priorities are 5, 9 and 9. The highest is 9, and of the two requests sharing it the
    // earlier one wins, so NineA is loaded.
    ScreenLoader::Enqueue(Text("Five"), TaggedArgs::New("5"), 5);
    ScreenLoader::Enqueue(Text("NineA"), TaggedArgs::New("9a"), 9);
    ScreenLoader::Enqueue(Text("NineB"), TaggedArgs::New("9b"), 9);
    EXPECT_EQ(LoadsOf("NineA"), 0) << "served at the end of the frame";
    Frame();
    EXPECT_EQ(LoadsOf("NineA"), 1);
    EXPECT_EQ(LoadsOf("Five") + LoadsOf("NineB"), 0);
    // Serving one request empties the whole queue, so Five and NineB are dropped and do not wait
    // for their turn.
    EXPECT_EQ(ScreenLoader::get_PendingRequests()->get_Count(), 0);
    Arrive("NineA");
    Frame();
    EXPECT_THAT(NotingScreen::s_Notes, ElementsAre("NineA: shown", "NineA: args 9a"));

    // Even a priority of 100 does not get past an open screen; the request is discarded at the end
    // of the frame.
    ScreenLoader::Enqueue(Text("Later"), nullptr, 100);
    Frame();
    EXPECT_EQ(LoadsOf("Later"), 0) << "dropped: a screen was open";
    EXPECT_EQ(ScreenLoader::get_PendingRequests()->get_Count(), 0);
    ScreenLoader::GetScreen(Text("NineA"))->CloseNow(true);
    Frame();
    // A second frame makes sure that neither the closing nor the frame after it brings the dropped
    // request back.
    Frame();
    EXPECT_EQ(LoadsOf("Later"), 0) << "a dropped request is not served later";
}

TEST_F(ScreenLoaderTest, EmptyNamesAndMissingRequestsAreLoggedAndChangeNothing)
{
    // An empty name and a null one are treated alike, each logging the error once, hence the count
    // of 2.
    ScreenLoader::Open(Text(""), nullptr);
    ScreenLoader::Open(nullptr, nullptr);
    EXPECT_EQ(ErrorsContaining(ScreenLoader::kEmptyOpenMessage), 2);
    ScreenLoader::Enqueue(Text(""), nullptr, 1);
    ScreenLoader::Enqueue(nullptr);
    EXPECT_EQ(ErrorsContaining(ScreenLoader::kBadRequestMessage), 2);
    EXPECT_EQ(ScreenLoader::get_PendingRequests()->get_Count(), 0);
    EXPECT_EQ(ScreenLoader::get_Entries()->get_Count(), 0);
    EXPECT_FALSE(ScreenLoader::IsAnySceneLoading());
    // Passing true makes a missing entry, and an empty name is complained about but not turned
    // down. With false, as for "Absent" below, a missing entry gives null.
    EXPECT_NE(ScreenLoader::GetEntry(Text(""), true), nullptr);
    EXPECT_EQ(ErrorsContaining(ScreenEntry::kEmptyNameMessage), 1) << "the entry is made all the same";
    EXPECT_EQ(ScreenLoader::GetEntry(Text("Absent"), false), nullptr);
}

TEST_F(ScreenLoaderTest, AScreenLoadedByOtherMeansRegistersWithoutBeingShown)
{
    NotingScreen* screen = Arrive("Elsewhere");
    Frame();
    // SetArgs still runs, with null, but OnShown does not, so the absence of a "shown" note is
    // part of the check.
    EXPECT_THAT(NotingScreen::s_Notes, ElementsAre("Elsewhere: args none"));
    EXPECT_FALSE(ScreenLoader::IsOpen(screen));
    EXPECT_EQ(ScreenLoader::GetScreen(Text("Elsewhere")), screen);
}

TEST_F(ScreenLoaderTest, ADestroyedScreenLeavesTheOpenListAndIsLoadedAgainOnTheNextOpen)
{
    NotingScreen* screen = OpenAndArrive("Gone", nullptr);
    // The object is destroyed at once and no frame follows, so the screen has to leave the open
    // list during its own destruction.
    KestrumEngine::Object::DestroyImmediate(screen->get_gameObject());
    EXPECT_FALSE(ScreenLoader::IsAnyScreenOpen());
    ScreenLoader::Open(Text("Gone"), nullptr);
    // One load comes from the first opening and one from this one. A registry still holding the
    // destroyed screen would stay at 1.
    EXPECT_EQ(LoadsOf("Gone"), 2);
    EXPECT_TRUE(ScreenLoader::IsAnySceneLoading());
}
}
