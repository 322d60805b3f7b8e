#include "Platform/Corvane/String.h"
#include "ScriptAPI/Math/Vector2.h"
#include "ScriptAPI/Math/Vector3.h"
#include "ScriptAPI/Math/Vector4.h"
#include "Tests/Support/ScriptApiTestSupport.h"

#include <gtest/gtest.h>

#include <limits>

using namespace kestrum::test;
using KestrumEngine::Vector2;
using KestrumEngine::Vector3;
using KestrumEngine::Vector4;

namespace
{
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

class VectorTest : public ScriptMathTest
{
};

template<class V>
corvane::Object* Boxed(const V& value)
{
    return corvane::Box(corvane::ClassOf<V>(), &value);
}

TEST_F(VectorTest, EqualityUsesTheSquaredDistanceBoundAndNaNFailsBothTests)
{
    struct Case
    {
        const char* what;
        Vector3 a, b;
        bool equal, unequal;
    };
    const Case cases[] = {
        {"identical", {1, 2, 3}, {1, 2, 3}, true, false},
        {"1e-6 apart", {0, 0, 0}, {1e-6f, 0, 0}, true, false},
        {"1e-5 apart squares to the bound itself", {0, 0, 0}, {1e-5f, 0, 0}, false, true},
        {"far apart", {0, 0, 0}, {0, 1, 0}, false, true},
        {"a NaN component", {kNaN, 0, 0}, {kNaN, 0, 0}, false, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.a == c.b, c.equal);
        EXPECT_EQ(c.a != c.b, c.unequal);
        EXPECT_EQ(Vector2(c.a) == Vector2(c.b), c.equal);
        EXPECT_EQ(Vector2(c.a) != Vector2(c.b), c.unequal);
        const Vector4 a4(c.a.x, c.a.y, c.a.z, 0), b4(c.b.x, c.b.y, c.b.z, 0);
        EXPECT_EQ(a4 == b4, c.equal);
        EXPECT_EQ(a4 != b4, c.unequal);
    }
}

TEST_F(VectorTest, EqualsIsExactOnBoxedValuesOfTheSameType)
{
    const Vector3 nan(kNaN, 1, 2);
    EXPECT_TRUE(nan.Equals(Boxed(nan)));
    EXPECT_TRUE(Vector3(0.0f, 1, 2).Equals(Boxed(Vector3(-0.0f, 1, 2))));
    EXPECT_FALSE(Vector3(0, 0, 0).Equals(Boxed(Vector3(1e-6f, 0, 0))));
    EXPECT_FALSE(Vector3(1, 2, 0).Equals(Boxed(Vector2(1, 2))));
    EXPECT_FALSE(Vector3(1, 2, 0).Equals(nullptr));
    EXPECT_TRUE(Vector2(1, 2).Equals(Boxed(Vector2(1, 2))));
    EXPECT_TRUE(Vector4(1, 2, 3, 4).Equals(Boxed(Vector4(1, 2, 3, 4))));
    EXPECT_FALSE(Vector4(1, 2, 3, 4).Equals(Boxed(Vector4(1, 2, 3, 5))));
}

TEST_F(VectorTest, NormalisationGivesZeroAtOrBelowTheThreshold)
{
    struct Case
    {
        Vector3 value, normalized;
    };
    const Case cases[] = {{{1e-6f, 0, 0}, {0, 0, 0}},
                          {{2e-5f, 0, 0}, {1, 0, 0}},
                          {{0, 3, 4}, {0, 0.6f, 0.8f}},
                          {{kNaN, 0, 0}, {0, 0, 0}}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.value.x << ", " << c.value.y << ", " << c.value.z);
        const Vector3 normalized = Vector3::Normalize(c.value);
        EXPECT_EQ(normalized.x, c.normalized.x);
        EXPECT_EQ(normalized.y, c.normalized.y);
        EXPECT_EQ(normalized.z, c.normalized.z);
    }
    // The 2D vector has the same threshold and the same equality bound.
    const struct
    {
        Vector2 value, normalized;
        bool equalToZero;
    } flat[] = {{{1e-5f, 0}, {0, 0}, false}, {{0, 9e-6f}, {0, 0}, true}, {{2e-5f, 0}, {1, 0}, false}};
    for (const auto& c : flat)
    {
        SCOPED_TRACE(testing::Message() << c.value.x << ", " << c.value.y);
        EXPECT_EQ(c.value.get_normalized().x, c.normalized.x);
        EXPECT_EQ(c.value.get_normalized().y, c.normalized.y);
        EXPECT_EQ(c.value == Vector2(0, 0), c.equalToZero);
    }
    Vector2 inPlace(3, 4);
    const Vector2 copy = inPlace.get_normalized();
    EXPECT_EQ(inPlace.x, 3.0f);
    inPlace.Normalize();
    EXPECT_EQ(inPlace.x, copy.x);
    EXPECT_EQ(inPlace.y, 0.8f);
}

TEST_F(VectorTest, HashCodesCombineTheBitPatternsWithShifts)
{
    // 1.0f is 0x3F800000, 2.0f 0x40000000 (shifted left by 2 it wraps to 0), -1.0f 0xBF800000
    // (shifted right by 2 with its sign: 0xEFE00000).
    EXPECT_EQ(static_cast<uint32_t>(Vector2(1, 2).GetHashCode()), 0x3F800000u);
    EXPECT_EQ(static_cast<uint32_t>(Vector3(1, 2, -1).GetHashCode()), 0x3F800000u ^ 0xEFE00000u);
    // w = 2.0f shifted right by 1: 0x20000000.
    EXPECT_EQ(static_cast<uint32_t>(Vector4(1, 2, -1, 2).GetHashCode()), 0x3F800000u ^ 0xEFE00000u ^ 0x20000000u);
    EXPECT_NE(Vector3(0.0f, 0, 0).GetHashCode(), Vector3(-0.0f, 0, 0).GetHashCode());
}

