// The two-pose hero animator under a real hero model: the striking pose shows while an attack
// plays, the hit reaches the model's callback once at its time, and the figure stands again.

#include "Game/Base/GameAssembly.h"
#include "Game/Views/Creatures/HeroViews/HeroModel.h"
#include "Game/Views/Creatures/HeroViews/HeroPoseAnimator.h"
#include "Platform/Corvane/RootedContainers.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/Action.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Rendering/Sprite.h"
#include "ScriptAPI/Rendering/SpriteRenderer.h"
#include "ScriptAPI/Textures/Texture2D.h"
#include "Tests/Support/GameFixture.h"

#include <gtest/gtest.h>

#include <string>

namespace hero_view_tests
{
// Counts delivered hits for the tests. The counter is static because the callback has no target
// object to hold it, so its value would carry over from one test to the next if SetUp did not zero
// it.
class PoseHits : public corvane::Object
{
    CORVANE_CLASS(PoseHits, corvane::Object)
    static void Count() { ++s_Count; }
    static inline int s_Count = 0;
};
}

// Count is registered by name here because CountHit looks it up at run time with FindMethod.
CORVANE_DEFINE_CLASS(hero_view_tests::PoseHits, GameAssembly, "Tests", "PoseHits", corvane::kClassPublic,
                     CORVANE_METHOD(Count))

namespace hero_view_tests
{
using KestrumEngine::GameObject;
using KestrumEngine::Object;

class HeroPoseAnimatorTest : public kestrum::test::GameFixture
{
protected:
    void SetUp() override
    {
        GameFixture::SetUp();
        PoseHits::s_Count = 0;
        m_Idle = NewSprite();
        m_Strike = NewSprite();
        GameObject* prefab = Track(GameObject::New(corvane::String::New("HeroPrefab")));
        // The prefab carries the striking sprite, so a later check for m_Idle can pass only if
        // something has put the standing pose in its place.
        prefab->AddComponent<KestrumEngine::SpriteRenderer>()->set_sprite(m_Strike);
        auto* poses = prefab->AddComponent<HeroPoseAnimator>();
        poses->idlePose = m_Idle;
        poses->attackPose = m_Strike;
        poses->attackLength = 0.4f;
        poses->hitTime = 0.15f;
        m_Model = HeroModel::Create(prefab, nullptr);
        Track(m_Model->get_gameObject());
        // Read from the model's own object and not kept from the prefab's component above, as the
        // tests must drive the animator of the figure that is shown.
        m_Poses = m_Model->get_gameObject()->GetComponent<HeroPoseAnimator>();
    }
    void TearDown() override
    {
        for (GameObject* object : m_Objects)
        {
            // Objects that are already destroyed convert to false and are skipped, so none is
            // destroyed twice.
            if (Object::op_Implicit(object))
                Object::DestroyImmediate(object);
        }
        GameFixture::TearDown();
    }
    GameObject* Track(GameObject* object)
    {
        m_Objects.push_back(object);
        return object;
    }
    static KestrumEngine::Sprite* NewSprite()
    {
        return KestrumEngine::Sprite::Create(KestrumEngine::Texture2D::New(4, 4), KestrumEngine::Rect(0, 0, 4, 4),
                                             KestrumEngine::Vector2(0.5f, 0.5f));
    }
    // Wraps PoseHits::Count as the model's hit callback. The target is null because the method is
    // static, and the 0 asks for the overload without parameters.
    static System::Action* CountHit()
    {
        return static_cast<System::Action*>(System::MulticastDelegate::New(
            corvane::ClassOf<System::Action>(), nullptr, *corvane::ClassOf<PoseHits>().FindMethod("Count", 0)));
    }
    KestrumEngine::Sprite* Shown() const
    {
        return m_Model->get_gameObject()->GetComponent<KestrumEngine::SpriteRenderer>()->get_sprite();
    }
    // A null state name becomes an empty string, so a check fails with a readable difference and
    // does not dereference null.
    std::string State() const
    {
        corvane::String* state = m_Poses->GetCurrentStateName();
        return state != nullptr ? state->ToUtf8() : std::string();
    }

    KestrumEngine::Sprite* m_Idle = nullptr;
    KestrumEngine::Sprite* m_Strike = nullptr;
    HeroModel* m_Model = nullptr;
    HeroPoseAnimator* m_Poses = nullptr;
    corvane::RootedVector<GameObject*> m_Objects;
};

TEST_F(HeroPoseAnimatorTest, AnAttackStrikesHitsOnceAtItsTimeAndStandsAgain)
{
    // The model starts idle, so the standing pose replaces the prefab's sprite.
    EXPECT_EQ(State(), "Idle");
    EXPECT_EQ(Shown(), m_Idle);

    ASSERT_TRUE(m_Model->Attack(CountHit()));
    EXPECT_EQ(State(), "Attack");
    EXPECT_EQ(Shown(), m_Strike);

    struct Step
    {
        float seconds;
        int hits;
        const char* state;
        bool striking;
    };
    // The steps add up to 0.1, 0.2, 0.3, 0.45 and 1.45 s. With the hit at 0.15 s and the length at
    // 0.4 s, the hit falls within the second step and the end within the fourth.
    const Step steps[] = {
        {0.1f, 0, "Attack", true}, // before the hit
        {0.1f, 1, "Attack", true}, // past the hit time: delivered
        {0.1f, 1, "Attack", true}, // still striking, no second hit
        {0.15f, 1, "Idle", false}, // past the attack's length
        {1.0f, 1, "Idle", false},  // standing does nothing more
    };
    for (const Step& step : steps)
    {
        // Time is advanced by hand, so no frame loop decides when the hit comes.
        m_Poses->Advance(step.seconds);
        EXPECT_EQ(PoseHits::s_Count, step.hits) << step.state;
        EXPECT_EQ(State(), step.state);
        EXPECT_EQ(Shown(), step.striking ? m_Strike : m_Idle);
    }
}

TEST_F(HeroPoseAnimatorTest, ANewAttackBeforeTheEndStartsThePoseAfresh)
{
    ASSERT_TRUE(m_Model->Attack(CountHit()));
    // 0.3 s is past the hit at 0.15 s but short of the 0.4 s length, so the next attack interrupts
    // one that has already hit.
    m_Poses->Advance(0.3f);
    EXPECT_EQ(PoseHits::s_Count, 1);
    ASSERT_TRUE(m_Model->Attack(CountHit()));
    // This is 0.6 s after the first attack began. The state can still be "Attack", and a second
    // hit can have come, only because the second attack counts its time from zero.
    m_Poses->Advance(0.3f);
    EXPECT_EQ(PoseHits::s_Count, 2);
    EXPECT_EQ(State(), "Attack");
    // Brings the second attack to 0.3 + 0.1 = 0.4 s, its full length, which is enough to end it.
    m_Poses->Advance(0.1f);
    EXPECT_EQ(State(), "Idle");
}

TEST_F(HeroPoseAnimatorTest, AStateWithoutAPoseIsRefusedWithAnError)
{
    // No pose belongs to "Wave", so the current state and sprite must stay as they were.
    m_Poses->Play(corvane::String::New("Wave"));
    EXPECT_EQ(State(), "Idle");
    EXPECT_EQ(Shown(), m_Idle);
    EXPECT_EQ(ErrorsContaining(HeroPoseAnimator::kUnknownStateError), 1);
    // The message has to quote the state asked for, not only carry the fixed error text.
    EXPECT_EQ(ErrorsContaining("'Wave'"), 1);
}
}
