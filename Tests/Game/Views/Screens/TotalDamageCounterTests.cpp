/*
 * Checks the label that shows the heroes' total damage and the smaller one that shows its change.
 * A test changes the hero's level, tells the counter, and compares both labels with values taken
 * from the roster, formatted by the same short format. A gain sets an animator trigger and waits
 * for StartCountUp, which the test calls in place of the animation; a loss counts down without
 * waiting. The second test uses the boost model of the base fixture to switch the label between
 * its plain and boosted formats.
 */
#include "Game/Model/Creatures/Heroes/HeroCatalog.h"
#include "Game/Model/Creatures/Heroes/HeroRoster.h"
#include "Game/Model/Creatures/Heroes/HeroState.h"
#include "Game/Model/Stats/PlayerStats.h"
#include "Game/Model/TapLoop/NumberFormat.h"
#include "Game/Views/Screens/TotalDamageCounter.h"
#include "Runtime/Animation/Animator.h"
#include "Runtime/ObjectModel/Objects/Object.h"
#include "ScriptAPI/Animation/Animator.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Objects/ScriptableObject.h"
#include "Tests/Game/Model/Screens/BoostOffer/BoostOfferTestSupport.h"
#include "UISystem/Text/Text.h"

#include <gtest/gtest.h>

#include <string>

namespace boost_offer_tests
{
using KestrumEngine::GameObject;

// A counter over a roster of one hero (10 damage at level 1, 2 more a level), enabled on a
// disabled host; the boost rows of the fixture (row 1 boosts stat 2 by 2).
class TotalDamageCounterTest : public BoostOfferFixture
{
protected:
    // The hero table comes first, then the catalogue, then the hero and its computed stats, and
    // the counter is enabled last, because enabling it reads the total at once.
    void SetUp() override
    {
        BoostOfferFixture::SetUp();
        m_Installed->SetHeroTiers({10, 25, 50}, {4.0, 10.0}, 3.0);
        m_Installed->SetHeroRow(0, 100.0, 1.25f, 10.0, 2.0, {});
        auto* catalog = KestrumEngine::ScriptableObject::CreateInstance<HeroCatalog>();
        catalog->definitions = corvane::Array<HeroDefinition*>::New(1);
        (*catalog->definitions)[0] = kestrum::test::NewHeroDefinition("Aldric");
        HeroCatalog::instance = catalog;
        // The index is static like the catalogue, so it is dropped whenever the catalogue is
        // replaced; otherwise it could still describe the old definitions.
        HeroCatalog::definitionIndex = nullptr;
        m_Hero = m_Progress->get_Heroes()->AddHero((*catalog->definitions)[0], 1);
        m_Hero->RecomputeStats();
        m_Host = GameObject::New(corvane::String::New("Total Damage"));
        m_Host->SetActive(false);
        m_Counter = m_Host->AddComponent<TotalDamageCounter>();
        m_Counter->animator = m_Host->AddComponent<KestrumEngine::Animator>();
        // Both labels sit on objects of their own and not under the host, which is why TearDown
        // destroys them separately.
        m_Counter->valueText = GameObject::New(corvane::String::New("Value"))->AddComponent<::Text>();
        m_Counter->deltaText = GameObject::New(corvane::String::New("Delta"))->AddComponent<::Text>();
        m_Counter->deltaText->set_text(corvane::String::New(""));
        m_Host->SetActive(true);
    }
    void TearDown() override
    {
        // The labels are reached through the counter, so they must go before the host that carries
        // it.
        KestrumEngine::Object::DestroyImmediate(m_Counter->valueText->get_gameObject());
        KestrumEngine::Object::DestroyImmediate(m_Counter->deltaText->get_gameObject());
        KestrumEngine::Object::DestroyImmediate(m_Host);
        HeroCatalog::instance = nullptr;
        HeroCatalog::definitionIndex = nullptr;
        BoostOfferFixture::TearDown();
    }
    // Writing the level alone leaves the computed damage as it was; RecomputeStats brings it up to
    // date.
    void SetLevel(int32_t level)
    {
        m_Hero->level = level;
        m_Hero->RecomputeStats();
    }
    static std::string Short(double value)
    {
        return NumberFormat::FormatShort(corvane::String::New(TotalDamageCounter::kShortFormat), value)->ToUtf8();
    }
    std::string Value() { return m_Counter->valueText->get_text()->ToUtf8(); }
    std::string Delta() { return m_Counter->deltaText->get_text()->ToUtf8(); }
    // Goes from the script-side animator to the native one by instance ID, because the trigger's
    // state is read from the native parameter. A parameter that does not exist counts as not
    // triggered.
    bool IncreaseTriggered()
    {
        auto* native = dynamic_cast<::Animator*>(InstanceIDToObject(m_Counter->animator->GetInstanceID()));
        const AnimatorParameter* parameter = native->FindParameter(
            KestrumEngine::Animator::StringToHash(corvane::String::New(TotalDamageCounter::kIncreaseTrigger)));
        return parameter != nullptr && parameter->boolValue;
    }
    void ClearIncrease()
    {
        m_Counter->animator->ResetTrigger(corvane::String::New(TotalDamageCounter::kIncreaseTrigger));
    }

