// The hero model over a recording animator: which states it plays, when the attack's hit callback
// runs, the held state, and the shot's impact and projectile through the effect pool.

#include "Game/Base/GameAssembly.h"
#include "Game/Model/Presentation/GameAudioRecording.h"
#include "Game/Model/Presentation/SoundDefinition.h"
#include "Game/Views/Creatures/Common/CurrentTarget.h"
#include "Game/Views/Creatures/HeroViews/HeroModel.h"
#include "Game/Views/Presentation/GameAudio.h"
#include "Game/Views/TapLoop/EffectPool.h"
#include "Platform/Corvane/RootedContainers.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/Action.h"
#include "ScriptAPI/Math/Quaternion.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Objects/ScriptableObject.h"
#include "ScriptAPI/Objects/Transform.h"
#include "ScriptAPI/Physics/Collider2D.h"
#include "Tests/Game/Views/Creatures/HeroViews/RecordingHeroAnimator.h"
#include "Tests/Support/GameAudioTestSupport.h"
#include "Tests/Support/GameFixture.h"
#include "Tests/Support/ScriptApiTestSupport.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

namespace hero_view_tests
{
// Notes which hit callbacks ran, in order.
class HitNotes : public corvane::Object
{
    CORVANE_CLASS(HitNotes, corvane::Object)
    static void First() { s_Hits.push_back("first"); }
    // First and Second differ just in the note they leave, so the contents of s_Hits show both
    // which callback ran and in what order.
    static void Second() { s_Hits.push_back("second"); }
    // Static because the callbacks have no object to write to. It therefore carries over between
    // tests, and SetUp has to clear it.
    static inline std::vector<std::string> s_Hits;
};
}

// Registering the two methods here is what lets Hit find them by name.
CORVANE_DEFINE_CLASS(hero_view_tests::HitNotes, GameAssembly, "Tests", "HitNotes", corvane::kClassPublic,
                     CORVANE_METHOD(First), CORVANE_METHOD(Second))

namespace hero_view_tests
{
using KestrumEngine::GameObject;
using KestrumEngine::Object;
using KestrumEngine::Vector3;

// Builds a callback from a method name. The target is null because the methods are static, and the
// lookup asks for a method without parameters. The result is dereferenced unchecked, so the name
// must be one registered for HitNotes.
System::Action* Hit(const char* method)
{
    return static_cast<System::Action*>(System::MulticastDelegate::New(
        corvane::ClassOf<System::Action>(), nullptr, *corvane::ClassOf<HitNotes>().FindMethod(method, 0)));
}

// These tests drive a HeroModel by hand: Attack stores a hit callback, and OnHit or OnShoot stands
// in for the animation event that delivers it. What happened is then read from the recording
// animator, from HitNotes and from the effect pool's instances. NewModel goes through
// HeroModel::Create, so the model is idle and aimed before the test touches it.
class HeroModelTest : public kestrum::test::GameFixture
{
protected:
    void SetUp() override
    {
        GameFixture::SetUp();
        HitNotes::s_Hits.clear();
        m_Parent = Track(GameObject::New(corvane::String::New("Parent")));
        // The parent is placed off the origin so that a clone at the parent's origin can be told
        // from one at the world's, and so that launch positions have a known start of (3, 4).
        m_Parent->get_transform()->set_position(Vector3(3.0f, 4.0f, 0.0f));
    }
    void TearDown() override
    {
        for (GameObject* object : m_Objects)
        {
            // A tracked object may already be destroyed when its turn comes, as a clone can be
            // when its parent stands earlier in the list, so each one is checked first.
            if (Object::op_Implicit(object))
                Object::DestroyImmediate(object);
        }
        // These statics outlive the test. Left set, they would hand the next test a target, an
        // effect pool or recorded sounds that it did not ask for.
        CurrentTarget::s_Current = nullptr;
        EffectPool::s_Instance = nullptr;
        kestrum::test::ForgetGameAudio();
        GameFixture::TearDown();
    }
    GameObject* Track(GameObject* object)
    {
        m_Objects.push_back(object);
        return object;
    }
    // A prefab with the recording animator and, with a count given, its own model of that many
    // attack variants.
    GameObject* NewPrefab(int32_t variants = -1)
    {
        GameObject* prefab = Track(GameObject::New(corvane::String::New("HeroPrefab")));
        prefab->AddComponent<RecordingHeroAnimator>();
        // Zero is a count under test, so a negative number stands for "no model on the prefab".
        // Create then has to add the HeroModel itself.
        if (variants >= 0)
            prefab->AddComponent<HeroModel>()->attackVariantCount = variants;
        return prefab;
    }
    HeroModel* NewModel(int32_t variants = -1)
    {
        HeroModel* model = HeroModel::Create(NewPrefab(variants), m_Parent->get_transform());
        // The clone is a separate object from the prefab, which NewPrefab has already tracked, so
        // it is tracked as well.
        Track(model->get_gameObject());
        return model;
    }
    static RecordingHeroAnimator* AnimatorOf(HeroModel* model)
    {
        return model->get_gameObject()->GetComponent<RecordingHeroAnimator>();
    }
    GameObject* NewEffectPrefab(const char* name)
    {
        GameObject* prefab = Track(GameObject::New(corvane::String::New(name)));
        // The prefab starts inactive, so an instance that ActiveEffects reports must have been
        // switched on after it was cloned.
        prefab->SetActive(false);
        return prefab;
    }
    // The effect pool's live instances, active ones only.
    static std::vector<Vector3> ActiveEffects()
    {
        std::vector<Vector3> points;
        // The list may still be null when no effect has been shown, which the loop condition
        // allows for. An instance put back stays in the list but is inactive, so the flag is what
        // tells a showing effect from a spare one.
        EffectPool::EffectList* effects = EffectPool::get_Instance()->effects;
        for (int32_t i = 0; effects != nullptr && i < effects->get_Count(); ++i)
        {
            GameObject* instance = effects->get_Item(i)->instance;
            if (instance->get_activeSelf())
                points.push_back(instance->get_transform()->get_position());
        }
        return points;
    }
    void AddEffectPool() { Track(GameObject::New(corvane::String::New("Effects")))->AddComponent<EffectPool>(); }
    // A target at (10, 20) whose box of 4 x 2 sits 1 unit to its right.
    void AddTarget()
    {
        // Call this before NewModel in a test that checks the aim, since the model picks its
        // target point while it is being created. The box's centre is (11, 20) and its half size 2
        // by 1, which gives x from 9 to 13 and y from 19 to 21.
        GameObject* target = Track(GameObject::New(corvane::String::New("Target")));
        target->get_transform()->set_position(Vector3(10.0f, 20.0f, 0.0f));
        auto* box = target->AddComponent<KestrumEngine::BoxCollider2D>();
        box->set_size(KestrumEngine::Vector2(4.0f, 2.0f));
        box->set_offset(KestrumEngine::Vector2(1.0f, 0.0f));
        target->AddComponent<CurrentTarget>();
    }

