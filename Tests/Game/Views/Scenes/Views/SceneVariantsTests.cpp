/*
 * Checks how a scene picks one of several groups of objects, plays animators in turn and draws
 * random points from an area. The selector tests build groups of named objects, call Choose and
 * look at which objects are active, or call PlayNext and look at the animator states. The area
 * test relies on the static registration that an enabled EnemyArea makes for itself. Random draws
 * are seeded for each run, so the outcomes repeat.
 */
#include "Game/Views/Scenes/Views/EnemyArea.h"
#include "Game/Views/Scenes/Views/RandomVariantSelector.h"
#include "Platform/Corvane/Array.h"
#include "Platform/Corvane/RootedContainers.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Animation/Animator.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Objects/Transform.h"
#include "ScriptAPI/Physics/Collider2D.h"
#include "ScriptAPI/Services/Random.h"
#include "Tests/Support/GameFixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace scene_variants_tests
{
using KestrumEngine::GameObject;
using KestrumEngine::Vector3;

// Objects made through NewObject are kept in a rooted list, so they stay alive during the test and
// are destroyed after it, including those that a group or a selector holds.
class SceneVariantsTest : public kestrum::test::GameFixture
{
protected:
    void TearDown() override
    {
        for (GameObject* object : m_Objects)
            KestrumEngine::Object::DestroyImmediate(object);
        // The registered area is static; left in place, it would point the next test at a
        // destroyed object.
        EnemyArea::registered = nullptr;
        GameFixture::TearDown();
    }
    GameObject* NewObject(const char* name)
    {
        GameObject* object = GameObject::New(corvane::String::New(name));
        m_Objects.push_back(object);
        return object;
    }
    // Builds a group with the given number of new objects, all under the group's name. The loop
    // takes each slot by reference, so the assignment fills the array itself.
    VariantGroup* NewGroup(const char* name, int32_t objects)
    {
        auto* group = static_cast<VariantGroup*>(corvane::NewObject(corvane::ClassOf<VariantGroup>()));
        group->name = corvane::String::New(name);
        group->objects = corvane::Array<GameObject*>::New(objects);
        for (GameObject*& object : *group->objects)
            object = NewObject(name);
        return group;
    }
    // True only if every object of the group is active. Shown and Hidden are not opposites: a
    // half-switched group is neither, which is why the tests ask for both.
    static bool Shown(VariantGroup* group)
    {
        bool all = true;
        for (GameObject* object : *group->objects)
            all = all && object->get_activeSelf();
        return all;
    }
    static bool Hidden(VariantGroup* group)
    {
        bool none = true;
        for (GameObject* object : *group->objects)
            none = none && !object->get_activeSelf();
        return none;
    }

    corvane::RootedVector<GameObject*> m_Objects;
};

// With two groups there are three equally likely outcomes, the third being that none is shown. Of
// 600 runs each should take about 200, and a deviation of 50 is accepted, so counts from 150 to
// 250 pass.
TEST_F(SceneVariantsTest, OfTwoGroupsEachOrNoneIsShownAboutAThirdOfTheTime)
{
    auto* selector = NewObject("Selector")->AddComponent<RandomVariantSelector>();
    selector->groups = RandomVariantSelector::GroupList::New();
    VariantGroup* groups[] = {NewGroup("left", 2), NewGroup("right", 1)};
    for (VariantGroup* group : groups)
        selector->groups->Add(group);
    int shown[3] = {};
    const int runs = 600;
    for (int seed = 0; seed < runs; ++seed)
    {
        KestrumEngine::Random::set_seed(seed);
        // A value other than 0 beforehand makes the reset by Choose visible.
        selector->nextAnimator = 5;
        selector->Choose();
        EXPECT_EQ(selector->nextAnimator, 0);
        const bool left = Shown(groups[0]);
        const bool right = Shown(groups[1]);
        // These three checks demand that a group which is not shown is hidden completely, so a
        // leftover object from the previous seed's choice would fail here.
        ASSERT_TRUE(left ? Hidden(groups[1]) : true) << "one group at most";
        ASSERT_TRUE(left || Hidden(groups[0]));
        ASSERT_TRUE(right || Hidden(groups[1]));
        ++shown[left ? 0 : (right ? 1 : 2)];
    }
    for (int count : shown)
        EXPECT_NEAR(count, runs / 3, runs / 12) << "left, right, none";
}

TEST_F(SceneVariantsTest, ANamedGroupIsShownAndTheOthersHidden)
{
    auto* selector = NewObject("Selector")->AddComponent<RandomVariantSelector>();
    selector->groups = RandomVariantSelector::GroupList::New();
    VariantGroup* left = NewGroup("left", 1);
    VariantGroup* right = NewGroup("right", 2);
    selector->groups->Add(left);
    selector->groups->Add(right);
    selector->selectedName = corvane::String::New("right");
    selector->Choose();
    EXPECT_TRUE(Hidden(left));
    EXPECT_TRUE(Shown(right));
    // A name that matches no group hides them all, including the one shown before; there is no
    // fallback to a random choice.
    selector->selectedName = corvane::String::New("nothing of that name");
    selector->Choose();
    EXPECT_TRUE(Hidden(left));
    EXPECT_TRUE(Hidden(right));
}

// Animation events set the animators playing one after the other; a missing one only takes its
// turn, and after the last nothing more plays.
TEST_F(SceneVariantsTest, AnimatorsPlayOneAfterTheOtherAtEachEvent)
{
    auto* selector = NewObject("Selector")->AddComponent<RandomVariantSelector>();
    EXPECT_EQ(selector->get_AnimatorCount(), 0);
    // Without an animator array the count is 0 and the call does nothing. It does not use up a
    // turn either, since the first step below still plays index 0.
    selector->PlayNext();
    // Slot 1 stays null on purpose, as the missing animator.
    selector->animators = corvane::Array<KestrumEngine::Animator*>::New(3);
    (*selector->animators)[0] = NewObject("First")->AddComponent<KestrumEngine::Animator>();
    (*selector->animators)[2] = NewObject("Third")->AddComponent<KestrumEngine::Animator>();
    ASSERT_EQ(selector->get_AnimatorCount(), 3);
    const int32_t played =
        KestrumEngine::Animator::StringToHash(corvane::String::New(RandomVariantSelector::kPlayedState));
    // An animator counts as playing when the current state on its layer 0 has the hash of the
    // played state's name.
    auto playing = [&](int32_t index) {
        return (*selector->animators)[index]->GetCurrentAnimatorStateInfo(0).ownNameHash == played;
    };
    // The calls go through indices 0, 1 and 2: the first plays, the empty slot only moves the
    // index to 2, and the third plays and moves it to 3. The fourth call finds the index equal to
    // the count and leaves everything as it is.
    const struct
    {
        bool first;
        bool third;
        int32_t next;
    } steps[] = {{true, false, 1}, {true, false, 2}, {true, true, 3}, {true, true, 3}};
    for (const auto& step : steps)
    {
        SCOPED_TRACE(step.next);
        selector->PlayNext();
        EXPECT_EQ(playing(0), step.first);
        EXPECT_EQ(playing(2), step.third);
        EXPECT_EQ(selector->nextAnimator, step.next);
    }
    selector->Choose();
    EXPECT_EQ(selector->nextAnimator, 0) << "a new choice starts the animators again";
}

// The box's centre is the object's position plus the offset, 10 + 1 = 11, and its width is 2, so x
// lies from 10 to 12. The height of 4 around 0 gives y from -2 to 2, and z is taken from the
// object's position.
TEST_F(SceneVariantsTest, RandomPointsLieInTheRegisteredAreaAndWithoutOneAtTheOrigin)
{
    EXPECT_EQ(EnemyArea::RandomPoint(), (Vector3{0.0f, 0.0f, 0.0f}));
    GameObject* host = NewObject("Area");
    host->get_transform()->set_position(Vector3{10.0f, 0.0f, 5.0f});
    auto* box = host->AddComponent<KestrumEngine::BoxCollider2D>();
    box->set_size(KestrumEngine::Vector2{2.0f, 4.0f});
    box->set_offset(KestrumEngine::Vector2{1.0f, 0.0f});
    // The box has to be on the object already, because the area picks it up as it is added.
    EnemyArea* area = host->AddComponent<EnemyArea>();
    EXPECT_EQ(area->box, box) << "the box of the same object";
    for (int seed = 0; seed < 50; ++seed)
    {
        KestrumEngine::Random::set_seed(seed);
        const Vector3 point = EnemyArea::RandomPoint();
        EXPECT_GE(point.x, 10.0f) << seed;
        EXPECT_LE(point.x, 12.0f) << seed;
        EXPECT_GE(point.y, -2.0f) << seed;
        EXPECT_LE(point.y, 2.0f) << seed;
        EXPECT_EQ(point.z, 5.0f);
    }
    area->set_enabled(false);
    EXPECT_EQ(EnemyArea::RandomPoint(), (Vector3{0.0f, 0.0f, 0.0f})) << "a disabled area is no longer registered";
}
}
