/*
 * Opens the levelled-entry screen on a real model and checks what it shows and does. A request
 * goes to the loader first, then a host object with all labels and groups is built and activated,
 * and one frame lets the screen take up the request. The tests call the screen's handlers directly
 * instead of clicking, then compare labels, active groups, balance and levels. TaggedArgs::s_Heard
 * notes the result that the opener receives when a screen closes, so an empty list means that it
 * is still open or was closed without an answer.
 */
#include "Game/Model/Creatures/Progress/PlayerProgress.h"
#include "Game/Model/Creatures/Progress/Progression.h"
#include "Game/Model/Creatures/Wallet/Wallet.h"
#include "Game/Model/Presentation/Localization.h"
#include "Game/Model/Scenes/Progress/CurrencyAccount.h"
#include "Game/Model/Scenes/Progress/RowTable.h"
#include "Game/Model/Scenes/Progress/StageProgressModel.h"
#include "Game/Model/Screens/ScreenEntry.h"
#include "Game/Model/Screens/ScreenEvents.h"
#include "Game/Model/Screens/ScreenLoader.h"
#include "Game/Model/Screens/TimeFormat.h"
#include "Game/Model/TapLoop/LevelledEntriesModel.h"
#include "Game/Model/TapLoop/LevelledEntry.h"
#include "Game/Model/TapLoop/LevelledEntryTable.h"
#include "Game/Model/TapLoop/TapModel.h"
#include "Game/Views/Screens/MessageScreen.h"
#include "Game/Views/TapLoop/LevelledEntryScreen.h"
#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/TimeSpan.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Objects/ScriptableObject.h"
#include "ScriptAPI/Objects/Transform.h"
#include "Tests/Game/Views/TapLoop/LevelledEntryTestSupport.h"
#include "Tests/Support/CurrencyTestSupport.h"
#include "Tests/Support/LocalizationTestSupport.h"
#include "Tests/Support/ProgressionTestSupport.h"
#include "Tests/Support/ScreenTestSupport.h"
#include "UISystem/Controls/Selectable.h"
#include "UISystem/Images/Image.h"
#include "UISystem/Text/Text.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace levelled_entry_screen_tests
{
using kestrum::test::TaggedArgs;
using KestrumEngine::GameObject;

corvane::String* ScreenText(const char* text)
{
    return corvane::String::New(text);
}

// Six entries (from stage 5, at most 10 levels, costs 10, 15, 20, ...) in a game at stage 20 with
// one slot; the screen with all its parts, opened on an entry through the loader.
class LevelledEntryScreenTest : public kestrum::test::ScreenFixture
{
protected:
    void SetUp() override
    {
        ScreenFixture::SetUp();
        // Short templates with a visible {0}, so an expected label such as "Level 0" shows both
        // which key was used and which number went in.
        auto* texts = Localization::Texts::New();
        texts->set_Item(ScreenText(LevelledEntryScreen::kTakeKey), ScreenText("Take"));
        texts->set_Item(ScreenText(LevelledEntryScreen::kLevelUpKey), ScreenText("Level up"));
        texts->set_Item(ScreenText(LevelledEntryScreen::kLevelKey), ScreenText("Level {0}"));
        texts->set_Item(ScreenText(LevelledEntryScreen::kMaxLevelKey), ScreenText("Max {0}"));
        texts->set_Item(ScreenText(LevelledEntryScreen::kResetBodyKey), ScreenText("Reset {0}?"));
        texts->set_Item(ScreenText(LevelledEntryScreen::kTimeCapKey), ScreenText("Up to {0}"));
        kestrum::test::UseLocalizedTexts(texts);
        m_GameData = std::make_unique<kestrum::test::InstalledGameData>();
        // The stat rows' texts: the entries' stat texts are these keys.
        for (StatBonusRow* row : *m_GameData->bonusTable->rows)
            row->firstTextKey = row->secondTextKey = row->valueTemplateKey = row->nameKey = ScreenText("stat");
        m_Currencies = std::make_unique<kestrum::test::InstalledCurrencies>(
            m_GameData->data, std::initializer_list<kestrum::test::CurrencyRowValues>{{101}});
        // Two entries differ from the rest and the tests pick them by id: 1 has no maximum, so its
        // maximum label is hidden, and 5 follows a purchase, so it has neither the taken nor the
        // untaken group.
        LevelledEntryTable* table = kestrum::test::InstallLevelledEntryTable(m_GameData->data);
        (*table->definitions)[1]->hasMaximum = false;
        (*table->definitions)[5]->purchaseBacked = true;
        (*table->definitions)[5]->productId = 7;
        m_Progress = PlayerProgress::New(m_WalletStore, m_ProgressStore, m_ExtraStore, m_LocalStore, false);
        kestrum::test::InstalledGameData::Run(m_Progress);
        m_Progress->get_StageProgress()->highestStage = 20;
        m_Model = m_Progress->get_LevelledEntries();
        m_Model->Load();
        // One free slot, set without payment. The next slot to buy is then the second, which is
        // where the price of 80 comes from.
        m_Model->set_Slots(1);
        // The list is static and would still hold the results of an earlier test.
        TaggedArgs::s_Heard.clear();
    }
    void TearDown() override
    {
        // These delegates are static; left set, they would keep calling screens that belong to a
        // finished test.
        LevelledEntriesModel::EntryTaken = LevelledEntriesModel::EntryLevelled = LevelledEntriesModel::EntryReset =
            nullptr;
        LevelledEntryScreen::Shown = ScreenEvents::EntriesScreenHidden = nullptr;
        m_Progress->get_TapModel()->Release();
        kestrum::test::InstalledGameData::Run(nullptr);
        // The currencies were built on the game data, so they are released before it.
        m_Currencies.reset();
        m_GameData.reset();
        kestrum::test::ForgetLocalization();
        ScreenFixture::TearDown();
    }
    GameObject* Child(const char* name, GameObject* parent)
    {
        GameObject* child = GameObject::New(ScreenText(name));
        child->get_transform()->SetParent(parent->get_transform(), false);
        return child;
    }
    ::Text* Label(const char* name, GameObject* parent) { return Child(name, parent)->AddComponent<::Text>(); }
    // The screen of the entry, opened with a request whose opener notes the result.
    LevelledEntryScreen* Open(int32_t id)
    {
        LevelledEntryRequest* request = LevelledEntryRequest::New(m_Model->GetEntry(id));
        // Only the callback is borrowed from the tagged arguments. Closing the screen with true
        // then adds "entry true" to s_Heard.
        request->onClosed = TaggedArgs::New("entry")->onClosed;
        // Has to come before the screen exists: the request waits with the loader, and the
        // component built below collects it when it starts.
        LevelledEntryScreen::Open(request);
        GameObject* host = DestroyedAtTearDown(GameObject::New(ScreenText("Entry screen")));
        // Kept inactive while the parts are attached, so the screen does not start with labels and
        // groups that are still null. Activating the host further down starts it with all fields
        // filled.
        host->SetActive(false);
        auto* screen = host->AddComponent<LevelledEntryScreen>();
        screen->keepSceneLoaded = true;
        screen->unloadUnusedAssets = false;
        // The screen's fields are filled through their addresses, so a label added to the screen
        // needs an entry in this list as well.
        for (::Text** label :
             {&screen->nameLabel, &screen->descriptionLabel, &screen->statLabel, &screen->secondStatLabel,
              &screen->actionLabel, &screen->costLabel, &screen->resetPriceLabel, &screen->statValueLabel,
              &screen->secondStatValueLabel, &screen->levelLabel, &screen->maxLevelLabel, &screen->timeCapLabel})
            *label = Label("Label", host);
        screen->icon = Child("Icon", host)->AddComponent<KestrumEngine::UI::Image>();
        screen->actionButton = Child("Action", host)->AddComponent<Selectable>();
        for (GameObject** part : {&screen->levelUpGroup, &screen->takenOnlyA, &screen->takenOnlyB, &screen->takenGroup,
                                  &screen->untakenGroup, &screen->maxedMarker})
            *part = Child("Part", host);
        host->SetActive(true);
        // The screen's texts and groups are ready to be checked only after this frame.
        Frame();
        return screen;
    }
    void Give(double amount) { m_Progress->get_Wallet()->get_CurrencyKind1()->Add(nullptr, amount); }
    // Reads the text of a label; it is not the event of the same name on LevelledEntryScreen,
    // which TearDown clears.
    static std::string Shown(::Text* label) { return label->get_text()->ToUtf8(); }
    static bool Active(GameObject* part) { return part->get_activeSelf(); }

    std::unique_ptr<kestrum::test::InstalledGameData> m_GameData;
    std::unique_ptr<kestrum::test::InstalledCurrencies> m_Currencies;
    PlayerProgress* m_Progress = nullptr;
    LevelledEntriesModel* m_Model = nullptr;
};

TEST_F(LevelledEntryScreenTest, AnUntakenEntryOffersItsSlotAndTakingItClosesTheScreen)
{
    Give(5.0);
    LevelledEntryScreen* screen = Open(0);
    EXPECT_TRUE(Active(screen->untakenGroup));
    EXPECT_FALSE(Active(screen->takenGroup));
    EXPECT_FALSE(Active(screen->takenOnlyA));
    EXPECT_EQ(Shown(screen->actionLabel), "Take");
    EXPECT_EQ(Shown(screen->costLabel), "80") << "the second slot's price";
    EXPECT_FALSE(screen->actionButton->get_interactable()) << "5 of 80";
    EXPECT_EQ(Shown(screen->levelLabel), "Level 0");
    EXPECT_EQ(Shown(screen->maxLevelLabel), "Max 10");
    EXPECT_TRUE(screen->maxLevelLabel->get_gameObject()->get_activeSelf());
    EXPECT_FALSE(screen->timeCapLabel->get_gameObject()->get_activeSelf()) << "only entry 3 shows the cap";
    Give(100.0);
    // Works out the button's state again from the balance, now 5 + 100 = 105 against a price of
    // 80.
    screen->RefreshActions();
    EXPECT_TRUE(screen->actionButton->get_interactable());
    screen->OnAction();
    EXPECT_TRUE(m_Model->GetEntry(0)->IsActive());
    // Exactly one answer: the take closed the screen and told the opener true.
    EXPECT_EQ(TaggedArgs::s_Heard, std::vector<std::string>{"entry true"});
}

// The game opens the screen on an entry while no slot is free (a new player has none): the press
// pays the slot the screen prices and takes the entry in it, and without the charges for it
// neither happens.
TEST_F(LevelledEntryScreenTest, WithoutAFreeSlotTheTakeBuysTheSlotItPricesAndTakesTheEntry)
{
    // The cases build on each other and have to stay in this order: the 5 left by the first plus
    // 95 makes 100, and paying 10 for the slot leaves 90.
    const struct
    {
        const char* name;
        double given; // added to what the case before left
        bool taken;
        double balanceAfter;
        int32_t slotsAfter;
    } cases[] = {
        {"the slot not affordable", 5.0, false, 5.0, 0},
        {"the slot paid", 95.0, true, 90.0, 1},
    };
    m_Model->set_Slots(0);
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        Give(c.given);
        CurrencyAccount* charges = m_Progress->get_Wallet()->get_CurrencyKind1();
        // Cleared for each case, so the count below covers this opening alone.
        TaggedArgs::s_Heard.clear();
        LevelledEntryScreen* screen = Open(0);
        EXPECT_EQ(Shown(screen->costLabel), "10") << "the first slot's price";
        // Called directly, so it does not matter whether the button is enabled. In the first case
        // it is the action itself that has to refuse, leaving balance and slots as they were.
        screen->OnAction();
        EXPECT_EQ(m_Model->GetEntry(0)->IsActive(), c.taken);
        EXPECT_DOUBLE_EQ(charges->get_Balance(), c.balanceAfter);
        EXPECT_EQ(m_Model->get_Slots(), c.slotsAfter);
        EXPECT_EQ(TaggedArgs::s_Heard.size(), c.taken ? 1u : 0u) << "the screen closes once the entry is taken";
        // The refused take left the screen open; it is closed here so that the next case starts
        // with a new one.
        if (!c.taken)
            screen->CloseNow(false);
    }
}

