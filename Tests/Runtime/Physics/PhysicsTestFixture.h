#pragma once

#include "Runtime/CoreServices/Math/Vector3.h"
#include "Tests/Support/SceneGraphTestSupport.h"

class BoxCollider;
class CapsuleCollider;
class Collider;
class PhysicsManager;
class SphereCollider;

namespace kestrum::test
{
// A physics manager in its slot over the running kit, and helpers that build game objects with
// colliders. Every root made through the helpers is deactivated and destroyed afterwards, and the
// scene must then hold no actor.
class PhysicsTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // A root game object at the position, on the layer.
    Kestrum::GameObject& MakeRoot(const char* name, const Vector3f& position, uint32_t layer = 0);
    Kestrum::GameObject& MakeChild(Kestrum::GameObject& parent, const char* name, const Vector3f& localPosition);
    BoxCollider& AddBox(Kestrum::GameObject& gameObject, const Vector3f& size = Vector3f(1.0f, 1.0f, 1.0f));
    SphereCollider& AddSphere(Kestrum::GameObject& gameObject, float radius = 0.5f);
    CapsuleCollider& AddCapsule(Kestrum::GameObject& gameObject);
    template<class T>
    T& Add(Kestrum::GameObject& gameObject)
    {
        return *AddNewComponent<T>(gameObject);
    }

    PhysicsManager* m_Manager = nullptr;
    std::vector<Kestrum::GameObject*> m_Roots;
};
}
