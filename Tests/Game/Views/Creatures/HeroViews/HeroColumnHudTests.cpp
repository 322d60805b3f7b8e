// The controls under a battle position over a running progress and a fixed game clock: when the
// root shows, the charge indicator's opacity in each boost phase, the cooldown timer, the price
// button of the shown hero and the kind's item with its icon and description.

#include "Game/Base/GameAssembly.h"
#include "Game/Model/Creatures/Heroes/HeroRoster.h"
#include "Game/Model/Creatures/Heroes/HeroState.h"
#include "Game/Model/Creatures/Heroes/HeroStats.h"
#include "Game/Model/Creatures/Progress/PlayerProgress.h"
#include "Game/Model/Creatures/Wallet/Wallet.h"
#include "Game/Model/Screens/ActiveContent.h"
#include "Game/Model/Stats/GameTime.h"
#include "Game/Model/Stats/ItemCollection.h"
#include "Game/Model/Stats/PlayerStats.h"
#include "Game/Model/Stats/StatModifier.h"
#include "Game/Model/Stats/UpgradeItem.h"
#include "Game/Model/TapLoop/Currency.h"
#include "Game/Model/TapLoop/ItemDefinition.h"
#include "Game/Views/Creatures/HeroViews/BattleHeroView.h"
#include "Game/Views/Creatures/HeroViews/HeroColumnHud.h"
#include "Game/Views/Screens/PriceButton.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/TimeSpan.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Objects/Transform.h"
#include "ScriptAPI/Rendering/Sprite.h"
#include "ScriptAPI/Textures/Texture2D.h"
#include "ScriptAPI/UI/CanvasGroup.h"
#include "Tests/Game/Views/Creatures/HeroViews/HeroViewFixture.h"
#include "Tests/Support/LocalizationTestSupport.h"
#include "UISystem/Controls/Button.h"
#include "UISystem/Images/Image.h"
#include "UISystem/Text/Text.h"

#include <gtest/gtest.h>

#include <string>

namespace hero_column_tests
{
// A boost clock that stands still.
class StillClock : public corvane::Object
{
    // Makes the class known to the runtime, which ClassOf needs when SetUp creates the clock.
    CORVANE_CLASS(StillClock, corvane::Object)
    System::DateTime Now() { return now; }
    // Pausing has no effect; time changes only when a test assigns a new value to now.
    void SetPaused(bool) {}
    System::DateTime now{};
};
}

// Stands at global scope, between the two halves of the namespace, and so names the class in full.
// It declares the clock an implementation of BoostClock and lists the methods by which the game
// reaches it through that interface.
CORVANE_DEFINE_CLASS(hero_column_tests::StillClock, GameAssembly, "Tests", "HeroColumnStillClock",
                     corvane::kClassPublic, corvane::Implements<BoostClock>(), CORVANE_METHOD(Now),
                     CORVANE_METHOD(SetPaused))