TEST_F(LevelledEntryScreenTest, ATakenEntryBuysItsNextLevelAndStaysOpenWithTheNewPrice)
{
    Give(1000.0);
    // Uses up the only slot and costs nothing, so the entry is at level 1 and the label prices
    // level 2.
    ASSERT_TRUE(m_Model->Take(m_Model->GetEntry(1)));
    LevelledEntryScreen* screen = Open(1);
    EXPECT_TRUE(Active(screen->takenGroup));
    EXPECT_TRUE(Active(screen->takenOnlyB));
    EXPECT_FALSE(Active(screen->untakenGroup));
    EXPECT_EQ(Shown(screen->actionLabel), "Level up");
    const std::string before = Shown(screen->costLabel);
    EXPECT_EQ(before, "20") << "level 2 of 10, 15, 20";
    EXPECT_FALSE(screen->maxLevelLabel->get_gameObject()->get_activeSelf()) << "entry 1 has no maximum";
    screen->OnAction();
    EXPECT_EQ(m_Model->GetEntry(1)->level, 2);
    // Nothing in the test refreshes the screen after the press. The new price is 20 + 5 = 25 for
    // level 3.
    EXPECT_EQ(Shown(screen->costLabel), "25") << "refreshed by the levelled event";
    EXPECT_TRUE(TaggedArgs::s_Heard.empty()) << "still open";
    EXPECT_TRUE(Active(screen->levelUpGroup));
    EXPECT_FALSE(Active(screen->maxedMarker));
}

