/*
 * Checks how a spawner reacts when a modifier starts: it takes a count from the owned item,
 * spreads that many spawns evenly over the modifier's duration and then stops. The fixture
 * installs game data and a running progress, and keeps the host object inactive so that the tests
 * themselves call OnEnable, Update and OnDisable. A test gives the item a value with OwnCountItem,
 * starts a modifier, steps time with Frames and counts the children of the host. The item has to
 * be set before the modifier starts, because the count is taken at the start.
 */
#include "Game/Model/Creatures/Progress/PlayerProgress.h"
#include "Game/Model/Stats/ItemCollection.h"
#include "Game/Model/Stats/StatModifier.h"
#include "Game/Model/Stats/UpgradeItem.h"
#include "Game/Model/TapLoop/GameplayLocks.h"
#include "Game/Model/TapLoop/ItemDefinition.h"
#include "Game/Views/Creatures/Common/ModifierSpawner.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/TimeSpan.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Objects/Transform.h"
#include "Tests/Support/GameFixture.h"
#include "Tests/Support/ProgressionTestSupport.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
using KestrumEngine::GameObject;

// A spawner in a running game whose owned count item has the value given.
class ModifierSpawnerTest : public kestrum::test::GameFixture
{
protected:
    void SetUp() override
    {
        GameFixture::SetUp();
        // The game data is installed before the progress is created and removed after the progress
        // has stopped running.
        m_Installed = std::make_unique<kestrum::test::InstalledGameData>();
        m_Progress = PlayerProgress::New(m_WalletStore, m_ProgressStore, m_ExtraStore, m_LocalStore, false);
        kestrum::test::InstalledGameData::Run(m_Progress);
        m_Host = GameObject::New(corvane::String::New("Spawner"));
        // An inactive host gets no engine callbacks, so Frames gives exactly one Update per frame
        // and the spawner's time can be counted.
        m_Host->SetActive(false);
        m_Spawner = m_Host->AddComponent<ModifierSpawner>();
        m_Spawner->prefab = GameObject::New(corvane::String::New("Spark"));
        // Called by hand, once the prefab is set, because the inactive host will not do it. From
        // here on the spawner hears modifiers.
        m_Spawner->OnEnable();
    }
    void TearDown() override
    {
        // The counterpart of the OnEnable in SetUp, done while the progress is still the running
        // one.
        m_Spawner->OnDisable();
        kestrum::test::InstalledGameData::Run(nullptr);
        m_Installed.reset();
        GameFixture::TearDown();
    }
    void OwnCountItem(double value)
    {
        auto* definition = static_cast<ItemDefinition*>(corvane::NewObject(corvane::ClassOf<ItemDefinition>()));
        definition->baseValue = value;
        // A growth of 1 keeps the item's value at baseValue, so the tests can state the count
        // directly.
        definition->growth = 1.0;
        definition->maxLevel = 5;
        // The list is emptied first, so a second call replaces the value instead of adding a
        // second item.
        m_Progress->get_OwnedItems()->get_Items()->Clear();
        m_Progress->get_OwnedItems()->get_Items()->Add(UpgradeItem::New(0, definition, 1));
    }
    // Starts a modifier of the definition id running for the seconds.
    static StatModifier* Start(int32_t id, double seconds)
    {
        StatModifier* modifier =
            StatModifier::New(StatModifierDefinition::New(id, 1, 1.0f, false, System::TimeSpan::FromSeconds(seconds)));
        modifier->Start();
        return modifier;
    }
    // The spawner puts its objects under its own transform, so the number of children is the
    // number spawned so far.
    int32_t Spawned() { return m_Host->get_transform()->get_childCount(); }
    // Updates after one frame of the loop's 0.25 s, count times.
    void Frames(int count)
    {
        for (int i = 0; i < count; ++i)
        {
            m_Loop->RunFrame();
            m_Spawner->Update();
        }
    }

    std::unique_ptr<kestrum::test::InstalledGameData> m_Installed;
    PlayerProgress* m_Progress = nullptr;
    GameObject* m_Host = nullptr;
    ModifierSpawner* m_Spawner = nullptr;
};

TEST_F(ModifierSpawnerTest, TheOwnedValueRoundedHalfToEvenIsTheCountSpreadOverTheDuration)
{
    // Halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4, where rounding halves up would
    // give 3 and 4.
    const struct
    {
        double value;
        int32_t count;
    } cases[] = {{2.5, 2}, {3.5, 4}, {0.4, 0}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.value);
        OwnCountItem(c.value);
        // Ending the modifier at once does not cancel the run: count and active flag stay as the
        // start set them.
        Start(ModifierSpawner::kStrikeModifier, 10.0)->EndNow();
        EXPECT_EQ(m_Spawner->remaining, c.count);
        EXPECT_TRUE(m_Spawner->active);
    }
    // A count of 0 never spawns and stays active until the next modifier, also when the
    // modifier has no duration at all.
    Frames(40);
    EXPECT_EQ(Spawned(), 0);
    EXPECT_TRUE(m_Spawner->active);
    Start(ModifierSpawner::kStrikeModifier, 0.0);
    Frames(2);
    EXPECT_EQ(Spawned(), 0);
    EXPECT_TRUE(m_Spawner->active);

    // A count of 2 over 1 s makes an interval of 0.5 s, or two frames of 0.25 s: spawns come after
    // frames 2 and 4, and the second one ends the run.
    OwnCountItem(2.5);
    Start(ModifierSpawner::kStrikeModifier, 1.0);
    EXPECT_FLOAT_EQ(m_Spawner->interval, 0.5f);
    Frames(1);
    EXPECT_EQ(Spawned(), 0);
    Frames(1);
    EXPECT_EQ(Spawned(), 1);
    Frames(2);
    EXPECT_EQ(Spawned(), 2);
    EXPECT_FALSE(m_Spawner->active);
    Frames(4);
    EXPECT_EQ(Spawned(), 2);
}

TEST_F(ModifierSpawnerTest, OtherModifiersLeaveItAloneAndItsTimerStandsStillWhileLocked)
{
    OwnCountItem(3.0);
    Start(ModifierSpawner::kStrikeModifier + 1, 3.0);
    EXPECT_FALSE(m_Spawner->active);
    Start(ModifierSpawner::kStrikeModifier, 3.0);
    // 20 frames are 5 s, longer than the modifier itself. No time is saved up meanwhile, so after
    // the release a full interval of 3 s / 3 = 1 s, or 4 frames, passes before the first spawn.
    m_Progress->get_GameplayLocks()->AcquireDefault();
    Frames(20);
    EXPECT_EQ(Spawned(), 0);
    EXPECT_EQ(m_Spawner->timer, 0.0f);
    m_Progress->get_GameplayLocks()->ReleaseDefault();
    Frames(4);
    EXPECT_EQ(Spawned(), 1);

    m_Spawner->OnDisable();
    Start(ModifierSpawner::kStrikeModifier + 2, 3.0);
    // If the spawner heard the next start, remaining would become 5. It stays at 2, which is the 3
    // from before less the one spawned.
    OwnCountItem(5.0);
    auto* another = StatModifier::New(StatModifierDefinition::New(ModifierSpawner::kStrikeModifier, 1, 1.0f, false,
                                                                  System::TimeSpan::FromSeconds(1)));
    another->Start();
    EXPECT_EQ(m_Spawner->remaining, 2) << "disabled, it hears no modifier";
    // Enabled again so that the OnDisable in TearDown has its counterpart.
    m_Spawner->OnEnable();
}
}
