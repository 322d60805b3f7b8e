/*
 * Checks that connecting a social account pays its reward a single time and that the panel reacts
 * to connections only while its object is active. The fixture installs game data and a fresh
 * player progress, then builds the panel with its badge and effect. The tests raise the static
 * login and connect events and read the outcome from the keyed count, the wallet balance and the
 * badge. Those events and the login flag outlive a test, so teardown resets them.
 */
#include "Game/Model/Creatures/Progress/PlayerProgress.h"
#include "Game/Model/Creatures/Wallet/Wallet.h"
#include "Game/Model/PlatformServices/SocialLogin.h"
#include "Game/Model/Scenes/Progress/CurrencyBalances.h"
#include "Game/Model/Screens/KeyedCountsModel.h"
#include "Game/Views/Scenes/Views/AttachToAnchor.h"
#include "Game/Views/Screens/SocialConnectPanel.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "Tests/Support/CoinTestSupport.h"
#include "Tests/Support/GameFixture.h"
#include "Tests/Support/ProgressionTestSupport.h"

#include <gtest/gtest.h>

#include <memory>

namespace social_connect_tests
{
using KestrumEngine::GameObject;

// The panel on an active object with its badge and reward effect, over a running game.
class SocialConnectPanelTest : public kestrum::test::GameFixture
{
protected:
    void SetUp() override
    {
        GameFixture::SetUp();
        m_Data = std::make_unique<kestrum::test::InstalledGameData>();
        m_CoinTypes = std::make_unique<kestrum::test::InstalledCoinTypes>(std::initializer_list<int>{0, 3, 6});
        m_Progress = PlayerProgress::New(m_WalletStore, m_ProgressStore, m_ExtraStore, m_LocalStore, false);
        kestrum::test::InstalledGameData::Run(m_Progress);
        SocialLogin::loggedIn = false;
        m_Host = GameObject::New(corvane::String::New("Panel"));
        m_Badge = GameObject::New(corvane::String::New("Badge"));
        m_Effect = GameObject::New(corvane::String::New("Effect"))->AddComponent<AttachToAnchor>();
        // The host is already active, so the panel starts listening without a SetActive call and
        // the tests can raise events straight after SetUp.
        m_Panel = m_Host->AddComponent<SocialConnectPanel>();
        m_Panel->badge = m_Badge;
        m_Panel->rewardEffect = m_Effect;
        m_Panel->rewardEnabled = true;
    }
    void TearDown() override
    {
        // Immediate destruction takes the objects away before the static events are cleared and
        // the running progress is removed.
        Object::DestroyImmediate(m_Host);
        Object::DestroyImmediate(m_Badge);
        // m_Effect is a component; destroying it alone would leave its object behind.
        Object::DestroyImmediate(m_Effect->get_gameObject());
        SocialLogin::loggedIn = false;
        SocialLogin::LoginResult = nullptr;
        SocialLogin::LoginStateChanged = nullptr;
        SocialConnectPanel::ConnectFinished = nullptr;
        kestrum::test::InstalledGameData::Run(nullptr);
        m_CoinTypes.reset();
        m_Data.reset();
        GameFixture::TearDown();
    }
    using Object = KestrumEngine::Object;
    // A key that was never counted reads as 0, which the tests take as not yet rewarded.
    int32_t Rewarded() { return m_Progress->get_KeyedCounts()->GetOrDefault(SocialConnectPanel::kRewardedKey); }
    double Kind0() { return m_Progress->get_Wallet()->get_CurrencyKind0()->get_Balance(); }

    std::unique_ptr<kestrum::test::InstalledGameData> m_Data;
    std::unique_ptr<kestrum::test::InstalledCoinTypes> m_CoinTypes;
    PlayerProgress* m_Progress = nullptr;
    GameObject* m_Host = nullptr;
    GameObject* m_Badge = nullptr;
    AttachToAnchor* m_Effect = nullptr;
    SocialConnectPanel* m_Panel = nullptr;
};

TEST_F(SocialConnectPanelTest, TheFirstConnectionIsRewardedOnceAfterTheLogin)
{
    m_Panel->Refresh();
    EXPECT_TRUE(m_Badge->get_activeSelf()) << "the reward is pending";
    SocialConnectPanel::RaiseConnectFinished();
    EXPECT_EQ(Rewarded(), 0) << "not logged in: a failed login leaves the reward pending";

    // The connect event that paid nothing above pays now, because a successful login result came
    // in between.
    SocialLogin::RaiseLoginResult(true);
    SocialConnectPanel::RaiseConnectFinished();
    EXPECT_EQ(Rewarded(), 1);
    EXPECT_EQ(m_Effect->shownCount, SocialConnectPanel::rewardAmount);
    // Read after the first grant, so the comparison at the end catches currency added by either
    // the repeated event or the direct call to GrantReward.
    const double balance = Kind0();
    m_Panel->Refresh();
    EXPECT_FALSE(m_Badge->get_activeSelf());

    SocialConnectPanel::RaiseConnectFinished();
    m_Panel->GrantReward();
    EXPECT_EQ(Rewarded(), 1) << "with the count of key 18 at 1 nothing more is granted";
    EXPECT_EQ(Kind0(), balance);
}

TEST_F(SocialConnectPanelTest, ADisabledPanelNoLongerHearsTheConnection)
{
    SocialLogin::RaiseLoginResult(true);
    m_Host->SetActive(false);
    EXPECT_EQ(SocialConnectPanel::ConnectFinished, nullptr);
    EXPECT_EQ(SocialLogin::LoginResult, nullptr);
    // The login already succeeded, so a count of 0 here can only come from the panel no longer
    // listening.
    SocialConnectPanel::RaiseConnectFinished();
    EXPECT_EQ(Rewarded(), 0);
    // Activating the host subscribes the panel again, and the earlier login still counts: no
    // second login result is raised.
    m_Host->SetActive(true);
    SocialConnectPanel::RaiseConnectFinished();
    EXPECT_EQ(Rewarded(), 1);
}
}