namespace hero_column_tests
{
using KestrumEngine::GameObject;

corvane::String* Str(const char* text)
{
    return corvane::String::New(text);
}

// The tests call the column's methods directly instead of running frames, and the clock never
// moves. A boost phase is chosen by shifting the modifier's start time back from the fixed
// present, which makes exact boundaries such as 30 s repeatable.
class HeroColumnHudTest : public hero_view_tests::HeroViewFixture
{
protected:
    void SetUp() override
    {
        HeroViewFixture::SetUp();
        UseFixedScreen();
        m_Clock = static_cast<StillClock*>(corvane::NewObject(corvane::ClassOf<StillClock>()));
        // The time is set before the clock is handed over, so nothing can read the default one.
        m_Clock->now = System::DateTime::Create(2026, 1, 1, 12, 0, 0, 0, System::DateTime::kUtc);
        GameTime::SetClock(m_Clock);
    }
    void TearDown() override
    {
        // The clock is held statically and would otherwise stay in use after this test.
        GameTime::SetClock(nullptr);
        HeroViewFixture::TearDown();
    }
    GameObject* Child(const char* name, GameObject* parent)
    {
        GameObject* host = GameObject::New(Str(name));
        host->get_transform()->SetParent(parent->get_transform(), false);
        return host;
    }
    // The price text sits on a child, while the button and the canvas group share the host with
    // the PriceButton. Tests read the first for whether it can be pressed and the second for its
    // opacity.
    PriceButton* NewPriceButton(const char* name, GameObject* parent)
    {
        GameObject* host = Child(name, parent);
        auto* button = host->AddComponent<PriceButton>();
        button->priceText = Child("Price", host)->AddComponent<::Text>();
        button->selectable = host->AddComponent<Button>();
        button->canvasGroup = host->AddComponent<KestrumEngine::CanvasGroup>();
        return button;
    }
    // The first kind's position and its controls, started.
    HeroColumnHud* NewHud()
    {
        // The column reads its hero from this position, so the position must exist first. Heroes
        // owned before this call are there when the view is made; one added later needs
        // ShowRosterSelection.
        m_View = NewPosition();
        GameObject* host = Track(GameObject::New(Str("Column")));
        auto* hud = host->AddComponent<HeroColumnHud>();
        hud->heroView = m_View;
        hud->root = Child("Root", host);
        // Both buttons hang under the root and vanish with it, yet get_activeSelf reports each
        // object's own flag whatever the root's state.
        hud->levelUpButton = NewPriceButton("Level Up", hud->root);
        hud->tierUpButton = NewPriceButton("Tier Up", hud->root);
        hud->chargeObject = Child("Charge", hud->root);
        hud->chargeGroup = hud->chargeObject->AddComponent<KestrumEngine::CanvasGroup>();
        hud->timerObject = Child("Timer", hud->root);
        hud->timerText = hud->timerObject->AddComponent<::Text>();
        // As the scene has it: the icon drawn only once it has the item's sprite.
        hud->itemIcon = Child("Icon", hud->root)->AddComponent<KestrumEngine::UI::Image>();
        hud->itemIcon->set_enabled(false);
        hud->itemText = Child("Text", hud->root)->AddComponent<::Text>();
        // Called by hand once every reference is filled in, since it works with the parts assigned
        // above.
        hud->Initialise();
        return hud;
    }
    // The first kind's boost item, owned, whose modifier is in force for 30 s and cools down until
    // 60 s after its start, started `secondsAgo` before now.
    StatModifier* OwnBoostItem(double secondsAgo)
    {
        UpgradeItem* item = UpgradeItem::New(static_cast<int32_t>(HeroKind::First), nullptr, 1);
        item->modifier = StatModifier::New(StatModifierDefinition::New(static_cast<int32_t>(HeroKind::First), 2, 2.0f,
                                                                       false, System::TimeSpan::FromSeconds(30.0),
                                                                       System::TimeSpan::FromSeconds(60.0)));
        // With 45 s ago the start is 11:59:15, the effect ends at 11:59:45 and the cooldown at
        // 12:00:15, which leaves 15 s.
        item->modifier->set_StartTime(m_Clock->now.AddSeconds(-secondsAgo));
        // The stats and the owned item share one modifier object. It is also returned, so a test
        // can move its start time and both see the change.
        m_Progress->get_Stats()->AddModifier(item->modifier);
        m_Progress->get_OwnedItems()->get_Items()->Add(item);
        return item->modifier;
    }