TEST_F(LevelledEntryScreenTest, AtItsMaximumTheEntryShowsTheMaxedMarkerTheTimeCapEntryItsCapAndAPurchaseEntryNoGroups)
{
    Give(1000.0);
    LevelledEntry* entry = m_Model->GetEntry(LevelledEntryScreen::kTimeCapEntry);
    ASSERT_TRUE(m_Model->Take(entry));
    // Puts the entry at its cap without buying the levels; the screen opened next reads the level
    // as it stands.
    entry->level = 10;
    LevelledEntryScreen* screen = Open(LevelledEntryScreen::kTimeCapEntry);
    EXPECT_FALSE(Active(screen->levelUpGroup));
    EXPECT_TRUE(Active(screen->maxedMarker));
    EXPECT_TRUE(screen->timeCapLabel->get_gameObject()->get_activeSelf()) << "this entry shows the time cap";
    // The expected duration is made with the same formatter, unit and number of parts that the
    // screen uses. It is searched for within the label because the template puts "Up to " in front
    // of it.
    EXPECT_NE(
        Shown(screen->timeCapLabel)
            .find(TimeFormat::FormatDuration(System::TimeSpan::FromSeconds(Progression::GetElapsedTimeCap(m_Progress)),
                                             TimeFormat::kHoursUnit, LevelledEntryScreen::kTimeCapParts, false)
                      ->ToUtf8()),
        std::string::npos)
        << Shown(screen->timeCapLabel);

    // Entry 5 is neither bought nor taken here, and still the untaken group stays hidden: a
    // purchase-backed entry cannot be taken into a slot.
    LevelledEntryScreen* purchase = Open(5);
    EXPECT_FALSE(Active(purchase->takenGroup));
    EXPECT_FALSE(Active(purchase->untakenGroup));
}

