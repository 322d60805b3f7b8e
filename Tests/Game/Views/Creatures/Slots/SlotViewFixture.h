/*
 * Sets up a running player progress with known texts, currencies and levelled entries for the slot
 * view tests, and builds bare UI objects for them. The game data comes first, the currency and
 * entry tables are installed into it, and the progress and its entry model are created from the
 * result. Tests then reach rows, entries and the account through short helpers instead of walking
 * the model. Teardown goes the other way and clears the static handlers the views may have
 * subscribed to.
 */
#pragma once

#include "Game/Model/Creatures/Progress/PlayerProgress.h"
#include "Game/Model/Creatures/Wallet/Wallet.h"
#include "Game/Model/GameData/GameData.h"
#include "Game/Model/Presentation/Localization.h"
#include "Game/Model/Scenes/Progress/CurrencyAccount.h"
#include "Game/Model/Scenes/Progress/RowTable.h"
#include "Game/Model/Scenes/Progress/StageProgressModel.h"
#include "Game/Model/Screens/PurchaseStateModel.h"
#include "Game/Model/TapLoop/LevelledEntriesModel.h"
#include "Game/Model/TapLoop/LevelledEntry.h"
#include "Game/Model/TapLoop/LevelledEntryTable.h"
#include "Game/Model/TapLoop/TapModel.h"
#include "Game/Views/Creatures/Slots/SlotEntryView.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/UI/CanvasRenderer.h"
#include "ScriptAPI/UI/RectTransform.h"
#include "Tests/Game/Views/TapLoop/LevelledEntryTestSupport.h"
#include "Tests/Support/CurrencyTestSupport.h"
#include "Tests/Support/GameFixture.h"
#include "Tests/Support/LocalizationTestSupport.h"
#include "Tests/Support/ProgressionTestSupport.h"
#include "UISystem/Text/Text.h"

#include <memory>
#include <string>

namespace slot_view_tests
{
// A running progress whose levelled entries all open after stage 5 (cost 10, 15, 20...), the gold
// entry following store product 7 instead; the player has reached the given stage and holds no
// kind-1 currency yet.
class SlotViewFixture : public kestrum::test::GameFixture
{
protected:
    // Links the gold entry's row to a store product; a test marks this product active to act out
    // the purchase.
    static constexpr int32_t kGoldProduct = 7;

    void SetUp() override
    {
        GameFixture::SetUp();
        // A static event: handlers from an earlier test would otherwise be called for this
        // progress too.
        PlayerProgress::ResetDone = nullptr;
        auto* texts = Localization::Texts::New();
        // Short texts under the keys the entry view asks for, so that tests can compare whole
        // labels. {0} is filled with the stage number.
        texts->set_Item(corvane::String::New("stat"), corvane::String::New("Stat"));
        texts->set_Item(corvane::String::New(SlotEntryView::kTakenActionKey), corvane::String::New("Upgrade"));
        texts->set_Item(corvane::String::New(SlotEntryView::kFreeActionKey), corvane::String::New("Take"));
        texts->set_Item(corvane::String::New(SlotEntryView::kRequirementKey), corvane::String::New("After stage {0}"));
        kestrum::test::UseLocalizedTexts(texts);
        m_GameData = std::make_unique<kestrum::test::InstalledGameData>();
        // The stat rows' texts: the entries' level and bonus texts are these keys.
        for (StatBonusRow* row : *m_GameData->bonusTable->rows)
            row->firstTextKey = row->secondTextKey = row->valueTemplateKey = row->nameKey =
                corvane::String::New("stat");
        // Writes into m_GameData, so it has to follow it. Row 101 is the one currency defined
        // here.
        m_Currencies = std::make_unique<kestrum::test::InstalledCurrencies>(
            m_GameData->data, std::initializer_list<kestrum::test::CurrencyRowValues>{{101}});
        kestrum::test::InstallLevelledEntryTable(m_GameData->data);
        // The gold row is changed before the progress is created and the model loaded, so neither
        // sees it as an ordinary entry.
        Row(LevelledEntryId::GoldSigil)->purchaseBacked = true;
        Row(LevelledEntryId::GoldSigil)->productId = kGoldProduct;
        m_Progress = PlayerProgress::New(m_WalletStore, m_ProgressStore, m_ExtraStore, m_LocalStore, false);
        kestrum::test::InstalledGameData::Run(m_Progress);
        // Well past the requirement of stage 5, so the entries are open unless a test lowers it.
        m_Progress->get_StageProgress()->highestStage = 20;
        m_Model = m_Progress->get_LevelledEntries();
        m_Model->Load();
    }
    void TearDown() override
    {
        // Static handlers would keep pointing at views of the finished test.
        LevelledEntriesModel::EntryTaken = LevelledEntriesModel::EntryLevelled = LevelledEntriesModel::EntryReset =
            nullptr;
        LevelledEntriesModel::SlotUnlocked = nullptr;
        // Done while the progress is still the running one and its game data is still installed.
        m_Progress->get_TapModel()->Release();
        kestrum::test::InstalledGameData::Run(nullptr);
        // Released before m_GameData, since it was installed into that data.
        m_Currencies.reset();
        m_GameData.reset();
        kestrum::test::ForgetLocalization();
        GameFixture::TearDown();
    }
    // Uses the id as an index, which holds as long as the table's rows are in the order of the
    // enum. Changes to a row affect the shared table.
    LevelledEntryDefinition* Row(LevelledEntryId id)
    {
        return (*m_GameData->data->levelledEntryTable->definitions)[static_cast<int32_t>(id)];
    }
    LevelledEntry* Entry(LevelledEntryId id) { return m_Model->GetEntry(static_cast<int32_t>(id)); }
    CurrencyAccount* Account() { return m_Progress->get_Wallet()->get_CurrencyKind1(); }
    void Give(double amount) { Account()->Add(nullptr, amount); }
    // A null parent leaves the object at the top level. Passing false to SetParent keeps the local
    // position and scale instead of preserving the world placement.
    static KestrumEngine::GameObject* UiObject(const char* name, KestrumEngine::GameObject* parent)
    {
        auto* host = KestrumEngine::GameObject::New(corvane::String::New(name));
        auto* rect = host->AddComponent<KestrumEngine::RectTransform>();
        if (parent != nullptr)
            rect->SetParent(parent->get_transform(), false);
        return host;
    }
    static ::Text* Label(const char* name, KestrumEngine::GameObject* parent)
    {
        KestrumEngine::GameObject* host = UiObject(name, parent);
        // Added before the text, which draws through it.
        host->AddComponent<KestrumEngine::CanvasRenderer>();
        return host->AddComponent<::Text>();
    }
    // A missing text reads as "(none)", so that it can be told apart from an empty one.
    static std::string Shown(::Text* label)
    {
        return label->get_text() != nullptr ? label->get_text()->ToUtf8() : "(none)";
    }

    // Declared before m_Currencies, so it is also destroyed after it if TearDown did not release
    // them.
    std::unique_ptr<kestrum::test::InstalledGameData> m_GameData;
    std::unique_ptr<kestrum::test::InstalledCurrencies> m_Currencies;
    PlayerProgress* m_Progress = nullptr;
    // Belongs to m_Progress and is fetched again in each SetUp.
    LevelledEntriesModel* m_Model = nullptr;
};
}