    StillClock* m_Clock = nullptr;
    BattleHeroView* m_View = nullptr;
};

TEST_F(HeroColumnHudTest, TheRootHidesWithoutHeroAndItemAndAHeroAloneKeepsItVisible)
{
    HeroColumnHud* hud = NewHud();
    hud->Update();
    EXPECT_FALSE(hud->root->get_activeSelf());

    Owned(0, 3);
    // The hero joined the roster after the position was made, so the view has to choose again.
    m_View->ShowRosterSelection();
    // Plenty of coins, so that the price cannot be what disables or dims the level-up button.
    m_Progress->get_Wallet()->get_Coins()->Add(1e9);
    hud->Update();
    EXPECT_TRUE(hud->root->get_activeSelf());
    EXPECT_TRUE(hud->levelUpButton->get_gameObject()->get_activeSelf());
    EXPECT_FALSE(hud->tierUpButton->get_gameObject()->get_activeSelf());
    EXPECT_TRUE(hud->levelUpButton->selectable->get_interactable());
    EXPECT_EQ(hud->levelUpButton->canvasGroup->get_alpha(), 1.0f);
    EXPECT_FALSE(hud->chargeObject->get_activeSelf()) << "no boost item";
}

// Phases of the boost modifier, started so long ago: 0 ready (idle), 30 s still in force (its
// first duration exactly), 45 s cooling down with 15 s left.
TEST_F(HeroColumnHudTest, TheChargeIndicatorAndTimerFollowTheBoostPhase)
{
    // At 120 s the 60 s cooldown is long over. At exactly 30 s the boost still counts as in force,
    // so the end of its duration is inclusive. With the lift at 0.5, the ready opacity of 0.675
    // lies midway between the cooldown's 0.35 and full opacity: 0.35 + 0.5 × 0.65.
    const struct
    {
        const char* name;
        double secondsAgo;
        bool chargeShown;
        float alpha;
        bool timerShown;
        const char* timer;
    } cases[] = {
        {"ready", 120.0, true, 0.675f, false, ""},
        {"in force at exactly its duration", 30.0, false, 0.0f, false, ""},
        {"cooling down", 45.0, true, 0.35f, true, "0:15"},
    };
    Owned(0, 3);
    // Owned before the column is built, so the column finds the item when it initialises.
    StatModifier* boost = OwnBoostItem(0.0);
    HeroColumnHud* hud = NewHud();
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The start moves and the clock stays, so one column passes through all phases and has to
        // undo what the previous phase showed.
        boost->set_StartTime(m_Clock->now.AddSeconds(-c.secondsAgo));
        m_View->liftProgress = 0.5f;
        // The result is true in each of the three phases, including the one that hides both the
        // indicator and the timer.
        EXPECT_TRUE(hud->RefreshModifier());
        EXPECT_EQ(hud->chargeObject->get_activeSelf(), c.chargeShown);
        // Opacity and timer text are compared only where they are shown; the 0 and the empty
        // strings in the other rows are never checked.
        if (c.chargeShown)
        {
            EXPECT_NEAR(hud->chargeGroup->get_alpha(), c.alpha, 1e-6f);
        }
        EXPECT_EQ(hud->timerObject->get_activeSelf(), c.timerShown);
        if (c.timerShown)
        {
            EXPECT_EQ(hud->timerText->get_text()->ToUtf8(), c.timer);
        }
    }
}

// An item of the column's kind bought during play shows its icon and description at once; one of
// another kind leaves the column as it was.
TEST_F(HeroColumnHudTest, AnItemOfTheKindShowsItsIconAndDescriptionOnceOwned)
{
    auto* texts = Localization::Texts::New();
    texts->Add(Str("item.blade.description"), Str("Your taps cut deeper"));
    // The texts have to be in place before the item is announced, because its description is
    // looked up by key.
    kestrum::test::UseLocalizedTexts(texts);
    auto* definition = static_cast<ItemDefinition*>(corvane::NewObject(corvane::ClassOf<ItemDefinition>()));
    definition->descriptionKey = Str("item.blade.description");
    // The icon is compared by pointer, so the picture's content does not matter.
    definition->icon = KestrumEngine::Sprite::Create(
        KestrumEngine::Texture2D::New(4, 4), KestrumEngine::Rect(0, 0, 4, 4), KestrumEngine::Vector2(0.5f, 0.5f));
    Owned(0, 3);
    HeroColumnHud* hud = NewHud();
    EXPECT_FALSE(hud->itemIcon->get_enabled()) << "no item owned yet";
    EXPECT_EQ(hud->itemText->get_text()->ToUtf8(), "");

    // Both items share one definition, so the kind alone decides whether the column reacts.
    UpgradeItem* other = UpgradeItem::New(static_cast<int32_t>(HeroKind::Second), definition, 1);
    m_Progress->get_OwnedItems()->get_Items()->Add(other);
    hud->OnItemChanged(other);
    EXPECT_FALSE(hud->itemIcon->get_enabled()) << "another kind's item";

    UpgradeItem* item = UpgradeItem::New(static_cast<int32_t>(HeroKind::First), definition, 1);
    // The item is in the collection before the column is told, so a lookup among the owned items
    // can find it.
    m_Progress->get_OwnedItems()->get_Items()->Add(item);
    hud->OnItemChanged(item);
    EXPECT_TRUE(hud->itemIcon->get_enabled());
    EXPECT_EQ(hud->itemIcon->get_sprite(), definition->icon);
    EXPECT_EQ(hud->itemText->get_text()->ToUtf8(), "Your taps cut deeper");
    // This fixture's own TearDown leaves the texts alone, so the test drops them itself. The
    // checks above are EXPECTs, which do not end the test, so this line is reached even when one
    // of them fails.
    kestrum::test::ForgetLocalization();
}
}
