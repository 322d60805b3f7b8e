#include "ScriptAPI/Coroutines/YieldInstructions.h"
#include "ScriptAPI/Input/Touch.h"
#include "ScriptAPI/Math/Bounds.h"
#include "ScriptAPI/Math/Mathf.h"
#include "ScriptAPI/Math/Matrix4x4.h"
#include "ScriptAPI/Math/Quaternion.h"
#include "ScriptAPI/Math/Vector3.h"
#include "ScriptAPI/UI/RectDriverTracker.h"
#include "Tests/Support/ScriptApiTestSupport.h"

#include <gtest/gtest.h>

#include <type_traits>

using namespace kestrum::test;
using namespace KestrumEngine;

namespace
{
class ScriptNameAliasTest : public ScriptMathTest
{
};

void ExpectSameVector(Vector3 expected, Vector3 actual)
{
    EXPECT_FLOAT_EQ(expected.x, actual.x);
    EXPECT_FLOAT_EQ(expected.y, actual.y);
    EXPECT_FLOAT_EQ(expected.z, actual.z);
}

// Script code written against the other names must reach the one implementation, not a copy.
TEST_F(ScriptNameAliasTest, OtherNamesAnswerAsTheOperationsTheyStandFor)
{
    for (float f : {-0.5f, 0.0f, 0.25f, 1.0f, 3.0f})
    {
        SCOPED_TRACE(f);
        EXPECT_EQ(Mathf::Saturate(f), Mathf::Clamp01(f));
    }

    Bounds grown(Vector3(0.0f, 0.0f, 0.0f), Vector3(0.0f, 0.0f, 0.0f));
    Bounds encapsulated = grown;
    grown.GrowToInclude(Vector3(2.0f, -1.0f, 4.0f));
    encapsulated.Encapsulate(Vector3(2.0f, -1.0f, 4.0f));
    const Bounds other(Vector3(-3.0f, 0.0f, 0.0f), Vector3(2.0f, 2.0f, 2.0f));
    grown.GrowToInclude(other);
    encapsulated.Encapsulate(other);
    ExpectSameVector(grown.get_min(), encapsulated.get_min());
    ExpectSameVector(grown.get_max(), encapsulated.get_max());

    Ray ray(Vector3(1.0f, 2.0f, 3.0f), Vector3(0.0f, 0.0f, 2.0f));
    ExpectSameVector(ray.PointAt(2.5f), ray.GetPoint(2.5f));

    Matrix4x4 trs =
        Matrix4x4::TRS(Vector3(1.0f, 2.0f, 3.0f), Quaternion::Euler(0.0f, 90.0f, 0.0f), Vector3(2.0f, 2.0f, 2.0f));
    ExpectSameVector(trs.MultiplyPointAffine(Vector3(1.0f, 0.0f, 0.0f)),
                     trs.MultiplyPoint3x4(Vector3(1.0f, 0.0f, 0.0f)));

    Quaternion turn = Quaternion::Euler(10.0f, 200.0f, 30.0f);
    ExpectSameVector(turn.get_eulerDegrees(), turn.get_eulerAngles());

    Vector3 v(3.0f, 4.0f, 12.0f);
    EXPECT_FLOAT_EQ(169.0f, v.get_sqrMagnitude());

    Touch touch{};
    touch.touchId = 7;
    EXPECT_EQ(7, touch.get_fingerId());

    // The engine tells yield instructions apart by their exact class, so the other names must be the
    // same classes, never subclasses.
    static_assert(std::is_same_v<SecondsDelay, WaitForSeconds>);
    static_assert(std::is_same_v<EndOfFrameWait, WaitForEndOfFrame>);
    static_assert(std::is_same_v<RectDriveTracker, RectDriverTracker>);
}
}
