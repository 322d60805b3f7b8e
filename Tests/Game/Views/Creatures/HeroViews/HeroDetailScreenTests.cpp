// The hero detail screen over a running progress: what its arguments show, the figure each
// opening replaces, and the level-up button's price, visibility and affordability.

#include "Game/Base/GameAssembly.h"
#include "Game/Model/Creatures/Heroes/HeroDefinition.h"
#include "Game/Model/Creatures/Heroes/HeroProgression.h"
#include "Game/Model/Creatures/Heroes/HeroRoster.h"
#include "Game/Model/Creatures/Heroes/HeroState.h"
#include "Game/Model/Creatures/Heroes/HeroStats.h"
#include "Game/Model/Creatures/Heroes/HeroTable.h"
#include "Game/Model/Creatures/Progress/PlayerProgress.h"
#include "Game/Model/Creatures/Wallet/Wallet.h"
#include "Game/Model/Screens/Sharing/ShareConfig.h"
#include "Game/Model/TapLoop/Currency.h"
#include "Game/Model/TapLoop/NumberFormat.h"
#include "Game/Views/Creatures/HeroViews/HeroDetailScreen.h"
#include "Game/Views/Creatures/HeroViews/HeroModel.h"
#include "Game/Views/Creatures/HeroViews/HeroModelHolder.h"
#include "Game/Views/Screens/Sharing/ShareButton.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Objects/Transform.h"
#include "ScriptAPI/Rendering/SpriteRenderer.h"
#include "Tests/Game/Views/Creatures/HeroViews/HeroViewFixture.h"
#include "Tests/Support/LocalizationTestSupport.h"
#include "UISystem/Controls/Button.h"
#include "UISystem/Text/Text.h"

#include <gtest/gtest.h>

#include <string>

namespace hero_detail_tests
{
using KestrumEngine::GameObject;

corvane::String* Str(const char* text)
{
    return corvane::String::New(text);
}

// Tells a text that was never set, shown as "(none)", from one set to an empty string, shown as
// "".
std::string Shown(::Text* text)
{
    return text->get_text() != nullptr ? text->get_text()->ToUtf8() : "(none)";
}

// Arguments of another screen.
class OtherArgs : public ScreenArgs
{
    CORVANE_CLASS(OtherArgs, ScreenArgs)
};
}

// The macro takes the qualified name at global scope, which is why the namespace is closed before
// it and opened again after it.
CORVANE_DEFINE_CLASS(hero_detail_tests::OtherArgs, GameAssembly, "Tests", "HeroDetailOtherArgs", corvane::kClassPublic)

