// The two hero announcement screens opened through the screen loader over a running progress: the
// tier screen's refusals, texts and sorting, and the unlock screen's gameplay lock and companion.

#include "Game/Model/Creatures/Common/SessionClock.h"
#include "Game/Model/Creatures/Heroes/HeroDefinition.h"
#include "Game/Model/Creatures/Heroes/HeroReward.h"
#include "Game/Model/Creatures/Heroes/HeroRoster.h"
#include "Game/Model/Creatures/Heroes/HeroState.h"
#include "Game/Model/Creatures/Heroes/HeroTable.h"
#include "Game/Model/Creatures/Progress/PlayerProgress.h"
#include "Game/Model/Presentation/Localization.h"
#include "Game/Model/Screens/ActiveContent.h"
#include "Game/Model/Screens/Reward.h"
#include "Game/Model/Screens/ScreenLoader.h"
#include "Game/Model/TapLoop/GameplayLocks.h"
#include "Game/Views/Creatures/HeroViews/BattleHeroView.h"
#include "Game/Views/Creatures/HeroViews/HeroTierScreen.h"
#include "Game/Views/Creatures/HeroViews/HeroUnlockScreen.h"
#include "Game/Views/Screens/NamedParameterText.h"
#include "Platform/Corvane/Array.h"
#include "Platform/Corvane/RootedContainers.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Objects/Transform.h"
#include "ScriptAPI/Rendering/SpriteRenderer.h"
#include "Tests/Game/Views/Creatures/HeroViews/HeroViewFixture.h"
#include "Tests/Game/Views/Creatures/HeroViews/RecordingHeroAnimator.h"
#include "Tests/Support/LocalizationTestSupport.h"
#include "Tests/Support/ScreenTestSupport.h"
#include "UISystem/Text/Text.h"

#include <gtest/gtest.h>

#include <string>

namespace hero_announcement_tests
{
using kestrum::test::TaggedArgs;
using KestrumEngine::GameObject;

corvane::String* Str(const char* text)
{
    return corvane::String::New(text);
}

// A null text gives "(none)", so a text that was never set cannot pass for one that is empty.
std::string Shown(::Text* text)
{
    return text->get_text() != nullptr ? text->get_text()->ToUtf8() : "(none)";
}

// Reaches the screen fixture's emptying of the screen registry.
struct ScreenRegistry : kestrum::test::ScreenFixture
{
    using ScreenFixture::ResetRegistry;
};

// Opening a screen takes three steps in a fixed order: the static Open takes the arguments and
// starts the scene load, Arrive builds by hand what the scene would bring, and Frame lets the new
// component start and read both. OpenTier and OpenUnlock wrap these steps and add the one text
// that only their screen has.
class HeroAnnouncementScreenTest : public hero_view_tests::HeroViewFixture
{
protected:
    void SetUp() override
    {
        // The base goes first, since the hero definitions used below come from it.
        HeroViewFixture::SetUp();
        // The screens read the back key once they start.
        m_Input.emplace(kInputManagerSlot);
        // Emptied here as well as in TearDown, so a screen registered earlier cannot affect the
        // first opening.
        ScreenRegistry::ResetRegistry();
        // The texts are formats: "x{0}" filled with 4 is shown as "x4". The entries are lower or
        // mixed case on purpose, so that the capitals expected on screen, such as "MEET ALDRIC"
        // from "meet {0}" and "Aldric", can only come from the screens.
        auto* table = Localization::Texts::New();
        table->Add(Str(HeroTierScreen::kMultiplierKey), Str("x{0}"));
        table->Add(Str(HeroUnlockScreen::kNameKey), Str("meet {0}"));
        table->Add(Str(HeroUnlockScreen::kDamageKey), Str("{0} dps"));
        table->Add(Str("hero.aldric"), Str("Aldric"));
        m_Heroes[0]->get_TableRow()->nameKey = Str("hero.aldric");
        kestrum::test::UseLocalizedTexts(table);
        // The companion belongs to the active content and not to a screen, so the tests can watch
        // a screen disable it and enable it again.
        m_Companion = Track(GameObject::New(Str("Companion")))->AddComponent<hero_view_tests::RecordingHeroAnimator>();
        ActiveContent::get_Instance()->set_Companion(m_Companion);
    }
    // Screens are destroyed before everything else, because the end of an open screen still
    // releases its lock, resumes the companion and marks its reward. Progress and active content
    // therefore have to outlive it. The statics are cleared afterwards, as they would otherwise
    // carry over into the next test.
    void TearDown() override
    {
        for (GameObject* host : m_Screens)
        {
            // A test may have destroyed its screen already. The pointer is then still not null,
            // but op_Implicit gives false and the host is skipped.
            if (KestrumEngine::Object::op_Implicit(host))
                KestrumEngine::Object::DestroyImmediate(host);
        }
        kestrum::test::ForgetLocalization();
        ActiveContent::instance = nullptr;
        Reward::Shown = nullptr;
        ScreenRegistry::ResetRegistry();
        m_Input.reset();
        HeroViewFixture::TearDown();
    }

