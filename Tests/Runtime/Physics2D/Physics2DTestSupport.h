#pragma once

#include "Runtime/CoreServices/Math/Quaternion.h"
#include "Runtime/CoreServices/Math/Vector2.h"
#include "Runtime/CoreServices/Math/Vector3.h"
#include "Tests/Support/SceneGraphTestSupport.h"

#include <gtest/gtest.h>

class BoxCollider2D;
class Physics2DManager;
class Physics2DSettings;
class Rigidbody2D;
class TimeManager;

namespace kestrum::test
{
// 2D physics tests: the scene graph with the 2D module started, a time manager on a manual clock
// (fixed timestep 0.02) and fresh 2D settings in their slots, and a world that holds nothing else
// before and after each test.
class Physics2DTest : public SceneGraphTest
{
protected:
    static constexpr float kTimestep = 0.02f;

    void SetUp() override;
    void TearDown() override;

    Physics2DManager& Manager();
    // A root (or a child of the parent) at the position, turned about Z by the angle in degrees.
    Kestrum::GameObject& NewObject(const char* name, const Vector3f& position = Vector3f(0.0f, 0.0f, 0.0f),
                                   float zDegrees = 0.0f, Kestrum::GameObject* parent = nullptr);
    // Added as code adds components (awoken last with mode 4).
    Rigidbody2D& AddBody(Kestrum::GameObject& gameObject);
    BoxCollider2D& AddBox(Kestrum::GameObject& gameObject, const Vector2f& size = Vector2f(1.0f, 1.0f));
    // Fixed steps of the 2D world.
    void Step(int count = 1);

    TimeManager* m_Time = nullptr;
    Physics2DSettings* m_Settings = nullptr;

private:
    Object* m_PreviousTime = nullptr;
    Object* m_PreviousSettings = nullptr;
};

// A quaternion about Z by the angle in degrees.
Quaternionf AboutZ(float degrees);
}