    GameObject* m_Parent = nullptr;
    corvane::RootedVector<GameObject*> m_Objects;
};

TEST_F(HeroModelTest, CreatePlacesTheCloneAtTheParentsOriginAndStartsIdle)
{
    HeroModel* model = NewModel();
    EXPECT_EQ(model->get_transform()->get_parent(), m_Parent->get_transform());
    const Vector3 local = model->get_transform()->get_localPosition();
    EXPECT_EQ(local.x, 0.0f);
    EXPECT_EQ(local.y, 0.0f);
    EXPECT_EQ(model->attackVariantCount, 1) << "a prefab without a model gets one of one variant";
    EXPECT_EQ(AnimatorOf(model)->Last(), HeroModel::kIdleState);
    EXPECT_TRUE(model->IsPlaying(HeroModel::kIdle));
    EXPECT_FALSE(model->IsPlaying(HeroModel::kAttack));
}

TEST_F(HeroModelTest, APrefabThatIsNotAGameObjectIsAnInvalidCast)
{
    auto* notAnObject = KestrumEngine::ScriptableObject::CreateInstance<KestrumEngine::ScriptableObject>();
    // Create accepts the wider object type, so the wrong kind of prefab compiles and is caught at
    // run time by the cast.
    EXPECT_EQ(kestrum::test::RaisedExceptionName([&] { HeroModel::Create(notAnObject, m_Parent->get_transform()); }),
              "InvalidCastException");
}

// Variant counts of 1 or less play the plain attack; more play one numbered state at random.
TEST_F(HeroModelTest, TheAttackStateIsPlainOrOneOfTheNumberedVariantsUniformly)
{
    struct Case
    {
        int32_t variants;
        std::set<std::string> expected;
    };
    const Case cases[] = {{0, {"Attack"}}, {1, {"Attack"}}, {3, {"Attack1", "Attack2", "Attack3"}}};
    for (const Case& c : cases)
    {
        HeroModel* model = NewModel(c.variants);
        RecordingHeroAnimator* animator = AnimatorOf(model);
        std::map<std::string, int> counts;
        constexpr int kAttacks = 600;
        for (int i = 0; i < kAttacks; ++i)
        {
            // A null callback is allowed. No hit is delivered between these attacks, so each one
            // also shows that an undelivered attack does not block the next.
            ASSERT_TRUE(model->Attack(nullptr));
            ++counts[animator->Last()];
            EXPECT_TRUE(model->IsPlaying(HeroModel::kAttack));
        }
        std::set<std::string> seen;
        for (const auto& [state, count] : counts)
        {
            seen.insert(state);
            // Each of three variants near a third (600 draws: 200 expected, far outside 120..280
            // only with a broken choice).
            if (c.expected.size() == 3)
            {
                // With 600 draws at a chance of one third, the standard deviation is about 11.5,
                // so the margin of 80 on either side is about seven of them. A fair choice
                // practically never fails here.
                EXPECT_TRUE(count > 120 && count < 280) << state << ": " << count;
            }
        }
        // Comparing whole sets catches a variant that never came up as well as a number outside
        // the range, such as Attack0 or Attack4 for three variants.
        EXPECT_EQ(seen, c.expected) << c.variants << " variants";
    }
}

TEST_F(HeroModelTest, AnAttackBeforeThePreviousHitDeliversThatHitFirst)
{
    HeroModel* model = NewModel();
    EXPECT_TRUE(model->Attack(Hit("First")));
    EXPECT_TRUE(HitNotes::s_Hits.empty());
    // Attack runs the callback still waiting before it stores the new one, so a fast second attack
    // does not lose the first one's hit.
    EXPECT_TRUE(model->Attack(Hit("Second")));
    EXPECT_EQ(HitNotes::s_Hits, std::vector<std::string>{"first"});
    model->OnHit();
    EXPECT_EQ(HitNotes::s_Hits, (std::vector<std::string>{"first", "second"}));
    // Delivering a hit also clears it, so a repeated hit event finds nothing to run.
    model->OnHit();
    EXPECT_EQ(HitNotes::s_Hits.size(), 2u) << "a hit runs once";
}

TEST_F(HeroModelTest, AHeldModelRefusesAttacksAndKeepsItsPendingHit)
{
    HeroModel* model = NewModel();
    ASSERT_TRUE(model->Attack(Hit("First")));
    model->HoldIdle();
    EXPECT_EQ(AnimatorOf(model)->Last(), HeroModel::kIdleState);
    // The refusal must come before the step that delivers a waiting hit; otherwise "first" would
    // be noted here instead of at OnHit below.
    EXPECT_FALSE(model->Attack(Hit("Second")));
    EXPECT_TRUE(HitNotes::s_Hits.empty()) << "the refused attack delivers nothing";
    model->OnHit();
    EXPECT_EQ(HitNotes::s_Hits, std::vector<std::string>{"first"});

    const int32_t before = AnimatorOf(model)->PlayCount();
    // Holding again while idle plays must not restart the state, so the play count stays as it
    // was.
    model->HoldIdle();
    EXPECT_EQ(AnimatorOf(model)->PlayCount(), before) << "idle already plays";
    model->Release();
    EXPECT_EQ(AnimatorOf(model)->Last(), HeroModel::kIdleState);
    // After Release the model accepts attacks again, with idle as the state it attacks from.
    EXPECT_TRUE(model->Attack(Hit("Second")));
}

TEST_F(HeroModelTest, ClearingTheHitCallbackDropsItUnrun)
{
    HeroModel* model = NewModel();
    model->Attack(Hit("First"));
    model->ClearHitCallback();
    model->OnHit();
    // This attack would deliver a callback that was still waiting, so the empty list shows that
    // "first" is really gone. "second" is merely stored and has not run yet.
    model->Attack(Hit("Second"));
    EXPECT_TRUE(HitNotes::s_Hits.empty());
}

TEST_F(HeroModelTest, PausingSetsTheSpeedAndTheFlagSetsTheParameter)
{
    HeroModel* model = NewModel();
    RecordingHeroAnimator* animator = AnimatorOf(model);
    model->SetPaused(true);
    EXPECT_EQ(animator->speed, 0.0f);
    model->SetPaused(false);
    EXPECT_EQ(animator->speed, 1.0f);
    model->SetAnimatorFlag(true);
    // Asserted because the name is dereferenced on the next line, and it may be null if the
    // parameter was never set.
    ASSERT_NE(animator->flagName, nullptr);
    EXPECT_EQ(animator->flagName->ToUtf8(), HeroModel::kFlagParameter);
    EXPECT_TRUE(animator->flagValue);
}

// A model added without Create has its table built on first use; a kind outside it plays nothing.
TEST_F(HeroModelTest, AModelNotCreatedThroughCreateStillPlaysAndAnUnknownKindPlaysNothing)
{
    GameObject* object = NewPrefab();
    auto* model = object->AddComponent<HeroModel>();
    // Create is bypassed here, so the animator has to be assigned by hand.
    model->animator = object->GetComponent<RecordingHeroAnimator>();
    model->PlayAnimation(HeroModel::kAttack);
    EXPECT_EQ(AnimatorOf(model)->Last(), HeroModel::kAttackState);
    model->PlayAnimation(7);
    // The one play is the attack above: kind 7 added none, and no idle was started, since that is
    // done by Create.
    EXPECT_EQ(AnimatorOf(model)->PlayCount(), 1);
    EXPECT_FALSE(model->IsPlaying(7));
    EXPECT_EQ(model->GetAnimation(7), nullptr);
}

TEST_F(HeroModelTest, WithoutAnAnimatorNothingPlaysAndAttacksStillHit)
{
    GameObject* prefab = Track(GameObject::New(corvane::String::New("Bare")));
    HeroModel* model = HeroModel::Create(prefab, m_Parent->get_transform());
    Track(model->get_gameObject());
    EXPECT_FALSE(model->IsPlaying(HeroModel::kIdle));
    EXPECT_TRUE(model->Attack(Hit("First")));
    // OnShoot with no projectile set delivers the waiting hit itself, and the lack of an animator,
    // effect pool and target does not stop it.
    model->OnShoot();
    EXPECT_EQ(HitNotes::s_Hits, std::vector<std::string>{"first"});
}

TEST_F(HeroModelTest, AShotWithoutProjectileHitsAtOnceAndTheImpactLandsAtTheTarget)
{
    AddEffectPool();
    AddTarget();
    HeroModel* model = NewModel();
    model->impactEffectPrefab = NewEffectPrefab("Impact");
    // This is a copy taken before the shot. OnShoot picks a new target point, so the impact has to
    // be compared with the old value.
    const Vector3 aimed = model->targetPoint;
    // Inside the box: x in 9 .. 13, y in 19 .. 21.
    EXPECT_TRUE(aimed.x >= 9.0f && aimed.x <= 13.0f && aimed.y >= 19.0f && aimed.y <= 21.0f)
        << aimed.x << ", " << aimed.y;
    model->Attack(Hit("First"));
    model->OnShoot();
    EXPECT_EQ(HitNotes::s_Hits, std::vector<std::string>{"first"});
    const std::vector<Vector3> effects = ActiveEffects();
    ASSERT_EQ(effects.size(), 1u);
    EXPECT_EQ(effects[0].x, aimed.x);
    EXPECT_EQ(effects[0].y, aimed.y);
    EXPECT_NE(model->targetPoint.x, aimed.x) << "the next shot aims elsewhere";
}

TEST_F(HeroModelTest, AProjectileHitsOnArrivalAtThePointCapturedAtLaunch)
{
    AddEffectPool();
    AddTarget();
    HeroModel* model = NewModel();
    model->impactEffectPrefab = NewEffectPrefab("Impact");
    model->projectile = static_cast<ProjectileSettings*>(corvane::NewObject(corvane::ClassOf<ProjectileSettings>()));
    model->projectile->prefab = NewEffectPrefab("Bolt");
    // The bolt needs time to arrive, which opens a gap between OnShoot and the hit that the checks
    // below can look into.
    model->projectile->launchTime = 0.25f;
    model->projectile->arriveTime = 0.5f;
    model->projectile->offset = Vector3(0.0f, 1.0f, 0.0f);
    const Vector3 aimed = model->targetPoint;
    model->Attack(Hit("First"));
    model->OnShoot();
    EXPECT_TRUE(HitNotes::s_Hits.empty()) << "the hit waits for the arrival";
    ASSERT_EQ(ActiveEffects().size(), 1u) << "the bolt flies";
    // The model stands at its parent's origin, (3, 4), and the offset adds 1 to y: 4 + 1 = 5.
    EXPECT_EQ(ActiveEffects()[0].y, 5.0f) << "from the model's position plus the offset";
    // The model has already aimed anew while the bolt is in flight. The arrival must therefore use
    // the point captured at launch, or the impact would land at the next shot's target.
    EXPECT_NE(model->targetPoint.x, aimed.x);

    // The hit and the impact come from the frame loop, not from a further call on the model. These
    // four frames take the bolt past its arrival.
    m_Loop->RunFrames(4);
    EXPECT_EQ(HitNotes::s_Hits, std::vector<std::string>{"first"});
    const std::vector<Vector3> effects = ActiveEffects();
    ASSERT_EQ(effects.size(), 1u) << "the bolt is put back and the impact shows";
    EXPECT_EQ(effects[0].x, aimed.x);
    EXPECT_EQ(effects[0].y, aimed.y);
}

TEST_F(HeroModelTest, WithoutTheEffectServiceTheProjectileFallsBackToAnImmediateHit)
{
    // AddEffectPool is not called, so nothing can carry the bolt even though a projectile is set.
    // The hit is delivered within OnShoot, where otherwise it would be lost.
    HeroModel* model = NewModel();
    model->projectile = static_cast<ProjectileSettings*>(corvane::NewObject(corvane::ClassOf<ProjectileSettings>()));
    model->projectile->prefab = NewEffectPrefab("Bolt");
    model->Attack(Hit("First"));
    model->OnShoot();
    EXPECT_EQ(HitNotes::s_Hits, std::vector<std::string>{"first"});
    EXPECT_EQ(model->targetPoint.x, 0.0f) << "no target: the origin";
}

// The attack animation's sound events name their sound by index; indices out of the list take its
// nearest end.
TEST_F(HeroModelTest, ASoundEventPlaysTheSoundAtItsIndexClampedIntoTheList)
{
    HeroModel* model = NewModel();
    model->PlaySound(0);
    // The sound list is still unset at this point. PlaySound must return before it touches the
    // audio service, which would otherwise be started for nothing.
    EXPECT_FALSE(GameAudio::get_IsInitialized()) << "no sounds, nothing played";

    model->sounds = corvane::Array<SoundDefinition*>::New(2);
    for (int32_t i = 0; i < 2; ++i)
    {
        (*model->sounds)[i] = KestrumEngine::ScriptableObject::CreateInstance<SoundDefinition>();
        (*model->sounds)[i]->clip = Track(GameObject::New(corvane::String::New("Clip")));
    }
    const struct
    {
        // With two sounds the valid indices are 0 and 1, so -3 is raised to 0 and 5 is lowered to
        // 1.
        int32_t index;
        int32_t played;
    } cases[] = {{0, 0}, {1, 1}, {-3, 0}, {5, 1}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.index);
        // The recording is kept across the cases and two of them share each sound, so the check is
        // for one more play, not for a total of one.
        const int before = GameAudio::get_Recording()->CountPlays((*model->sounds)[c.played]);
        model->PlaySound(c.index);
        EXPECT_EQ(GameAudio::get_Recording()->CountPlays((*model->sounds)[c.played]), before + 1);
    }
}

