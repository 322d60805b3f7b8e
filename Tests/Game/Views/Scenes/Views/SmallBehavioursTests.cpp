/*
 * Tests four small pieces against one running game: a fader moved by the frame loop, lock holders
 * that act when enabled and disabled, keyed values written to the wallet's store, and a relay that
 * passes animation events to callbacks. The fixture installs the game data, creates a player's
 * progress on the fixture's stores and makes it the running one. The lock and value tests then
 * read their models from that progress, while the other two need only their own component.
 */
#include "Game/Base/GameAssembly.h"
#include "Game/Base/SaveData/KeyValueStore.h"
#include "Game/Model/Creatures/Progress/PlayerProgress.h"
#include "Game/Model/Scenes/Progress/KeyedValuesModel.h"
#include "Game/Model/TapLoop/GameplayLocks.h"
#include "Game/Views/Scenes/Views/AnimationEventRelay.h"
#include "Game/Views/Scenes/Views/GameplayLockHolder.h"
#include "Game/Views/Scenes/Views/MaterialFader.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/Action.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "Tests/Support/GameFixture.h"
#include "Tests/Support/ProgressionTestSupport.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
using KestrumEngine::GameObject;

// Counts the relay's callbacks.
class RelayProbe : public corvane::Object
{
    CORVANE_CLASS(RelayProbe, corvane::Object)
    static void OnFirst() { ++s_First; }
    // Static, so it keeps its value between tests; the relay test sets it to 0 before use.
    static inline int s_First = 0;
};

class SmallBehavioursTest : public kestrum::test::GameFixture
{
protected:
    // The game data has to be installed before the progress is created, and TearDown goes the
    // other way: the progress stops being the running one before the data goes.
    void SetUp() override
    {
        GameFixture::SetUp();
        m_GameData = std::make_unique<kestrum::test::InstalledGameData>();
        m_Progress = PlayerProgress::New(m_WalletStore, m_ProgressStore, m_ExtraStore, m_LocalStore, false);
        kestrum::test::InstalledGameData::Run(m_Progress);
    }
    void TearDown() override
    {
        kestrum::test::InstalledGameData::Run(nullptr);
        m_GameData.reset();
        GameFixture::TearDown();
    }
    MaterialFader* NewFader(float speed)
    {
        auto* fader = GameObject::New(corvane::String::New("Fader"))->AddComponent<MaterialFader>();
        fader->speed = speed;
        return fader;
    }

    std::unique_ptr<kestrum::test::InstalledGameData> m_GameData;
    PlayerProgress* m_Progress = nullptr;
};

// A negative speed gives the same fade as a positive one, so only its size counts. After 19 frames
// of 0.25 s at 0.2 per second the value is about 0.95. Two more frames would carry it past 1, but
// it stops exactly on the target.
TEST_F(SmallBehavioursTest, AFaderReachesItsTargetAtItsRateAndStopsOnIt)
{
    for (float speed : {0.2f, -0.2f})
    {
        SCOPED_TRACE(speed);
        MaterialFader* fader = NewFader(speed);
        fader->SetTarget(2.0f);
        m_Loop->RunFrames(19); // 4.75 seconds
        EXPECT_GT(fader->get_CurrentValue(), 0.9f);
        EXPECT_LT(fader->get_CurrentValue(), 1.0f);
        m_Loop->RunFrames(2);
        EXPECT_EQ(fader->get_CurrentValue(), 1.0f) << "the target was clamped to 1 and is met exactly";
        // One more frame shows that the value rests on the target and neither overshoots nor
        // swings back.
        m_Loop->RunFrame();
        EXPECT_EQ(fader->get_CurrentValue(), 1.0f);
        // Setting a value at once must also end the earlier fade; otherwise the next frame would
        // move it back towards 1.
        fader->SetImmediate(0.3f);
        EXPECT_FLOAT_EQ(fader->get_CurrentValue(), 0.3f) << "no fade";
        m_Loop->RunFrame();
        EXPECT_FLOAT_EQ(fader->get_CurrentValue(), 0.3f);
        // The fader is not destroyed here, so it is switched off before the next pass runs frames
        // on the same loop.
        fader->get_gameObject()->SetActive(false);
    }
}

// Locks are kept by key and not counted per holder: two enabled holders leave one entry, and the
// first one disabled removes it for both. Disabling the other holder then finds no lock, which
// does no harm, and enabling it again takes the lock anew.
TEST_F(SmallBehavioursTest, HoldersOfOneKeyShareOneLock)
{
    GameplayLocks* locks = m_Progress->get_GameplayLocks();
    auto* first = GameObject::New(corvane::String::New("First"))->AddComponent<GameplayLockHolder>();
    auto* second = GameObject::New(corvane::String::New("Second"))->AddComponent<GameplayLockHolder>();
    corvane::String* key = corvane::String::New(GameplayLockHolder::kDefaultLockKey);
    EXPECT_TRUE(locks->IsHeld(key));
    EXPECT_EQ(locks->keys->get_Count(), 1);
    second->set_enabled(false);
    EXPECT_FALSE(locks->IsHeld(key)) << "one entry: either holder lets it go";
    EXPECT_FALSE(locks->get_IsLocked());
    first->set_enabled(false);
    first->set_enabled(true);
    EXPECT_TRUE(locks->get_IsLocked());
}

// Nothing here asks for a save, so Increment and Set must have written to the store themselves for
// a second model on that store to load 2 and 9. A key that was never written reads as 0.
TEST_F(SmallBehavioursTest, KeyedValuesAreKeptWithTheWallet)
{
    KeyedValuesModel* values = m_Progress->get_KeyedValues();
    EXPECT_EQ(values->get_Store(), m_WalletStore);
    EXPECT_EQ(values->GetOrDefault(KeyedValueKey::RewardsClaimed), 0);
    values->Increment(KeyedValueKey::RewardsClaimed);
    values->Increment(KeyedValueKey::RewardsClaimed);
    values->Set(KeyedValueKey::OffersSeen, 9);
    KeyedValuesModel* reloaded = KeyedValuesModel::New(m_WalletStore, true);
    reloaded->Load();
    EXPECT_EQ(reloaded->GetOrDefault(KeyedValueKey::RewardsClaimed), 2);
    EXPECT_EQ(reloaded->GetOrDefault(KeyedValueKey::OffersSeen), 9);
    EXPECT_EQ(reloaded->GetOrDefault(KeyedValueKey::SessionsStarted), 0);
}

TEST_F(SmallBehavioursTest, TheRelayRunsOnlyTheCallbacksThatAreSet)
{
    RelayProbe::s_First = 0;
    auto* relay = GameObject::New(corvane::String::New("Relay"))->AddComponent<AnimationEventRelay>();
    // Both callbacks are still null, so these two calls must pass without effect.
    relay->FireFirst();
    relay->FireSecond();
    relay->onFirstEvent = static_cast<System::Action*>(System::MulticastDelegate::New(
        corvane::ClassOf<System::Action>(), nullptr, *corvane::ClassOf<RelayProbe>().FindMethod("OnFirst", 0)));
    // Now only the first callback is set. The count of exactly 1 shows that the earlier call was
    // not made up for later and that the second event does not reach the first callback.
    relay->FireFirst();
    relay->FireSecond();
    EXPECT_EQ(RelayProbe::s_First, 1);
}
}

// Listing OnFirst here makes it available to FindMethod, whose result the relay test dereferences
// unchecked.
CORVANE_DEFINE_CLASS(RelayProbe, GameAssembly, "Tests", "RelayProbe", corvane::kClassPublic, CORVANE_METHOD(OnFirst))
