#include "Game/Model/Creatures/Progress/PlayerProgress.h"
#include "Game/Model/Scenes/Progress/RowTable.h"
#include "Game/Model/Screens/ScreenEntry.h"
#include "Game/Model/Screens/ScreenLoader.h"
#include "Game/Model/TapLoop/LevelledEntriesModel.h"
#include "Game/Model/TapLoop/LevelledEntry.h"
#include "Game/Model/TapLoop/LevelledEntryTable.h"
#include "Game/Model/TapLoop/TapModel.h"
#include "Game/Views/TapLoop/BattleHudOpeners.h"
#include "Game/Views/TapLoop/LevelledEntryScreen.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "Tests/Game/Views/TapLoop/LevelledEntryTestSupport.h"
#include "Tests/Support/GameDataTestSupport.h"
#include "Tests/Support/ProgressionTestSupport.h"
#include "Tests/Support/ScreenTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace battle_hud_openers_tests
{
corvane::String* OpenerText(const char* text)
{
    return corvane::String::New(text);
}

// Six entries of at most 10 levels, the second without a cap, in a running game; the HUD's
// openers on an object of their own.
class BattleHudOpenersTest : public kestrum::test::ScreenFixture
{
protected:
    void SetUp() override
    {
        ScreenFixture::SetUp();
        m_GameData = std::make_unique<kestrum::test::InstalledGameData>();
        LevelledEntryTable* table = kestrum::test::InstallLevelledEntryTable(m_GameData->data);
        (*table->definitions)[1]->hasMaximum = false;
        m_Progress = PlayerProgress::New(m_WalletStore, m_ProgressStore, m_ExtraStore, m_LocalStore, false);
        kestrum::test::InstalledGameData::Run(m_Progress);
        m_Model = m_Progress->get_LevelledEntries();
        m_Model->Load();
        m_Openers = DestroyedAtTearDown(KestrumEngine::GameObject::New(OpenerText("Battle HUD")))
                        ->AddComponent<BattleHudOpeners>();
    }
    void TearDown() override
    {
        m_Progress->get_TapModel()->Release();
        kestrum::test::InstalledGameData::Run(nullptr);
        m_GameData.reset();
        ScreenFixture::TearDown();
    }
    void SetLevels(const std::vector<int32_t>& levels)
    {
        for (size_t id = 0; id < levels.size(); ++id)
            m_Model->GetEntry(static_cast<int32_t>(id))->level = levels[id];
    }
    bool Logged(const std::string& fragment) const
    {
        const auto entries = m_Log->Entries();
        return std::any_of(entries.begin(), entries.end(), [&](const kestrum::test::LogEntryRecorder::Entry& entry) {
            return entry.message.find(fragment) != std::string::npos;
        });
    }

    std::unique_ptr<kestrum::test::InstalledGameData> m_GameData;
    PlayerProgress* m_Progress = nullptr;
    LevelledEntriesModel* m_Model = nullptr;
    BattleHudOpeners* m_Openers = nullptr;
};

TEST_F(BattleHudOpenersTest, TheEntryShownIsTheFirstByIdBelowItsCapOrTheFirstWhenEveryOneIsCapped)
{
    const struct
    {
        const char* name;
        std::vector<int32_t> levels;
        int32_t shown;
    } cases[] = {
        {"a new player", {0, 0, 0, 0, 0, 0}, 0},
        {"the first capped", {10, 0, 0, 0, 0, 0}, 1},
        // The second entry has no cap, so no level is its last.
        {"the first capped, the second far up", {10, 500, 0, 0, 0, 0}, 1},
        {"levels above the cap count as capped", {12, 500, 3, 0, 0, 0}, 1},
        {"every capped entry is skipped", {10, 3, 10, 10, 10, 10}, 1},
        {"the first taken, below its cap", {4, 0, 0, 0, 0, 0}, 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        SetLevels(c.levels);
        LevelledEntry* shown = BattleHudOpeners::EntryToShow(m_Model);
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(shown->get_Id(), c.shown);
    }
    // With a cap on the second too, every entry at its cap: the first is shown.
    (*m_Model->GetEntry(1)->definition).hasMaximum = true;
    SetLevels({10, 10, 10, 10, 10, 10});
    EXPECT_EQ(BattleHudOpeners::EntryToShow(m_Model)->get_Id(), 0);
    EXPECT_EQ(BattleHudOpeners::EntryToShow(nullptr), nullptr);
}

TEST_F(BattleHudOpenersTest, EachButtonOpensItsScreenByNameAndTheEntryScreenIsToldTheEntry)
{
    SetLevels({10, 2, 0, 0, 0, 0});
    m_Openers->OpenLevelledEntry();
    ScreenEntry* entry = ScreenLoader::GetEntry(OpenerText(LevelledEntryScreen::kSceneName), false);
    ASSERT_NE(entry, nullptr);
    auto* request = dynamic_cast<LevelledEntryRequest*>(entry->pendingArgs);
    ASSERT_NE(request, nullptr) << "the screen is opened with an entry request";
    EXPECT_EQ(request->entry, m_Model->GetEntry(1));
    m_Openers->OpenItemList();
    m_Openers->OpenHeroOffer();
    for (const char* scene : {"LevelledEntryScreen", "ItemListScreen", "HeroOfferScreen"})
        EXPECT_EQ(m_SceneLoads.LoadsOf(scene), 1) << scene;
}

TEST_F(BattleHudOpenersTest, WithoutARunningGameTheEntryButtonOpensNothingAndSaysWhy)
{
    kestrum::test::InstalledGameData::Run(nullptr);
    m_Openers->OpenLevelledEntry();
    EXPECT_EQ(m_SceneLoads.LoadsOf(LevelledEntryScreen::kSceneName), 0);
    EXPECT_TRUE(Logged(BattleHudOpeners::kNoEntryMessage));
    kestrum::test::InstalledGameData::Run(m_Progress);
}
}