TEST_F(HeroModelTest, TheMuzzleEffectTurnsTowardTheTargetWhenAimed)
{
    HeroModel* model = NewModel();
    GameObject* muzzle = Track(GameObject::New(corvane::String::New("Muzzle")));
    model->muzzleEffectParent = muzzle->get_transform();
    model->muzzleEffectPrefab = NewEffectPrefab("Flash");
    // The muzzle stands at the origin, so the target lies straight along the positive x axis.
    model->targetPoint = Vector3(5.0f, 0.0f, 0.0f);
    model->aimMuzzleEffect = true;
    model->OnMuzzle();
    model->aimMuzzleEffect = false;
    model->OnMuzzle();
    // Both flashes hang under the muzzle in the order they were made: child 0 is the aimed one and
    // child 1 the plain one.
    ASSERT_EQ(muzzle->get_transform()->get_childCount(), 2);
    // 90 degrees about z: the unsigned angle from up to the right.
    const KestrumEngine::Quaternion aimed = muzzle->get_transform()->GetChild(0)->get_localRotation();
    // A quaternion holds half the angle: for 90 degrees about z, z is sin 45 and w is cos 45, both
    // about 0.7071. The tolerance allows for float rounding.
    EXPECT_NEAR(aimed.z, 0.70710677f, 1e-5f);
    EXPECT_NEAR(aimed.w, 0.70710677f, 1e-5f);
    const KestrumEngine::Quaternion plain = muzzle->get_transform()->GetChild(1)->get_localRotation();
    // Without aiming, the flash keeps the identity rotation, whose values are exact and can be
    // compared without a tolerance.
    EXPECT_EQ(plain.z, 0.0f);
    EXPECT_EQ(plain.w, 1.0f);
}
}
