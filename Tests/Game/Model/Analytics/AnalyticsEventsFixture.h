#pragma once

#include "Game/Model/Analytics/AnalyticsDispatcher.h"
#include "Game/Model/Analytics/AnalyticsEvents.h"
#include "Game/Model/Backend/BackendSessionState.h"
#include "Game/Model/Creatures/Common/StageRef.h"
#include "Game/Model/Creatures/Progress/Game.h"
#include "Game/Model/Creatures/Progress/PlayerProgress.h"
#include "Game/Model/Creatures/Wallet/Wallet.h"
#include "Game/Model/Scenes/Progress/CurrencyAccount.h"
#include "Game/Model/Scenes/Progress/CurrencyAccountEvents.h"
#include "Game/Model/Scenes/Progress/StageProgressModel.h"
#include "Game/Model/TapLoop/LevelledEntriesModel.h"
#include "Game/Model/TapLoop/LevelledEntry.h"
#include "Game/Model/TapLoop/LevelledEntryTable.h"
#include "Game/Model/TapLoop/TapModel.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/Action.h"
#include "Platform/Corvane/System/Clock.h"
#include "Platform/Services/ProductAnalyticsStandIn.h"
#include "Tests/Support/GameFixture.h"
#include "Tests/Support/ProgressionTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace analytics_events_tests
{
using services::ProductAnalyticsStandIn;

inline corvane::String* EventsText(const char* text)
{
    return corvane::String::New(text);
}

class AnalyticsEventsTest : public kestrum::test::GameFixture
{
protected:
    void SetUp() override
    {
        GameFixture::SetUp();
        // Taken before the test creates any model, as the mark that TearDown compares with once
        // the models are released.
        m_ResetHandlersBefore = kestrum::test::CountResetHandlers();
        ProductAnalyticsStandIn::Get().Reset();
        ProductAnalyticsStandIn::Get().Initialise("events-tests");
        AnalyticsDispatcher::listener = nullptr;
        // With tracking off the dispatcher sends no events, and every check for a sent event would
        // fail.
        BackendSessionState::AdvertisingTrackingEnabled = true;
        // Each test starts at the same clock time, so send times remembered from an earlier test
        // would hold back this one's first events.
        AnalyticsEvents::throttle = nullptr;
        AnalyticsEvents::lastReportedHighestStage = 0;
        corvane::SetClockForTests(kStart);
    }
    void TearDown() override
    {
        // Handlers come off first, so nothing raised while the models are released can reach a
        // builder.
        AnalyticsEvents::Unsubscribe();
        AnalyticsDispatcher::listener = nullptr;
        AnalyticsEvents::throttle = nullptr;
        AnalyticsEvents::lastReportedHighestStage = 0;
        AnalyticsEvents::aggregatedEntry = nullptr;
        AnalyticsEvents::aggregatedCount = 0;
        AnalyticsEvents::aggregatedTotal = 0.0;
        // Tests that never call StartProgress have no models to release.
        if (m_Progress != nullptr)
        {
            kestrum::test::ReleaseModels(m_Progress);
            Game::set_Progress(nullptr);
        }
        // Runs after the release, because the models are expected to take their handlers off
        // there. Fewer handlers than before is accepted.
        EXPECT_LE(kestrum::test::CountResetHandlers(), m_ResetHandlersBefore) << "a handler is left on the reset";
        corvane::ClearClockForTests();
        BackendSessionState::AdvertisingTrackingEnabled = false;
        ProductAnalyticsStandIn::Get().Reset();
        GameFixture::TearDown();
    }
    // The builders without the snapshot every event gets while they are enabled (tested on its
    // own), so that a builder's parameters are all an event holds.
    static void EnableBuilders()
    {
        // The order matters: Enable installs the snapshot listener, so clearing it first would
        // have no effect.
        AnalyticsEvents::Enable();
        AnalyticsDispatcher::listener = nullptr;
    }
    // An entry definition priced from 10 with price(n) = ceil(price(n - 1) ^ 1.5 + 1): 33, 191, 2641.
    static LevelledEntryDefinition* FrostSigilDefinition()
    {
        auto* definition =
            static_cast<LevelledEntryDefinition*>(corvane::NewObject(corvane::ClassOf<LevelledEntryDefinition>()));
        definition->id = LevelledEntryId::FrostSigil;
        definition->baseCost = 10.0;
        definition->costExponent = 1.5;
        definition->costAddend = 1.0;
        return definition;
    }
    void StartProgress()
    {
        // The game data is installed before the progress is created and run. The fixture owns it,
        // and it outlives the release of the models in TearDown.
        m_Installed = std::make_unique<kestrum::test::InstalledGameData>();
        m_Progress = PlayerProgress::New(m_WalletStore, m_ProgressStore, m_ExtraStore, m_LocalStore, false);
        kestrum::test::InstalledGameData::Run(m_Progress);
    }
    void ReachStage(int32_t stage, bool highest)
    {
        StageProgressModel* stages = m_Progress->get_StageProgress();
        stages->SetStage(StageRef::New(stage), 0, false);
        // Without the flag the highest stage stays where it was, so ReachStage(12, true) and then
        // ReachStage(9, false) leaves the player three stages behind.
        if (highest)
            stages->SetHighestToCurrent();
    }
    // Matches the whole name and keeps the order of sending, so an index tells which send is
    // meant.
    static std::vector<std::string> Sent(const std::string& name)
    {
        std::vector<std::string> sent;
        for (const auto& [event, json] : ProductAnalyticsStandIn::Get().Events())
            if (event == name)
                sent.push_back(json);
        return sent;
    }

    // In ticks of 100 nanoseconds: adding 10,000,000 moves the clock by one second.
    static constexpr int64_t kStart = 638000000000000000;
    std::unique_ptr<kestrum::test::InstalledGameData> m_Installed;
    PlayerProgress* m_Progress = nullptr;
    int32_t m_ResetHandlersBefore = 0;
};
}