namespace hero_detail_tests
{
class HeroDetailScreenTest : public hero_view_tests::HeroViewFixture
{
protected:
    // Builds a screen with the parts these tests read. The host stays inactive until every field
    // is assigned, so that the screen's enabling does not meet a half-built object.
    HeroDetailScreen* NewScreen()
    {
        GameObject* host = Track(GameObject::New(Str("Hero Detail")));
        host->SetActive(false);
        auto* screen = host->AddComponent<HeroDetailScreen>();
        screen->keepSceneLoaded = true;
        screen->unloadUnusedAssets = false;
        screen->nameText = Part<::Text>("Name", host);
        screen->damageText = Part<::Text>("Damage", host);
        screen->damageGainText = Part<::Text>("Gain", host);
        screen->descriptionText = Part<::Text>("Description", host);
        screen->levelUpPrice = Part<::Text>("Price", host);
        // The button sits on the price text's own object. Hiding the price therefore hides the
        // button too, and LevelUpButton finds it through the price.
        screen->levelUpPrice->get_gameObject()->AddComponent<Button>();
        screen->modelParent = Child("Model", host)->get_transform();
        screen->modeOnObject = Child("Mode On", host);
        screen->modeOffObject = Child("Mode Off", host);
        screen->shareButton = Part<ShareButton>("Share", host);
        host->SetActive(true);
        return screen;
    }
    GameObject* Child(const char* name, GameObject* parent)
    {
        GameObject* host = GameObject::New(Str(name));
        host->get_transform()->SetParent(parent->get_transform(), false);
        return host;
    }
    template<class T>
    T* Part(const char* name, GameObject* parent)
    {
        return Child(name, parent)->AddComponent<T>();
    }
    // Sets the balance by adding the difference to what is held: with 5 coins, a call for 0 adds
    // -5 and a call for 8 adds 3.
    void SetCoins(double amount)
    {
        Currency* coins = m_Progress->get_Wallet()->get_Coins();
        coins->Add(amount - coins->get_Amount());
    }
    static Button* LevelUpButton(HeroDetailScreen* screen) { return screen->levelUpPrice->GetComponent<Button>(); }
};

TEST_F(HeroDetailScreenTest, WithoutArgumentsOrWithAnotherScreensItShowsNothingAndMakesNoFigure)
{
    // Null and a foreign argument type have to end alike. The foreign type derives from the same
    // base, so it passes as ScreenArgs and has to be told apart by its class.
    for (ScreenArgs* args : {static_cast<ScreenArgs*>(nullptr),
                             static_cast<ScreenArgs*>(corvane::NewObject(corvane::ClassOf<OtherArgs>()))})
    {
        HeroDetailScreen* screen = NewScreen();
        screen->SetArgs(args);
        EXPECT_EQ(screen->model, nullptr);
        EXPECT_EQ(screen->modelParent->get_childCount(), 0);
        // The text is empty and not "(none)", so it holds a string even when there is no hero to
        // show.
        EXPECT_EQ(Shown(screen->damageText), "");
        EXPECT_TRUE(screen->modeOnObject->get_activeSelf()) << "the mode is applied all the same";
        EXPECT_FALSE(screen->modeOffObject->get_activeSelf());
    }
}

TEST_F(HeroDetailScreenTest, AnOpeningShowsTheHeroAndEachOpeningReplacesTheFigure)
{
    HeroState* hero = Owned(0, 3);
    // With no coins the price stays visible while the button is disabled; visibility depends on
    // the level and interactability on the balance.
    SetCoins(0.0);
    HeroDetailScreen* screen = NewScreen();
    screen->SetArgs(HeroDetailScreen::Args::New(hero));
    // GetBaseDamage returns the damage and hands back the gain through its argument, so it has to
    // run before the two texts are compared.
    double gain = 0.0;
    const double damage = hero->GetBaseDamage(gain);
    EXPECT_EQ(Shown(screen->damageText), NumberFormat::FormatShort(Str("0.##"), damage)->ToUtf8());
    EXPECT_EQ(Shown(screen->damageGainText), NumberFormat::FormatShort(Str("0.##"), gain)->ToUtf8());
    EXPECT_EQ(Shown(screen->levelUpPrice),
              NumberFormat::FormatShort(Str("0.##"), hero->GetBonusedStats()->get_NextCost())->ToUtf8());
    EXPECT_TRUE(screen->levelUpPrice->get_gameObject()->get_activeSelf());
    EXPECT_FALSE(LevelUpButton(screen)->get_interactable()) << "no coins: visible, not interactable";
    // The checks below go through the model, so the test stops here if none was built.
    ASSERT_NE(screen->model, nullptr);
    HeroModel* first = screen->model;
    EXPECT_EQ(first->get_transform()->get_parent(), screen->modelParent);
    // The expected order is the renderer's own 2 added to the holder's base. The host has no
    // canvas above it, so the base for that case applies.
    EXPECT_EQ(first->GetComponentInChildren<KestrumEngine::SpriteRenderer>(true)->get_sortingOrder(),
              2 + HeroModelHolder::kBaseOrderWithoutCanvas)
        << "sorted above the default base without a canvas";

    // The same hero is opened again, so the replacement comes from the opening itself and not from
    // a change of hero.
    screen->SetArgs(HeroDetailScreen::Args::New(hero));
    // The destruction is looked for after a frame has run. By then one child is left under the
    // parent, which is the figure of the second opening.
    m_Loop->RunFrame();
    EXPECT_FALSE(KestrumEngine::Object::op_Implicit(first)) << "the earlier figure is destroyed";
    EXPECT_EQ(screen->modelParent->get_childCount(), 1);
}

TEST_F(HeroDetailScreenTest, AHeroAtTheMaximumLevelHidesThePrice)
{
    HeroDetailScreen* screen = NewScreen();
    // The hero starts at the last level, where there is no further level to sell, so the price
    // object is switched off together with its button.
    screen->SetArgs(HeroDetailScreen::Args::New(Owned(0, HeroProgression::get_MaxLevel())));
    EXPECT_FALSE(screen->levelUpPrice->get_gameObject()->get_activeSelf());
}

TEST_F(HeroDetailScreenTest, TheLevelUpButtonBuysALevelAndTheScreenFollowsIt)
{
    HeroState* hero = Owned(0, 3);
    // Enough for both purchases below, so that neither level is refused for lack of coins.
    SetCoins(1e9);
    HeroDetailScreen* screen = NewScreen();
    screen->SetArgs(HeroDetailScreen::Args::New(hero));
    EXPECT_TRUE(LevelUpButton(screen)->get_interactable());
    const std::string before = Shown(screen->levelUpPrice);
    screen->OnLevelUpClicked();
    EXPECT_EQ(hero->get_Level(), 4);
    EXPECT_NE(Shown(screen->levelUpPrice), before);
    // This purchase goes through the roster and not through the screen, so the new price can
    // appear only if the screen listens for level changes.
    m_Progress->get_Heroes()->LevelUp(m_Heroes[0]);
    EXPECT_EQ(Shown(screen->levelUpPrice),
              NumberFormat::FormatShort(Str("0.##"), hero->GetBonusedStats()->get_NextCost())->ToUtf8())
        << "a level bought elsewhere refreshes the screen";
}

// The share button names the hero shown and its level, and follows a level bought while the
// screen is open; a press before the screen had a hero would share nothing.
TEST_F(HeroDetailScreenTest, TheShareButtonGetsTheHerosNameAndItsCurrentLevel)
{
    HeroState* hero = Owned(0, 3);
    // The name is reached through a key in the hero's table row. Key and text are both in place
    // before the screen gets its arguments, so the lookup ends in "Aldric".
    hero->get_Definition()->get_TableRow()->nameKey = Str("hero.first.name");
    auto* texts = Localization::Texts::New();
    texts->set_Item(Str("hero.first.name"), Str("Aldric"));
    kestrum::test::UseLocalizedTexts(texts);
    SetCoins(1e9);
    HeroDetailScreen* screen = NewScreen();
    EXPECT_EQ(screen->shareButton->formatArgs, nullptr) << "no hero yet";
    screen->SetArgs(HeroDetailScreen::Args::New(hero));
    // Answers "(none)" in three cases: the button has no arguments, the key is missing, or its
    // value is null. A failed expectation then prints a readable value instead of following a null
    // pointer.
    const auto value = [&](const char* key) {
        Localization::Texts* args = screen->shareButton->formatArgs;
        corvane::String* found = nullptr;
        return args != nullptr && args->TryGetValue(Str(key), &found) && found != nullptr ? found->ToUtf8()
                                                                                          : std::string("(none)");
    };
    EXPECT_EQ(value(ShareArgKeys::kHero), "Aldric");
    EXPECT_EQ(value(ShareArgKeys::kLevel), "3");
    screen->OnLevelUpClicked();
    EXPECT_EQ(value(ShareArgKeys::kLevel), "4");
    // The level goes 3, 4, 5: the first step through the screen's handler, the second through the
    // roster. Both have to rewrite the button's arguments.
    m_Progress->get_Heroes()->LevelUp(m_Heroes[0]);
    EXPECT_EQ(value(ShareArgKeys::kLevel), "5") << "a level bought elsewhere reaches the share text";
    // The localized texts are shared beyond this fixture, so they are dropped before the next
    // test.
    kestrum::test::ForgetLocalization();
}
}
