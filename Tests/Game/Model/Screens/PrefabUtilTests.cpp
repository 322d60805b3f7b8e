/*
 * Checks that PrefabUtil::InstantiateUnder copies a component's object or a plain game object
 * under a given parent, and yields null for a null prefab. The prefab sits under a moved holder
 * and the target parent is moved too, so local and world positions differ throughout.
 */
#include "Game/Model/Screens/PrefabUtil.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Math/Quaternion.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Objects/Transform.h"
#include "ScriptAPI/Rendering/Camera.h"
#include "Tests/Support/ScreenTestSupport.h"

#include <gtest/gtest.h>

namespace prefab_util_tests
{
using KestrumEngine::GameObject;
using KestrumEngine::Object;
using KestrumEngine::Transform;

// Screens make the copies these tests check; the screen fixture destroys the hosts it is given.
class PrefabUtilTest : public kestrum::test::ScreenFixture
{
};

TEST_F(PrefabUtilTest, APrefabsCopyGoesUnderTheParentWithItsLocalPoseOnlyWhenAsked)
{
    // Under a holder, so that its local pose differs from its world pose: the copy keeps the local one.
    GameObject* holder = DestroyedAtTearDown(GameObject::New(corvane::String::New("Holder")));
    // With the holder at x = 5 and a local position of (1, 2, 3), the prefab stands at (6, 2, 3)
    // in the world. A copy that kept the world position would therefore fail the checks on local
    // values.
    holder->get_transform()->set_position(KestrumEngine::Vector3{5.0f, 0.0f, 0.0f});
    GameObject* prefab = GameObject::New(corvane::String::New("Prefab"));
    // The prefab and its copies become children of the holder and the parent, which are the only
    // objects registered for destruction.
    prefab->get_transform()->SetParent(holder->get_transform(), false);
    prefab->AddComponent<KestrumEngine::Camera>();
    prefab->get_transform()->set_localPosition(KestrumEngine::Vector3{1.0f, 2.0f, 3.0f});
    prefab->get_transform()->set_localRotation(KestrumEngine::Quaternion::Euler(0.0f, 0.0f, 90.0f));
    Transform* parent = DestroyedAtTearDown(GameObject::New(corvane::String::New("Parent")))->get_transform();
    parent->set_position(KestrumEngine::Vector3{10.0f, 0.0f, 0.0f});

    // Given a component, the call returns the matching component on the copy, not the game object.
    auto* posed = PrefabUtil::InstantiateUnder(prefab->GetComponent<KestrumEngine::Camera>(), parent, true);
    ASSERT_TRUE(Object::op_Implicit(posed));
    EXPECT_EQ(posed->get_transform()->get_parent(), parent);
    EXPECT_EQ(posed->get_transform()->get_localPosition(), (KestrumEngine::Vector3{1.0f, 2.0f, 3.0f}));
    // A quarter turn about z gives a quaternion z of about 0.7071, which is compared with a
    // tolerance because of rounding.
    EXPECT_NEAR(posed->get_transform()->get_localRotation().z, prefab->get_transform()->get_localRotation().z, 1e-6);

    GameObject* plain = PrefabUtil::InstantiateUnder(prefab, parent, false);
    EXPECT_EQ(plain->get_transform()->get_parent(), parent);
    EXPECT_EQ(plain->get_transform()->get_localPosition(), (KestrumEngine::Vector3{1.0f, 2.0f, 3.0f}))
        << "a copy starts with the prefab's local values; under the parent they stay local";
    // A bare nullptr gives the compiler no component type to deduce, so the type is named here.
    // The call below, without it, takes the overload for game objects.
    EXPECT_EQ(PrefabUtil::InstantiateUnder<KestrumEngine::Camera>(nullptr, parent, true), nullptr);
    EXPECT_EQ(PrefabUtil::InstantiateUnder(nullptr, parent, true), nullptr);
}
}
