/*
 * Surrounds a session test with a clean game: class-level state is wiped, five stores are
 * registered under the names the session looks up, and requests for a main scene end in a recorder
 * instead of a real load. Set-up runs from the base fixture outwards and tear-down runs back the
 * other way, with the session unsubscribed while it can still be reached. The wipe is static and
 * the registration is separate, so a derived fixture can repeat both within one test to start
 * another session.
 */
#pragma once

#include "Game/Base/SaveData/KeyValueStore.h"
#include "Game/Base/SaveData/StoreRegistry.h"
#include "Game/Model/Analytics/AnalyticsDispatcher.h"
#include "Game/Model/Analytics/AnalyticsEvents.h"
#include "Game/Model/Backend/BackendProfile.h"
#include "Game/Model/Creatures/Common/SessionClock.h"
#include "Game/Model/Creatures/Progress/Game.h"
#include "Game/Model/Creatures/Progress/PlayerProgress.h"
#include "Game/Model/PlatformServices/AccountRecord.h"
#include "Game/Model/PlatformServices/GameCenterService.h"
#include "Game/Model/PlatformServices/LoginFlow.h"
#include "Game/Model/PlatformServices/SocialLogin.h"
#include "Game/Model/SceneFlow/CloudStoreSync.h"
#include "Game/Model/SceneFlow/SingleInstance.h"
#include "Game/Model/Scenes/Session/FriendDataRequest.h"
#include "Game/Model/Scenes/Session/GameSession.h"
#include "Game/Model/Screens/PopupService.h"
#include "Game/Model/Screens/SceneLoadCompleted.h"
#include "Game/Model/Screens/ViewRequests.h"
#include "Game/Model/TapLoop/GameplayLocks.h"
#include "Game/Views/Creatures/Common/GameClock.h"
#include "Game/Views/Presentation/GameAudio.h"
#include "Platform/Corvane/String.h"
#include "Platform/Services/ProductAnalyticsStandIn.h"
#include "Tests/Support/GameCenterTestSupport.h"
#include "Tests/Support/GameFixture.h"
#include "Tests/Support/ProgressionTestSupport.h"

#include <memory>

namespace kestrum::test
{
// The fixture's stores registered under the session's store names; the older store the
// migration stamps is one of its own. The scene flow only notes the main scene the session asks
// for. Everything the session's start and its events leave in class-level state is forgotten
// before and after each test.
class GameSessionFixture : public GameFixture
{
protected:
    void SetUp() override
    {
        GameFixture::SetUp();
        // Runs after the base set-up and before the stores are registered, so nothing left in
        // static members by an earlier test reaches the session under test.
        ForgetTheGame();
        m_GameData = std::make_unique<InstalledGameData>();
        // Has to exist before RegisterStores, which hands this pointer to the registry under the
        // game store's name.
        m_OlderStore = KeyValueStore::New(NotingDictionaryBackend::New(4));
        RegisterStores();
        ViewRequests::answers.openFirstScene = &NoteMainScene;
        ViewRequests::answers.openSecondScene = &NoteMainScene;
    }
    void TearDown() override
    {
        // Puts back the whole set of answers, including those the test itself may have changed,
        // not just the two scene openers.
        ViewRequests::answers = m_Answers;
        // Must come before ForgetTheGame, which clears the session pointer; after that the session
        // could no longer be reached to take its handlers off. The two expectations below depend
        // on this call as well.
        if (Game::get_Session() != nullptr)
            Game::get_Session()->Unsubscribe();
        // Ending the session released the analytics builders: nothing is left for later tests.
        EXPECT_FALSE(AnalyticsEvents::subscribed);
        EXPECT_EQ(AnalyticsEvents::handlers, nullptr);
        ForgetTheGame();
        m_GameData.reset();
        GameFixture::TearDown();
    }
    void RegisterStores()
    {
        StoreRegistry::Register(corvane::String::New(GameSession::kCurrencyStoreName), m_WalletStore);
        StoreRegistry::Register(corvane::String::New(GameSession::kProgressStoreName), m_ProgressStore);
        StoreRegistry::Register(corvane::String::New(GameSession::kZoneStoreName), m_ExtraStore);
        StoreRegistry::Register(StoreRegistry::SettingsStoreName(), m_LocalStore);
        StoreRegistry::Register(StoreRegistry::GameStoreName(), m_OlderStore);
    }
    // Drops references without unsubscribing anything, so a caller with a live session calls
    // Unsubscribe on it first. Events are set to null as a whole, which removes handlers whoever
    // added them.
    static void ForgetTheGame()
    {
        Game::session = nullptr;
        Game::progress = nullptr;
        Game::SyncStarted = nullptr;
        Game::SyncFinished = nullptr;
        Game::GameplayReset = nullptr;
        AnalyticsDispatcher::initialized = false;
        AnalyticsDispatcher::reported = nullptr;
        GameAudio::s_Instance = nullptr;
        SingleInstance::initialized = false;
        BackendSessionState::profile = nullptr;
        kestrum::test::ResetGameCenter();
        CloudStoreSync::Clear();
        SessionClock::GoingAway = nullptr;
        SessionClock::Ticked = nullptr;
        SessionClock::Resumed = nullptr;
        GameClock::instance = nullptr;
        AnalyticsDispatcher::listener = nullptr;
        AnalyticsDispatcher::userProperties = nullptr;
        services::ProductAnalyticsStandIn::Get().Reset();
        SocialLogin::LoginResult = nullptr;
        SocialLogin::LoginStateChanged = nullptr;
        LoginFlow::LoginCompleted = nullptr;
        FriendDataRequest::Completed = nullptr;
        PlayerProgress::Loaded = nullptr;
        PlayerProgress::FocusChanged = nullptr;
        PlayerProgress::ResetDone = nullptr;
        PopupService::s_Instance = nullptr;
        s_MainSceneOpened = nullptr;
        GameplayLocks::Changed = nullptr;
        AccountRecord::s_Instance = nullptr;
    }

    // The callback of the main scene the session last asked to open (a restored progress's), none
    // until it asks.
    static SceneLoadCompleted* RestoredPopup() { return s_MainSceneOpened; }
    // Keeps the latest callback and overwrites the one before. A request made with a null callback
    // looks the same as no request.
    static void NoteMainScene(SceneLoadCompleted* callback) { s_MainSceneOpened = callback; }

    // Static because the scene openers are plain function pointers and carry no fixture with them;
    // ForgetTheGame therefore has to clear it between sessions.
    static inline SceneLoadCompleted* s_MainSceneOpened = nullptr;
    // Copied while the fixture is constructed, which googletest does before SetUp, so it holds the
    // answers from before the recorder was put in.
    const ViewAnswers m_Answers = ViewRequests::answers;
    std::unique_ptr<InstalledGameData> m_GameData;
    KeyValueStore* m_OlderStore = nullptr;
};
}