TEST_F(VectorTest, IndexersRaiseOutsideTheComponents)
{
    Vector3 v(1, 2, 3);
    EXPECT_EQ(v.get_Item(2), 3.0f);
    v.set_Item(0, 7);
    EXPECT_EQ(v.x, 7.0f);
    EXPECT_EQ(RaisedExceptionName([&] { v.get_Item(3); }), "IndexOutOfRangeException");
    EXPECT_EQ(RaisedExceptionName([&] { v.set_Item(-1, 0); }), "IndexOutOfRangeException");
    EXPECT_EQ(v.x, 7.0f);
    EXPECT_EQ(RaisedExceptionName([] { Vector2(1, 2).get_Item(2); }), "IndexOutOfRangeException");
    EXPECT_EQ(RaisedExceptionName([] { Vector4(1, 2, 3, 4).get_Item(4); }), "IndexOutOfRangeException");
}

TEST_F(VectorTest, StepTowardsReturnsTheTargetExactlyWhenCloseEnough)
{
    const Vector3 target(0.1f, 0.2f, 0.3f);
    const Vector3 reached = Vector3::StepTowards(Vector3(0, 0, 0), target, 10.0f);
    EXPECT_EQ(reached.x, target.x);
    EXPECT_EQ(reached.y, target.y);
    EXPECT_EQ(reached.z, target.z);
    const Vector3 step = Vector3::StepTowards(Vector3(0, 0, 0), Vector3(0, 0, 10), 2.0f);
    EXPECT_EQ(step.z, 2.0f);
    const Vector3 still = Vector3::StepTowards(target, target, 0.0f);
    EXPECT_EQ(still.x, target.x);
}

TEST_F(VectorTest, ProjectionOntoAZeroNormalIsZero)
{
    const Vector3 projected = Vector3::Project(Vector3(3, 4, 5), Vector3(0, 2, 0));
    EXPECT_EQ(projected.x, 0.0f);
    EXPECT_EQ(projected.y, 4.0f);
    EXPECT_EQ(projected.z, 0.0f);
    const Vector3 none = Vector3::Project(Vector3(3, 4, 5), Vector3(0, 0, 0));
    EXPECT_EQ(none.y, 0.0f);
    const Vector3 onPlane = Vector3::ProjectOntoPlane(Vector3(3, 4, 5), Vector3(0, 1, 0));
    EXPECT_EQ(onPlane.x, 3.0f);
    EXPECT_EQ(onPlane.y, 0.0f);
    const Vector3 cross = Vector3::Cross(Vector3(1, 0, 0), Vector3(0, 1, 0));
    EXPECT_EQ(cross.z, 1.0f);
}

TEST_F(VectorTest, AngleBetweenTwoDimensionalVectorsInDegrees)
{
    EXPECT_FLOAT_EQ(Vector2::Angle(Vector2(1, 0), Vector2(0, 5)), 90.0f);
    EXPECT_FLOAT_EQ(Vector2::Angle(Vector2(1, 0), Vector2(-1, 0)), 180.0f);
    // Single-precision normalisation leaves the dot product of parallel vectors just below 1.
    EXPECT_NEAR(Vector2::Angle(Vector2(1, 1), Vector2(2, 2)), 0.0f, 0.05f);
}

TEST_F(VectorTest, LerpClampsTheFraction)
{
    const Vector3 half = Vector3::Lerp(Vector3(0, 0, 0), Vector3(2, 4, 6), 0.5f);
    EXPECT_EQ(half.z, 3.0f);
    const Vector3 beyond = Vector3::Lerp(Vector3(0, 0, 0), Vector3(2, 4, 6), 3.0f);
    EXPECT_EQ(beyond.z, 6.0f);
    const Vector2 before = Vector2::Lerp(Vector2(1, 1), Vector2(2, 2), -1.0f);
    EXPECT_EQ(before.x, 1.0f);
}

TEST_F(VectorTest, TextsListTheComponentsInOrder)
{
    EXPECT_EQ(Vector3(1, 2.3f, -3).ToString()->ToUtf8(), "(1.0, 2.3, -3.0)");
    EXPECT_EQ(Vector2(kNaN, std::numeric_limits<float>::infinity()).ToString()->ToUtf8(), "(NaN, Infinity)");
    EXPECT_EQ(Vector4(1, 2, 3, 4).ToString()->ToUtf8(), "(1.0, 2.0, 3.0, 4.0)");
}

TEST_F(VectorTest, RecordsHaveTheFieldsAndLayoutScriptCodeShares)
{
    struct Case
    {
        const corvane::Class* klass;
        const char* fields;
        size_t size;
    };
    const Case cases[] = {{&corvane::ClassOf<Vector2>(), "x y", 8},
                          {&corvane::ClassOf<Vector3>(), "x y z", 12},
                          {&corvane::ClassOf<Vector4>(), "x y z w", 16}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.klass->GetName());
        std::string names;
        uint32_t offset = corvane::kObjectHeaderSize; // offsets count the header, also in value types
        for (const corvane::Field& field : c.klass->GetFields())
        {
            names += (names.empty() ? "" : " ") + std::string(field.name);
            EXPECT_EQ(field.offset, offset);
            offset += 4;
        }
        EXPECT_EQ(names, c.fields);
        EXPECT_EQ(c.klass->GetInstanceSize() - corvane::kObjectHeaderSize, c.size);
        EXPECT_STREQ(c.klass->GetNamespace(), "KestrumEngine");
    }
}
}
