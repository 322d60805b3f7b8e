// The requests the game's rules make of the screens and views: each reaches the screen or the
// live view that answers it, and does what it does without the view when no answer is installed.
#include "Game/Model/Purchasing/Stores/FallbackStore.h"
#include "Game/Model/Screens/BusyKind.h"
#include "Game/Model/Screens/OfferTable.h"
#include "Game/Model/Screens/ScreenEntry.h"
#include "Game/Model/Screens/ScreenLoader.h"
#include "Game/Model/Screens/ViewRequests.h"
#include "Game/Views/SceneFlow/SyncMessageScreen.h"
#include "Game/Views/Screens/BusyOverlay.h"
#include "Game/Views/Screens/MessageScreen.h"
#include "Game/Views/Screens/NotificationPromptScreen.h"
#include "Game/Views/Screens/RevealScreen.h"
#include "Game/Views/Screens/RewardScreen.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Objects/ScriptableObject.h"
#include "Tests/Support/ScreenTestSupport.h"

#include <gtest/gtest.h>

#include <string>

// Named, so that its using-declarations stay out of the other test files of the batch.
namespace view_requests_tests
{
using KestrumEngine::GameObject;

corvane::String* Str(const char* text)
{
    return corvane::String::New(text);
}

// A null text becomes a visible marker, so a missing string fails a comparison and is not
// dereferenced. It also keeps null apart from an empty string.
std::string Utf8(corvane::String* text)
{
    return text != nullptr ? text->ToUtf8() : "(null)";
}

class ViewRequestsTest : public kestrum::test::ScreenFixture
{
protected:
    // The answers and the overlay are static. Restoring them here keeps the test that empties the
    // answers from affecting those that run after it.
    void TearDown() override
    {
        ViewRequests::answers = m_Installed;
        BusyOverlay::instance = nullptr;
        ScreenFixture::TearDown();
    }

    int LoadsOf(const char* sceneName) const { return m_SceneLoads.LoadsOf(sceneName); }
    // The arguments the latest open of the scene handed the screen loader.
    static ScreenArgs* PendingArgsOf(const char* sceneName)
    {
        // With false, a scene that has no entry gives null, which the caller then sees as null
        // arguments.
        ScreenEntry* entry = ScreenLoader::GetEntry(Str(sceneName), false);
        return entry != nullptr ? entry->pendingArgs : nullptr;
    }