    // The screens' scenes count as built, so opening one starts a load.
    kestrum::test::NotedSceneLoads m_SceneLoads;
    // Optional so that the input manager can be created after the base SetUp and dropped before
    // the base TearDown, instead of living as long as the fixture object.
    std::optional<kestrum::test::EngineManagerScope<InputManager>> m_Input;
    // Runs one engine frame and then raises the late tick by hand with a step of 0.25. The
    // delegate is null as long as nobody has subscribed.
    void Frame()
    {
        m_Loop->RunFrame();
        if (SessionClock::LateTicked != nullptr)
            SessionClock::LateTicked->Invoke(0.25f);
    }
    // Builds the screen's object in place of a loaded scene. The host is active, so the component
    // wakes inside AddComponent, before its fields are set; they only have to be complete by the
    // first Frame. Each call points m_Backdrop at the newest screen's renderer.
    template<class Screen>
    Screen* Arrive(const char* name)
    {
        GameObject* host = GameObject::New(Str(name));
        m_Screens.push_back(host);
        auto* screen = host->AddComponent<Screen>();
        screen->keepSceneLoaded = true;
        screen->nameText = Part<::Text>("Name", host);
        screen->modelParent = GameObject::New(Str("Model"))->get_transform();
        // Being a child of the host, the model parent and its figure are destroyed together with
        // the screen.
        screen->modelParent->SetParent(host->get_transform(), false);
        m_Backdrop = Part<KestrumEngine::SpriteRenderer>("Backdrop", host);
        // An order other than zero shows whether a raise adds to the renderer's own order or
        // overwrites it.
        m_Backdrop->set_sortingOrder(5);
        return screen;
    }
    // Passing false to SetParent keeps the local position, rotation and scale as they are, rather
    // than the place in the world.
    template<class T>
    T* Part(const char* name, GameObject* parent)
    {
        GameObject* host = GameObject::New(Str(name));
        host->get_transform()->SetParent(parent->get_transform(), false);
        return host->AddComponent<T>();
    }
    HeroTierScreen* OpenTier(HeroDefinition* definition)
    {
        auto* args = HeroTierScreen::Args::New(definition);
        // The tagged callback notes the tag and the result in s_Heard, for example "tier false".
        args->onClosed = TaggedArgs::New("tier")->onClosed;
        HeroTierScreen::Open(args);
        auto* screen = Arrive<HeroTierScreen>(HeroTierScreen::kSceneName);
        // Set after Arrive, which fills only the fields both screens share, and before the frame
        // in which the screen uses it.
        screen->multiplierText = Part<::Text>("Multiplier", screen->get_gameObject());
        Frame();
        return screen;
    }
    HeroUnlockScreen* OpenUnlock(HeroReward* source)
    {
        // The hero is always the first one, whatever reward is passed as the source.
        auto* args = HeroUnlockScreen::Args::New(source, m_Heroes[0], true, true);
        args->onClosed = TaggedArgs::New("unlock")->onClosed;
        HeroUnlockScreen::Open(args);
        auto* screen = Arrive<HeroUnlockScreen>(HeroUnlockScreen::kSceneName);
        screen->damageText = Part<::Text>("Damage", screen->get_gameObject());
        Frame();
        return screen;
    }
    GameplayLocks* Locks() { return m_Progress->get_GameplayLocks(); }
    // Tells whether anyone holds the key, not who, so a test can take the key itself and see
    // whether a screen wrongly lets it go.
    bool Locked() { return Locks()->IsHeld(Str(HeroUnlockScreen::kLockKey)); }