    HeroState* m_Hero = nullptr;
    GameObject* m_Host = nullptr;
    TotalDamageCounter* m_Counter = nullptr;
};

TEST_F(TotalDamageCounterTest, GainsAnimateFromTheirEventLossesCountDownAtOnceAndNoChangeShowsNothing)
{
    const double first = m_Progress->get_Heroes()->GetTotalDamage();
    ASSERT_GT(first, 0.0);
    EXPECT_EQ(Value(), Short(first)) << "enabling shows the total at once";

    // No change: nothing new.
    m_Counter->OnDamageChanged(true);
    EXPECT_EQ(Delta(), "");
    EXPECT_FALSE(IncreaseTriggered());

    // A gain: the difference with the plus sign and the increase trigger; the count waits for the
    // animation's event.
    SetLevel(6);
    const double gained = m_Progress->get_Heroes()->GetTotalDamage();
    ASSERT_GT(gained, first);
    m_Counter->OnDamageChanged(true);
    EXPECT_EQ(Delta(), "+" + Short(gained - first));
    EXPECT_TRUE(IncreaseTriggered());
    m_Loop->RunFrames(2);
    EXPECT_EQ(Value(), Short(first)) << "no count before the animation event";
    // The trigger stays set until it is reset, and the check after the loss needs it clear.
    ClearIncrease();
    m_Counter->StartCountUp();
    // Frames of 0.25 s: the count shows 0, 0.25 and 0.5 of the way, then the total.
    const double frames[] = {first, first + 0.5 * (gained - first), gained, gained};
    // The label is read before each frame runs. With totals of 10 and 20 it would read 10, 15, 20
    // and 20: half way after one frame, complete after two, and unchanged after that.
    for (double expected : frames)
    {
        EXPECT_EQ(Value(), Short(expected));
        m_Loop->RunFrame();
    }

    // A loss: no plus sign, no trigger, the count down starts at once.
    SetLevel(1);
    m_Counter->OnDamageChanged(true);
    // The difference is negative here, so the formatter supplies the minus sign; only a gain gets
    // a sign added in front.
    EXPECT_EQ(Delta(), Short(first - gained));
    EXPECT_EQ(Delta().substr(0, 1), NumberFormat::kMinusPrefix);
    EXPECT_FALSE(IncreaseTriggered());
    // Four frames are 1 s, twice what the count up needed.
    m_Loop->RunFrames(4);
    EXPECT_EQ(Value(), Short(first));
}

TEST_F(TotalDamageCounterTest, TheBoostedFormatHoldsWhileADamageStatIsBoostedAndTheLabelIsRebuiltOnlyOnChange)
{
    const std::string plain = Value();
    // The strings are compared by pointer, so equality means that the same object came back and no
    // text was built.
    corvane::String* cached = m_Counter->FormatValue();
    EXPECT_EQ(m_Counter->FormatValue(), cached) << "same value, same state: the cached text";

    // The boost has to be ready before a row can be chosen.
    ReachReady();
    ASSERT_TRUE(m_Model->Choose(1)) << "row 1 boosts stat 2";
    EXPECT_FALSE(HeroRoster::get_IsUnboosted());
    m_Counter->Refresh(false);
    const double boostedTotal = m_Progress->get_Heroes()->GetTotalDamage();
    // Comparing the short texts keeps tiny floating-point differences from failing the check.
    EXPECT_EQ(Short(boostedTotal), Short(2.0 * m_Progress->get_Heroes()->GetTotalBaseDamage()))
        << "the boost's factor reaches the heroes' damage";
    EXPECT_EQ(Value(), "[b]" + Short(boostedTotal) + "[/b]");
    corvane::String* boosted = m_Counter->FormatValue();
    EXPECT_NE(boosted, cached);
    EXPECT_EQ(m_Counter->FormatValue(), boosted);

    // Sixty seconds outlast the boost, which reports its end once. The refresh that follows puts
    // the label back in the plain format.
    m_Model->Tick(60.0f);
    EXPECT_EQ(BoostNotes::s_Ended, 1);
    m_Counter->Refresh(false);
    EXPECT_EQ(Value(), plain) << "back to the plain format after the boost ended";
}
}