TEST_F(LevelledEntryScreenTest, AResetWaitsForTheConfirmationAndThenResetsAndCloses)
{
    Give(1000.0);
    LevelledEntry* entry = m_Model->GetEntry(0);
    ASSERT_TRUE(m_Model->Take(entry));
    // Brings the entry to level 2, the first level at which a reset has a price. It costs 20 x 0.5
    // = 10, which the remaining 980 cover.
    ASSERT_TRUE(m_Model->LevelUp(entry));
    LevelledEntryScreen* screen = Open(0);
    screen->OnReset();
    ScreenEntry* dialog = ScreenLoader::GetEntry(MessageScreen::get_StaticSceneName(), false);
    ASSERT_NE(dialog, nullptr) << "the confirmation is asked for";
    // The loader may still hold the dialog's arguments as pending or may already have handed them
    // over, so both places are looked at.
    auto* args =
        dynamic_cast<MessageScreen::Args*>(dialog->pendingArgs != nullptr ? dialog->pendingArgs : dialog->currentArgs);
    ASSERT_NE(args, nullptr);
    EXPECT_EQ(args->message->ToUtf8(), "Reset " + entry->get_Name()->ToUtf8() + "?");
    EXPECT_TRUE(args->hasTint);
    // Answers the dialog through its own callback, which shows that OnReset tied it to the screen.
    // Declining must leave both the level and the screen as they are.
    args->TellClosed(false);
    EXPECT_EQ(entry->level, 2) << "declined: nothing is reset";
    EXPECT_TRUE(TaggedArgs::s_Heard.empty());
    // The dialog has already been answered, so the confirmation is given to the screen's handler
    // directly.
    screen->OnResetAnswered(true);
    EXPECT_LT(entry->level, 2);
    EXPECT_EQ(TaggedArgs::s_Heard, std::vector<std::string>{"entry true"});
}

TEST_F(LevelledEntryScreenTest, ArgumentsThatAreNoEntryRequestAreANullReference)
{
    LevelledEntryScreen* screen = Open(0);
    // Arguments of another type end in a script exception rather than being ignored.
    EXPECT_THROW(screen->OnOpen(TaggedArgs::New("other")), corvane::ScriptThrow);
    // The request is null afterwards and no longer the one for entry 0 that the screen was opened
    // with.
    EXPECT_EQ(screen->request, nullptr);
}
}
