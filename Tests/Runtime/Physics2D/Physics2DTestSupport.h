#pragma once

#include "Runtime/CoreServices/Math/Quaternion.h"
#include "Runtime/CoreServices/Math/Vector2.h"
#include "Runtime/CoreServices/Math/Vector3.h"
#include "Tests/Support/SceneGraphTestSupport.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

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

// Every serialized field of the 2D settings as a stand-in record, for tests that read changed
// values into the settings (ReadOldLayout).
struct Physics2DSettingsRecord
{
    Vector2f gravity = Vector2f(0.0f, -9.81f);
    int32_t velocityIterations = 8;
    int32_t positionIterations = 3;
    float floats[11] = {1.0f, 0.2f, 8.0f, 100.0f, 360.0f, 0.01f, 0.2f, 0.75f, 0.5f, 0.01f, 2.0f};
    bool queriesHitTriggers = true;
    bool queriesStartInColliders = true;
    bool changeStopsCallbacks = false;
    std::vector<uint32_t> matrix = std::vector<uint32_t>(32, 0xFFFFFFFFu);
    // The names of the first layout where they differ.
    bool firstLayout = false;

    static const char* GetTypeString() { return "Physics2DSettings"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        static const char* const kFloatNames[11] = {
            "m_VelocityThreshold",    "m_MaxLinearCorrection",        "m_MaxAngularCorrection",
            "m_MaxTranslationSpeed",  "m_MaxRotationSpeed",           "m_MinPenetrationForPenalty",
            "m_BaumgarteScale",       "m_BaumgarteTimeOfImpactScale", "m_TimeToSleep",
            "m_LinearSleepTolerance", "m_AngularSleepTolerance"};
        transfer.SetVersion(firstLayout ? 1 : 2);
        transfer.Transfer(gravity, "m_Gravity");
        transfer.Transfer(velocityIterations, "m_VelocityIterations");
        transfer.Transfer(positionIterations, "m_PositionIterations");
        for (int i = 0; i < 11; ++i)
            transfer.Transfer(floats[i], kFloatNames[i]);
        transfer.Transfer(queriesHitTriggers, firstLayout ? "m_RaycastsHitTriggers" : "m_QueriesHitTriggers");
        transfer.Transfer(queriesStartInColliders,
                          firstLayout ? "m_RaycastsStartInColliders" : "m_QueriesStartInColliders");
        transfer.Transfer(changeStopsCallbacks, firstLayout ? "m_DeleteStopsCallbacks" : "m_ChangeStopsCallbacks");
        transfer.Align();
        transfer.Transfer(matrix, "m_LayerCollisionMatrix");
    }
};

// A quaternion about Z by the angle in degrees.
Quaternionf AboutZ(float degrees);
}