    // A copy, taken when the fixture is constructed and so before a test body can replace the
    // answers. GoogleTest constructs a new fixture for each test.
    const ViewAnswers m_Installed = ViewRequests::answers;
};

// Each screen's answer opens its scene with arguments of the screen's own class that carry the
// request's values.
TEST_F(ViewRequestsTest, EachScreenRequestOpensItsSceneWithTheScreensArguments)
{
    // Both steps are plain function pointers, so the lambdas in the table must not capture
    // anything.
    struct Case
    {
        const char* name;
        void (*request)();
        const char* sceneName;
        // The arguments hold what was asked for.
        bool (*carries)(ScreenArgs* args);
    };
    const Case cases[] = {
        {"reward", [] { ViewRequests::OpenReward(12.5); }, RewardScreen::kSceneName,
         [](ScreenArgs* args) {
             // The cast gives null both for arguments of another class and for no arguments at
             // all, so either one fails the case without a crash.
             auto* reward = dynamic_cast<RewardScreen::Args*>(args);
             return reward != nullptr && reward->amount == 12.5;
         }},
        {"message", [] { ViewRequests::OpenMessage(Str("Title"), Str("Body"), false, nullptr); },
         MessageScreen::kSceneName,
         [](ScreenArgs* args) {
             auto* message = dynamic_cast<MessageScreen::Args*>(args);
             // The null check stands first because the later terms read through the pointer.
             return message != nullptr && Utf8(message->title) == "Title" && Utf8(message->message) == "Body" &&
                    !message->showExtra;
         }},
        {"notification prompt", [] { ViewRequests::OpenNotificationPrompt(nullptr); },
         NotificationPromptScreen::kSceneName,
         [](ScreenArgs* args) { return dynamic_cast<NotificationPromptScreen::Args*>(args) != nullptr; }},
        {"reveal",
         [] {
             // The offer is recognised by its id, so the check proves that the entry itself
             // reached the arguments.
             auto* offer = KestrumEngine::ScriptableObject::CreateInstance<OfferEntry>();
             offer->id = Str("offer");
             ViewRequests::OpenReveal(offer);
         },
         RevealScreen::kSceneName,
         [](ScreenArgs* args) {
             auto* reveal = dynamic_cast<RevealArgs*>(args);
             return reveal != nullptr && reveal->entry != nullptr && Utf8(reveal->entry->id) == "offer";
         }},
        {"sync message", [] { ViewRequests::OpenSyncMessage(Str("failed"), nullptr, true, false); },
         SyncMessageScreen::kSceneName,
         [](ScreenArgs* args) {
             auto* sync = dynamic_cast<SyncMessageScreen::Args*>(args);
             return sync != nullptr && Utf8(sync->message) == "failed" && sync->retryAllowed && !sync->secondMode;
         }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        c.request();
        // The cases open different scenes, so one load for each shows that a request opened its
        // own scene exactly once.
        EXPECT_EQ(LoadsOf(c.sceneName), 1);
        EXPECT_TRUE(c.carries(PendingArgsOf(c.sceneName)));
    }
}

// The first push is made with no overlay and must be lost, not counted later when an overlay
// appears.
TEST_F(ViewRequestsTest, BusyRequestsCountOnTheLiveOverlayAndAreIgnoredWithoutOne)
{
    BusyOverlay::instance = nullptr;
    ViewRequests::PushBusy(BusyKind::Plain);

    GameObject* host = DestroyedAtTearDown(GameObject::New(Str("Busy")));
    // Adding the component is enough to make it the live instance, as the assertion below
    // confirms.
    host->AddComponent<BusyOverlay>();
    ASSERT_NE(BusyOverlay::get_Instance(), nullptr);
    EXPECT_EQ(BusyOverlay::get_Count(), 0) << "a push without an overlay is not kept for a later one";
    ViewRequests::PushBusy(BusyKind::Plain);
    ViewRequests::PushBusy(BusyKind::Plain);
    EXPECT_EQ(BusyOverlay::get_Count(), 2);
    // Pushes are counted and not merged: two pushes and one pop leave 1, so the overlay is still
    // wanted.
    ViewRequests::PopBusy(BusyKind::Plain);
    EXPECT_EQ(BusyOverlay::get_Count(), 1);
}

// With no answers installed, opening does nothing, questions give false or an empty text, and the
// store request still returns a usable store.
TEST_F(ViewRequestsTest, WithoutAnswersTheRequestsDoNothingAndGiveTheirDefaults)
{
    // An empty value clears all the answers at once; TearDown puts the installed ones back.
    ViewRequests::answers = {};
    ViewRequests::OpenReward(3.0);
    ViewRequests::OpenMessage(Str("Title"), Str("Body"), true, nullptr);
    EXPECT_EQ(LoadsOf(RewardScreen::kSceneName), 0);
    EXPECT_EQ(LoadsOf(MessageScreen::kSceneName), 0);
    EXPECT_FALSE(ViewRequests::IsHintLoaded());
    EXPECT_FALSE(ViewRequests::IsFirstSceneLoaded());
    EXPECT_FALSE(ViewRequests::EnqueueAdditiveScene(Str("Location")));
    EXPECT_FALSE(ViewRequests::PlayStageWarp(1, 5, nullptr, nullptr));
    // The default is an empty string and not null, which Utf8 would show as "(null)".
    EXPECT_EQ(Utf8(ViewRequests::ShopOpenSource()), "");
    FallbackStore* store = ViewRequests::MakeFallbackStoreDialog(FallbackStoreUiMode::ConfirmOrCancel);
    ASSERT_NE(store, nullptr);
    // Compares the class descriptors by address, so the store must be exactly a FallbackStore; an
    // object of a derived class would fail.
    EXPECT_EQ(&store->GetClass(), &corvane::ClassOf<FallbackStore>()) << "the store that grants at once";
}
}
