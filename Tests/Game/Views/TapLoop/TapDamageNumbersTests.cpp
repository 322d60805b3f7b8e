/*
 * Covers which label prefab a hit gets and which hits make a label fly at all. Hits are raised
 * through the static TapModel::TapDamage event, to which the view attaches itself, and the result
 * is read from the effect spawner's pools by prefab. The fixture puts spawner and view on one host
 * and clears the event afterwards.
 */
#include "Game/Model/TapLoop/TapHit.h"
#include "Game/Model/TapLoop/TapModel.h"
#include "Game/Views/TapLoop/EffectSpawner.h"
#include "Game/Views/TapLoop/TapDamageLabel.h"
#include "Game/Views/TapLoop/TapDamageNumbers.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Objects/Transform.h"
#include "Tests/Support/ScreenTestSupport.h"
#include "WidgetKit/Tweens/KitTweenPosition.h"

#include <gtest/gtest.h>

namespace tap_damage_numbers_tests
{
using KestrumEngine::GameObject;

// The battle's damage numbers over an effect spawner, with a plain and a critical label prefab.
class TapDamageNumbersTest : public kestrum::test::ScreenFixture
{
protected:
    void SetUp() override
    {
        ScreenFixture::SetUp();
        GameObject* host = DestroyedAtTearDown(GameObject::New(corvane::String::New("Damage numbers")));
        // Flown reads the pools through the spawner's static instance, so a spawner must exist
        // before hits are raised.
        host->AddComponent<EffectSpawner>();
        m_Plain = NewLabel("Damage label");
        m_Critical = NewLabel("Critical label");
        m_Numbers = host->AddComponent<TapDamageNumbers>();
        m_Numbers->labelPrefab = m_Plain;
        m_Numbers->criticalLabelPrefab = m_Critical;
    }
    void TearDown() override
    {
        // The event is static and would otherwise carry this test's handler into the next one.
        TapModel::TapDamage = nullptr;
        ScreenFixture::TearDown();
    }
    GameObject* NewLabel(const char* name)
    {
        GameObject* label = DestroyedAtTearDown(GameObject::New(corvane::String::New(name)));
        label->AddComponent<KitTweenPosition>()->length = 0.5f;
        label->AddComponent<TapDamageLabel>();
        // The prefab is only a template, so it is kept inactive in the scene.
        label->SetActive(false);
        return label;
    }
    static TapHit* Hit(bool critical, bool automatic)
    {
        TapHit* hit = TapHit::New(automatic ? 2 : 1, automatic, critical ? 30.0 : 3.0);
        hit->critical = critical;
        hit->screenX = 200.0f;
        hit->screenY = 300.0f;
        return hit;
    }
    // Counts the labels issued from the prefab's pool. A prefab that has not flown has no pool,
    // perhaps not even a dictionary, and counts as 0.
    int32_t Flown(GameObject* prefab)
    {
        EffectSpawner::FlyingPools* pools = EffectSpawner::get_Instance()->flyingPools;
        return pools != nullptr && pools->ContainsKey(prefab) ? pools->get_Item(prefab)->get_IssuedCount() : 0;
    }

    GameObject* m_Plain = nullptr;
    GameObject* m_Critical = nullptr;
    TapDamageNumbers* m_Numbers = nullptr;
};

TEST_F(TapDamageNumbersTest, ACriticalHitRisesInTheCriticalLabelAndAPlainOneInThePlainLabel)
{
    // The last row is the fallback: a critical hit with no critical prefab set uses the plain
    // label.
    const struct
    {
        bool critical;
        bool criticalPrefab;
        bool expectCritical;
    } cases[] = {
        {false, true, false},
        {true, true, true},
        {true, false, false},
    };
    for (const auto& c : cases)
    {
        m_Numbers->criticalLabelPrefab = c.criticalPrefab ? m_Critical : nullptr;
        EXPECT_EQ(m_Numbers->LabelFor(Hit(c.critical, false)), c.expectCritical ? m_Critical : m_Plain)
            << c.critical << " " << c.criticalPrefab;
    }
    // The last row left this prefab null. Without setting it again, the critical hit below would
    // fall back to the plain label and the counts would be 0 and 2.
    m_Numbers->criticalLabelPrefab = m_Critical;
    ASSERT_NE(TapModel::TapDamage, nullptr) << "an enabled view listens to the tap damage";
    TapModel::TapDamage->Invoke(Hit(true, false));
    TapModel::TapDamage->Invoke(Hit(false, false));
    // Critical but automatic: if it flew, the critical count below would be 2.
    TapModel::TapDamage->Invoke(Hit(true, true));
    EXPECT_EQ(Flown(m_Critical), 1) << "the critical tap; an automatic one lands nowhere";
    EXPECT_EQ(Flown(m_Plain), 1);
}
}