    hero_view_tests::RecordingHeroAnimator* m_Companion = nullptr;
    KestrumEngine::SpriteRenderer* m_Backdrop = nullptr;
    corvane::RootedVector<GameObject*> m_Screens;
};

TEST_F(HeroAnnouncementScreenTest, ATierScreenForADeadDefinitionOrAHeroNotOwnedClosesWithFalse)
{
    HeroDefinition* dead = kestrum::test::NewHeroDefinition("Gone");
    // The pointer stays non-null after this, so the screen has to recognise a destroyed definition
    // and not just a null one.
    KestrumEngine::Object::DestroyImmediate(dead);
    // The cast gives all three list elements one type, without which the list's type could not be
    // deduced. The third case is refused because this test never makes the hero an owned one.
    for (HeroDefinition* definition : {static_cast<HeroDefinition*>(nullptr), dead, m_Heroes[1]})
    {
        // The list is static and would otherwise still hold the previous round's entry.
        TaggedArgs::s_Heard.clear();
        HeroTierScreen* screen = OpenTier(definition);
        EXPECT_EQ(TaggedArgs::s_Heard, (std::vector<std::string>{"tier false"}));
        EXPECT_EQ(Shown(screen->nameText), "");
        EXPECT_EQ(screen->modelParent->get_childCount(), 0);
        KestrumEngine::Object::DestroyImmediate(screen->get_gameObject());
        // Each round needs an empty registry, so that its Open starts a new screen.
        ScreenRegistry::ResetRegistry();
    }
}

// The line-up plays the figure's tier-up on every completed tier and opens the tier screen only
// when the hero's highest level rose; another kind's tier is not its business.
TEST_F(HeroAnnouncementScreenTest, TheLineUpOpensTheTierScreenWhenATierIsCompletedTheFirstTime)
{
    HeroState* aldric = Owned(0, 51);
    HeroState* corwin = Owned(2, 51);
    BattleHeroView* view = NewPosition();
    // The calls below mean something only if the position shows this hero, although another one is
    // owned too.
    ASSERT_EQ(view->GetCurrentHeroState(), aldric);
    // Each of these two calls meets one condition only: the first has the right hero but no new
    // highest level, the second a new highest level but a hero of another kind. The third call
    // meets both and starts exactly one load. No screen arrives here; only the load is counted.
    view->OnTierCompleted(aldric, false);
    view->OnTierCompleted(corwin, true);
    EXPECT_EQ(m_SceneLoads.LoadsOf(HeroTierScreen::kSceneName), 0);
    view->OnTierCompleted(aldric, true);
    EXPECT_EQ(m_SceneLoads.LoadsOf(HeroTierScreen::kSceneName), 1);
}

TEST_F(HeroAnnouncementScreenTest, ATierScreenShowsTheHeroAndRaisesEachRendererOnceAcrossOpenings)
{
    Owned(0, 51);
    HeroTierScreen* screen = OpenTier(m_Heroes[0]);
    EXPECT_TRUE(TaggedArgs::s_Heard.empty()) << "it stays open";
    EXPECT_EQ(Shown(screen->nameText), "ALDRIC");
    EXPECT_EQ(Shown(screen->multiplierText), "x4") << "tier 1 multiplies by 4";
    EXPECT_FALSE(m_Companion->get_enabled()) << "the content's companion pauses while it is open";
    ASSERT_EQ(screen->modelParent->get_childCount(), 1);
    // The engine adds "(Clone)" to the name of an instantiated object, so this is a copy of the
    // stage's figure and not the original.
    EXPECT_EQ(screen->modelParent->GetChild(0)->get_gameObject()->get_name()->ToUtf8(), "Stage1(Clone)");
    EXPECT_EQ(m_Backdrop->get_sortingOrder(), 5 + HeroTierScreen::kOrderRaise);

    // The same screen gets new arguments while it is open. The backdrop has to end at 5 plus one
    // raise; adding to the current order would give 5 plus two.
    screen->SetArgs(HeroTierScreen::Args::New(m_Heroes[0]));
    Frame();
    EXPECT_EQ(m_Backdrop->get_sortingOrder(), 5 + HeroTierScreen::kOrderRaise) << "raised from its own order";
    ASSERT_EQ(screen->modelParent->get_childCount(), 1) << "the earlier figure is gone";
    // The new figure's renderer starts from its own order of 2 and is raised once as well. Passing
    // true includes inactive objects in the search.
    EXPECT_EQ(screen->modelParent->GetChild(0)
                  ->GetComponentInChildren<KestrumEngine::SpriteRenderer>(true)
                  ->get_sortingOrder(),
              2 + HeroTierScreen::kOrderRaise);

    // The screen goes without having been closed, so the companion has to be resumed by its
    // destruction.
    KestrumEngine::Object::DestroyImmediate(screen->get_gameObject());
    EXPECT_TRUE(m_Companion->get_enabled()) << "resumed when the screen goes";
}

TEST_F(HeroAnnouncementScreenTest, AnUnlockScreenWithoutContentHoldsTheLockUntilItsCloseAndReleasesItOnce)
{
    HeroReward* reward = HeroReward::New(m_Heroes[0]);
    HeroUnlockScreen* screen = OpenUnlock(reward);
    EXPECT_TRUE(Locked());
    // The flag is the screen's own record of its acquisition; the lock itself only shows that
    // somebody holds the key.
    EXPECT_TRUE(screen->holdsLock);
    EXPECT_FALSE(m_Companion->get_enabled());
    EXPECT_FALSE(reward->get_IsShown());
    EXPECT_EQ(Shown(screen->nameText), "MEET ALDRIC");
    EXPECT_EQ(screen->modelParent->get_childCount(), 1);

    // Called directly, and the effects are expected without another frame.
    screen->OnCloseClicked();
    EXPECT_FALSE(Locked());
    EXPECT_TRUE(m_Companion->get_enabled());
    EXPECT_TRUE(reward->get_IsShown());
    EXPECT_EQ(TaggedArgs::s_Heard, (std::vector<std::string>{"unlock true"}));

    // Someone else takes the same key after the close: the screen's end must not let it go.
    Locks()->Acquire(Str(HeroUnlockScreen::kLockKey));
    KestrumEngine::Object::DestroyImmediate(screen->get_gameObject());
    EXPECT_TRUE(Locked()) << "one release per acquisition";
}

TEST_F(HeroAnnouncementScreenTest, AnUnlockScreenDestroyedWhileOpenReleasesTheLockAndMarksTheRewardShown)
{
    HeroReward* reward = HeroReward::New(m_Heroes[0]);
    HeroUnlockScreen* screen = OpenUnlock(reward);
    ASSERT_TRUE(Locked());
    // No close comes first, so the destruction alone has to release the lock, resume the companion
    // and mark the reward. Whether the closing callback is heard on this path is not checked.
    KestrumEngine::Object::DestroyImmediate(screen->get_gameObject());
    EXPECT_FALSE(Locked());
    EXPECT_TRUE(m_Companion->get_enabled());
    EXPECT_TRUE(reward->get_IsShown());
}

TEST_F(HeroAnnouncementScreenTest, NamedTextsReplaceTheirParametersAndKeepUnknownOnes)
{
    // The name is filed under "hero", so both {hero} marks are replaced, while {other} has no
    // entry and keeps its braces.
    auto* parameters = HeroTierScreen::NameParameters(Str("ALDRIC"));
    EXPECT_EQ(NamedParameterText::Replace(Str("{hero} and {hero}, not {other}"), parameters)->ToUtf8(),
              "ALDRIC and ALDRIC, not {other}");
}
}
