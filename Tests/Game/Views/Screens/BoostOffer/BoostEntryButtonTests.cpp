/*
 * Checks that the boost button's ready animation follows the state of the offer model. The tests
 * move the model or open and close the welcome-back screen, then read the animator's parameter, so
 * they see what the button really set. The button listens only while it is enabled, so each test
 * activates the host itself at the moment that matters.
 */
#include "Game/Views/Screens/BoostOffer/BoostEntryButton.h"
#include "Game/Views/Screens/WelcomeBackScreen.h"
#include "Runtime/Animation/Animator.h"
#include "Runtime/ObjectModel/Objects/Object.h"
#include "ScriptAPI/Animation/Animator.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "Tests/Game/Model/Screens/BoostOffer/BoostOfferTestSupport.h"
#include "Tests/Support/EventListeners.h"

#include <gtest/gtest.h>

namespace boost_offer_tests
{
using KestrumEngine::GameObject;

class BoostEntryButtonTest : public BoostOfferFixture
{
protected:
    void SetUp() override
    {
        BoostOfferFixture::SetUp();
        m_Host = DestroyedAtTearDown(GameObject::New(corvane::String::New("Boost Button")));
        // The host is inactive while the parts are added, so the button is not enabled before its
        // animator is assigned.
        m_Host->SetActive(false);
        m_Button = m_Host->AddComponent<BoostEntryButton>();
        m_Button->animator = m_Host->AddComponent<KestrumEngine::Animator>();
    }
    bool ShowsReady()
    {
        auto* native = dynamic_cast<::Animator*>(InstanceIDToObject(m_Button->animator->GetInstanceID()));
        // Reads the native animator's own parameter by hash; a parameter that does not exist
        // counts as not ready.
        const AnimatorParameter* parameter = native->FindParameter(
            KestrumEngine::Animator::StringToHash(corvane::String::New(BoostEntryButton::kReadyParameter)));
        return parameter != nullptr && parameter->boolValue;
    }
    kestrum::test::NotingScreen* OpenWelcomeBack() { return OpenAndArrive(WelcomeBackScreen::kSceneName, nullptr); }
    static void RaiseRestarted()
    {
        // The event is null while nobody listens, so it cannot be invoked unchecked.
        if (BoostOfferModel::OfferRestarted != nullptr)
            BoostOfferModel::OfferRestarted->Invoke();
    }

    GameObject* m_Host = nullptr;
    BoostEntryButton* m_Button = nullptr;
};

TEST_F(BoostEntryButtonTest, TheButtonFollowsTheOfferThroughItsEvents)
{
    m_Host->SetActive(true);
    EXPECT_FALSE(ShowsReady());
    ReachReady();
    EXPECT_TRUE(ShowsReady()) << "the offer-ready event refreshed it";
    ASSERT_TRUE(m_Model->Choose(m_Model->get_ChoiceA()));
    EXPECT_FALSE(ShowsReady()) << "the choice refreshed it";
    m_Host->SetActive(false);
    EXPECT_FALSE(kestrum::test::HasListener(BoostOfferModel::BoostChosen, m_Button)) << "disabling leaves the events";
}

TEST_F(BoostEntryButtonTest, WhileTheWelcomeBackScreenIsOpenTheButtonNeverShowsReadyAndRefreshesOnceAfterIt)
{
    ReachReady();
    kestrum::test::NotingScreen* welcome = OpenWelcomeBack();
    ASSERT_TRUE(WelcomeBackScreen::IsShowing());
    m_Host->SetActive(true);
    EXPECT_FALSE(ShowsReady());
    Frame();
    EXPECT_FALSE(ShowsReady());
    welcome->CloseNow(false);
    // The refresh does not come with the close itself, so frames are run for the waiter to notice
    // it.
    Frame();
    Frame();
    EXPECT_TRUE(ShowsReady()) << "the waiter refreshed after the screen closed";

    // A second opening in the same enable: the waiter has run, so only the next event refreshes.
    welcome = OpenWelcomeBack();
    RaiseRestarted();
    EXPECT_FALSE(ShowsReady());
    welcome->CloseNow(false);
    Frame();
    Frame();
    EXPECT_FALSE(ShowsReady());
    // Ending the cooldown is followed by an empty tick, which lets the model become ready and
    // raise the event.
    m_Model->FinishCooldown();
    m_Model->Tick(0.0f);
    EXPECT_TRUE(ShowsReady());
}
}
