#include "Game/Base/GameAssembly.h"
#include "Game/Model/SceneFlow/RewardModifiers.h"
#include "Game/Model/Scenes/Rewards/EncounterReward.h"
#include "Tests/Support/GameFixture.h"

#include <gtest/gtest.h>

namespace reward_modifiers_tests
{
// Adds its own digit to the reward's amount (amount × 10 + digit), so the amount spells which
// modifiers changed it, in order.
class DigitModifier : public RewardModifier
{
    CORVANE_CLASS(DigitModifier, RewardModifier)

public:
    static DigitModifier* New(int digit, bool bosses, bool kindTwo, bool otherStages, bool waveOnly)
    {
        auto* modifier = static_cast<DigitModifier*>(corvane::NewObject(corvane::ClassOf<DigitModifier>()));
        modifier->digit = digit;
        modifier->forBosses = bosses;
        modifier->forKindTwo = kindTwo;
        modifier->forOtherStages = otherStages;
        modifier->waveOnly = waveOnly;
        return modifier;
    }
    void Apply(EncounterReward* reward) override { reward->amount = reward->amount * 10 + digit; }

    int32_t digit = 0;
};
}

CORVANE_DEFINE_CLASS(reward_modifiers_tests::DigitModifier, GameAssembly, "Tests", "DigitModifier",
                     corvane::kClassPublic, CORVANE_FIELD(digit, corvane::kFieldPublic))

namespace reward_modifiers_tests
{
class RewardModifiersTest : public kestrum::test::GameFixture
{
protected:
    void SetUp() override
    {
        GameFixture::SetUp();
        RewardModifiers::Clear();
        // 1: bosses; 2: bosses in waves; 3: kind-2 stages; 4: other stages; 5: other stages in waves.
        RewardModifiers::Register(DigitModifier::New(1, true, false, false, false));
        RewardModifiers::Register(DigitModifier::New(2, true, false, false, true));
        RewardModifiers::Register(DigitModifier::New(3, false, true, false, false));
        RewardModifiers::Register(DigitModifier::New(4, false, false, true, false));
        RewardModifiers::Register(DigitModifier::New(5, false, false, true, true));
    }
    void TearDown() override
    {
        RewardModifiers::Clear();
        GameFixture::TearDown();
    }
};

TEST_F(RewardModifiersTest, EachRuleAppliesOnlyToItsEncountersInRegistrationOrder)
{
    enum Kind
    {
        kBoss,
        kKindTwo,
        kOther
    };
    struct Case
    {
        Kind kind;
        bool waveMember;
        double amount;
    };
    for (const Case& c : {Case{kBoss, false, 1}, Case{kBoss, true, 12}, Case{kKindTwo, false, 3},
                          Case{kKindTwo, true, 3}, Case{kOther, false, 4}, Case{kOther, true, 45}})
    {
        SCOPED_TRACE(c.amount);
        EncounterReward* reward = EncounterReward::New();
        if (c.kind == kBoss)
            RewardModifiers::ApplyBoss(reward, c.waveMember);
        else
            RewardModifiers::ApplyRegular(reward, c.waveMember, c.kind == kKindTwo);
        EXPECT_DOUBLE_EQ(reward->amount, c.amount);
    }
}

TEST_F(RewardModifiersTest, ANullRewardOrNoModifiersChangeNothing)
{
    RewardModifiers::ApplyBoss(nullptr, true);
    RewardModifiers::ApplyRegular(nullptr, true, true);
    RewardModifiers::Clear();
    EncounterReward* reward = EncounterReward::New();
    reward->amount = 7;
    RewardModifiers::ApplyBoss(reward, true);
    RewardModifiers::ApplyRegular(reward, true, false);
    EXPECT_DOUBLE_EQ(reward->amount, 7);
}
}
