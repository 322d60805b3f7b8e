/*
 * Tests conversions between Euler angles, quaternions and matrices, as well as slerp, look
 * rotation and from-to rotation. Different angles, and a quaternion and its negative, can describe
 * the same rotation, so round trips are compared as matrices or by the dot product rather than by
 * components. The table of the six orders drives the Euler tests; it names the first and middle
 * axis of each, from which the last one follows. In a quaternion product the right-hand factor
 * acts first.
 */
#include "Runtime/CoreServices/Math/Rotations.h"

#include "Runtime/CoreServices/Math/Matrix3x3.h"
#include "Runtime/CoreServices/Math/Matrix4x4.h"
#include "Tests/Runtime/CoreServices/Math/MathTestHelpers.h"
#include "Tests/Support/RuntimeTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <string>

using namespace kestrum::test;

namespace
{
// Made by the same conversion that other tests use, and compared with memcmp below, so even the
// signs of the zeros must match.
const Matrix3x3f kIdentity3 = RotationOf(Quaternionf::Identity());

// The axis each order applies first (the angle that comes back 0 at gimbal lock) and the middle axis.
struct OrderAxes
{
    RotationOrder order;
    // Axes are numbered 0, 1, 2 for x, y, z. They add up to 3, so the last axis is 3 - first -
    // middle: for kOrderZXY 3 - 2 - 0 = 1, the y axis.
    int first;
    int middle;
};
const OrderAxes kOrders[] = {
    {kOrderXYZ, 0, 1}, {kOrderXZY, 0, 2}, {kOrderYZX, 1, 2}, {kOrderYXZ, 1, 0}, {kOrderZXY, 2, 0}, {kOrderZYX, 2, 1},
};

float Component(const Vector3f& v, int axis)
{
    return axis == 0 ? v.x : axis == 1 ? v.y : v.z;
}

// Takes the vector by value, so the caller's copy stays as it is.
Vector3f WithComponent(Vector3f v, int axis, float value)
{
    (axis == 0 ? v.x : axis == 1 ? v.y : v.z) = value;
    return v;
}

TEST(RotationsTests, EulerOrdersApplyAxesInTheirOrder)
{
    const Vector3f angles(0.3f, -0.7f, 1.1f);
    const Quaternionf qx = AxisAngle(Vector3f(1, 0, 0), angles.x);
    const Quaternionf qy = AxisAngle(Vector3f(0, 1, 0), angles.y);
    const Quaternionf qz = AxisAngle(Vector3f(0, 0, 1), angles.z);
    // Indexed by the value of the order. The rightmost factor acts first: entry 0, qz * qy * qx,
    // turns about x, then y, then z.
    const Quaternionf expected[6] = {qz * qy * qx, qy * qz * qx, qx * qz * qy,
                                     qz * qx * qy, qy * qx * qz, qx * qy * qz};
    for (int order = 0; order < 6; ++order)
    {
        const Quaternionf q = EulerToQuaternion(angles, static_cast<RotationOrder>(order));
        // The dot product must be +1 and not -1, so the sign of the quaternion is checked along
        // with the rotation.
        EXPECT_LT(std::fabs(Dot(q, expected[order]) - 1.0f), 1e-6f) << "order " << order;
    }
}

TEST(RotationsTests, EulerRoundTripKeepsTheRotationForEveryOrder)
{
    // Ten values on three axes give 1000 triples per order. They include quarter turns, where the
    // middle axis locks, and angles beyond them such as 2.2, for which a different triple may come
    // back.
    const float grid[] = {-kPi / 2, -2.9f, -1.2f, -0.3f, 0.0f, 0.4f, 1.0f, kPi / 2, 2.2f, 3.0f};
    for (const OrderAxes& axes : kOrders)
    {
        for (float a : grid)
            for (float b : grid)
                for (float c : grid)
                {
                    const Vector3f angles(a, b, c);
                    const Quaternionf q = EulerToQuaternion(angles, axes.order);
                    const Vector3f back = QuaternionToEuler(q, axes.order);
                    const std::string where = "order " + std::to_string(axes.order) + " angles " + std::to_string(a) +
                                              " " + std::to_string(b) + " " + std::to_string(c);
                    for (int axis = 0; axis < 3; ++axis)
                    {
                        // Angles come back within one turn, but tiny negative ones are left
                        // unwrapped, hence a lower bound slightly below 0.
                        EXPECT_GE(Component(back, axis), -1e-4f) << where;
                        EXPECT_LT(Component(back, axis), 2 * kPi) << where;
                    }
                    // Near gimbal lock single precision loses about sqrt(eps) of the outer angles.
                    const bool nearGimbal = std::fabs(std::fabs(Component(angles, axes.middle)) - kPi / 2) < 1e-3f;
                    const float tolerance = nearGimbal ? 2e-3f : 2e-5f;
                    // Compares the rotations and not the angles, as several triples describe the
                    // same one.
                    EXPECT_LT(MaxDifference(RotationOf(q), RotationOf(EulerToQuaternion(back, axes.order))), tolerance)
                        << where;
                }
    }
}

TEST(RotationsTests, GimbalLockPutsTheFirstAppliedAngleToZero)
{
    for (const OrderAxes& axes : kOrders)
    {
        for (float middle : {kPi / 2, -kPi / 2})
        {
            // With the middle angle at a quarter turn the outer axes coincide, and only the sum or
            // difference of their angles counts: 0.6 and 0.25 act as 0.85 or 0.35. The last angle
            // carries it all and the first becomes exactly 0.
            Vector3f angles = WithComponent(Vector3f(0.6f, 0.6f, 0.6f), axes.middle, middle);
            angles = WithComponent(angles, axes.first, 0.25f);
            const Quaternionf q = EulerToQuaternion(angles, axes.order);
            const Vector3f back = QuaternionToEuler(q, axes.order);
            EXPECT_EQ(0.0f, Component(back, axes.first)) << "order " << axes.order << " middle " << middle;
            // The middle angle comes from an arcsine near 1, where single precision leaves about 3e-4.
            EXPECT_LT(MaxDifference(RotationOf(q), RotationOf(EulerToQuaternion(back, axes.order))), 1e-3f)
                << "order " << axes.order << " middle " << middle;
        }
    }
}

TEST(RotationsTests, EulerAnglesWrapIntoOneTurnExceptTinyNegatives)
{
    for (const OrderAxes& axes : kOrders)
    {
        EXPECT_EQ(Vector3f(0, 0, 0), QuaternionToEuler(Quaternionf::Identity(), axes.order)) << axes.order;

        // A rotation about the last-applied axis only (never the middle one, whose wrap is the same code).
        const int last = 3 - axes.first - axes.middle;
        const Quaternionf tinyNegative = EulerToQuaternion(WithComponent(Vector3f(0, 0, 0), last, -5e-5f), axes.order);
        // -5e-5 comes back as it is, while -2e-4 below gains a full turn; the limit lies between
        // them. Without it, rounding noise around 0 would jump to almost 2 pi.
        EXPECT_NEAR(-5e-5f, Component(QuaternionToEuler(tinyNegative, axes.order), last), 1e-6f) << axes.order;
        const Quaternionf negative = EulerToQuaternion(WithComponent(Vector3f(0, 0, 0), last, -2e-4f), axes.order);
        EXPECT_NEAR(6.2831855f - 2e-4f, Component(QuaternionToEuler(negative, axes.order), last), 1e-6f) << axes.order;
    }
}

TEST(RotationsTests, OrderOutOfRangeFallsBackToTheDefaultOrder)
{
    const Vector3f angles(0.3f, 1.2f, -0.8f);
    const Quaternionf expected = EulerToQuaternion(angles, kOrderZXY);
    // 6 is the first value behind the six orders, and -1 covers the negative side.
    for (int order : {6, 7, 255, -1})
    {
        // A new capture for each order, opened before both conversions and read before the
        // comparisons.
        kestrum::test::ConsoleCapture console;
        const Quaternionf q = EulerToQuaternion(angles, static_cast<RotationOrder>(order));
        const Vector3f back = QuaternionToEuler(expected, static_cast<RotationOrder>(order));
        const std::string reported = console.Text();
        EXPECT_EQ(expected, q) << order;
        // Both directions must fall back to the same order, or a round trip with a bad value would
        // change the rotation.
        EXPECT_EQ(QuaternionToEuler(expected, kOrderZXY), back) << order;
#ifndef NDEBUG
        EXPECT_NE(std::string::npos, reported.find("Rotation order out of range")) << reported;
#endif
    }
}

TEST(RotationsTests, EulerToMatrixIsTheDefaultOrder)
{
    std::mt19937 rng(11);
    // Reaches beyond pi on both sides, so angles of more than half a turn are covered.
    std::uniform_real_distribution<float> angle(-4.0f, 4.0f);
    for (int i = 0; i < 50; ++i)
    {
        const Vector3f angles(angle(rng), angle(rng), angle(rng));
        Matrix3x3f direct;
        EulerToMatrix(angles, direct);
        EXPECT_LT(MaxDifference(direct, RotationOf(EulerToQuaternion(angles, kOrderZXY))), 1e-5f);
    }
}

TEST(RotationsTests, MatrixToQuaternionInvertsQuaternionToMatrix)
{
    std::mt19937 rng(12);
    for (int i = 0; i < 200; ++i)
    {
        const Quaternionf q = RandomRotation(rng);
        Quaternionf back;
        MatrixToQuaternion(RotationOf(q), back);
        // The absolute value, since the conversion may return -q, which is the same rotation as q.
        EXPECT_NEAR(1.0f, std::fabs(Dot(q, back)), 1e-5f);
        EXPECT_NEAR(1.0f, Magnitude(back), 1e-6f);

        Matrix4x4f m4;
        m4.SetTR(Vector3f(1, 2, 3), q);
        Quaternionf from4;
        MatrixToQuaternion(m4, from4);
        // The 4x4 overload must ignore the translation and give exactly the result of the 3x3 one.
        EXPECT_EQ(back, from4);
    }
}

TEST(RotationsTests, MatrixToQuaternionOfHalfTurns)
{
    struct Case
    {
        Vector3f diagonal;
        Quaternionf expected;
    };
    // A half turn has trace 1 - 1 - 1 = -1, so w, half the root of 1 + trace, is 0 and can't serve
    // as a divisor. The conversion has to start from the largest diagonal element instead, here
    // the axis of the turn.
    const Case cases[] = {
        {Vector3f(1, -1, -1), Quaternionf(1, 0, 0, 0)},
        {Vector3f(-1, 1, -1), Quaternionf(0, 1, 0, 0)},
        {Vector3f(-1, -1, 1), Quaternionf(0, 0, 1, 0)},
    };
    for (const Case& c : cases)
    {
        Matrix3x3f m;
        m.SetScale(c.diagonal);
        Quaternionf q;
        MatrixToQuaternion(m, q);
        EXPECT_EQ(c.expected, q);
    }
}

TEST(RotationsTests, QuaternionToMatrix4x4HasNoTranslation)
{
    // Filled with 9 so that an element the conversion leaves out, such as the translation or the
    // bottom row, is noticed.
    Matrix4x4f m;
    for (float& e : m.m_Data)
        e = 9.0f;
    QuaternionToMatrix(Quaternionf::Identity(), m);
    EXPECT_TRUE(CompareApproximately(m, Identity4(), 0.0f));
}

TEST(RotationsTests, SlerpOfOppositeSignsIsTheSameRotation)
{
    std::mt19937 rng(13);
    for (int i = 0; i < 20; ++i)
    {
        const Quaternionf q = RandomRotation(rng);
        for (float t : {0.0f, 0.3f, 1.0f, 2.0f})
        {
            // The inputs have a dot product of -1 yet are the same rotation. Blending them without
            // flipping one would pass through zero length or take a needless full turn; the result
            // must stay at q, with q's sign, even for t = 2.
            const Quaternionf r = Slerp(q, -q, t);
            EXPECT_NEAR(1.0f, Dot(q, r), 1e-6f) << t;
        }
    }
}

TEST(RotationsTests, SlerpFollowsTheArcAndExtrapolates)
{
    const Vector3f axis(0, 0, 1);
    const Quaternionf a = AxisAngle(axis, 0.2f);
    const Quaternionf b = AxisAngle(axis, 1.4f);
    for (float t : {0.0f, 0.25f, 0.5f, 1.0f, 2.0f, -0.5f})
    {
        // The arc spans 1.2 radians from 0.2, and t isn't clamped: t = 2 gives 2.6 and t = -0.5
        // gives -0.4.
        const Quaternionf expected = AxisAngle(axis, 0.2f + 1.2f * t);
        EXPECT_NEAR(1.0f, Dot(Slerp(a, b, t), expected), 1e-6f) << t;
    }
    // Close rotations take the normalised linear branch.
    const Quaternionf c = AxisAngle(axis, 0.25f);
    // Half-way between two unit quaternions the normalised linear blend lies exactly on the arc,
    // so the tight tolerance holds in this branch too.
    const Quaternionf mid = Slerp(a, c, 0.5f);
    EXPECT_NEAR(1.0f, Magnitude(mid), 1e-6f);
    EXPECT_NEAR(1.0f, Dot(mid, AxisAngle(axis, 0.225f)), 1e-6f);
}

TEST(RotationsTests, LookRotation)
{
    Matrix3x3f m;
    // Set to a scale before each refused call, so the identity found afterwards must have been
    // written by it.
    m.SetScale(Vector3f(2, 2, 2));
    EXPECT_FALSE(LookRotationToMatrix(Vector3f(0, 0, 0), Vector3f(0, 1, 0), m));
    EXPECT_EQ(0, std::memcmp(&m, &kIdentity3, sizeof(m)));

    m.SetScale(Vector3f(2, 2, 2));
    // The view is parallel to up, which leaves the right axis undefined; its length of 3 doesn't
    // matter.
    EXPECT_FALSE(LookRotationToMatrix(Vector3f(0, 3, 0), Vector3f(0, 1, 0), m));
    EXPECT_EQ(0, std::memcmp(&m, &kIdentity3, sizeof(m)));

    // On failure the quaternion form leaves its output alone, unlike the matrix form, which writes
    // the identity.
    Quaternionf untouched(1, 2, 3, 4);
    EXPECT_FALSE(LookRotationToQuaternion(Vector3f(0, -1, 0), Vector3f(0, 1, 0), untouched));
    EXPECT_EQ(Quaternionf(1, 2, 3, 4), untouched);

    // The length is 3, so the forward axis must come out divided by 3: the view need not be
    // normalised.
    const Vector3f view(1, 2, -2);
    ASSERT_TRUE(LookRotationToMatrix(view, Vector3f(0, 1, 0), m));
    const Vector3f forward = Apply3x3(m, Vector3f(0, 0, 1));
    EXPECT_NEAR(1.0f / 3, forward.x, 1e-6f);
    EXPECT_NEAR(2.0f / 3, forward.y, 1e-6f);
    EXPECT_NEAR(-2.0f / 3, forward.z, 1e-6f);
    EXPECT_NEAR(0.0f, Apply3x3(m, Vector3f(1, 0, 0)).y, 1e-6f); // right stays horizontal
    // Rules out the upside-down solution, which has the same forward axis and a horizontal right
    // axis too.
    EXPECT_GT(Apply3x3(m, Vector3f(0, 1, 0)).y, 0.0f);

    Quaternionf q;
    ASSERT_TRUE(LookRotationToQuaternion(view, Vector3f(0, 1, 0), q));
    EXPECT_LT(MaxDifference(RotationOf(q), m), 1e-6f);
}

TEST(RotationsTests, FromToRotation)
{
    Matrix3x3f m;
    // Opposite directions have no unique turning axis. Here the half turn goes about x, which
    // keeps x and negates y and z.
    m.SetFromToRotation(Vector3f(0, 0, 1), Vector3f(0, 0, -1));
    Matrix3x3f expected;
    expected.SetScale(Vector3f(1, -1, -1));
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(expected[i], m[i]) << i;

    m.SetFromToRotation(Vector3f(1, 0, 0), Vector3f(-1, 0, 0)); // takes the second perpendicular
    EXPECT_LT(MaxDifference(m,
                            [] {
                                Matrix3x3f e;
                                e.SetScale(Vector3f(-1, 1, -1));
                                return e;
                            }()),
              1e-6f);

    // Equal directions must give the identity to the last bit, without rounding from a degenerate
    // axis.
    m.SetFromToRotation(Vector3f(0, 1, 0), Vector3f(0, 1, 0));
    EXPECT_EQ(0, std::memcmp(&m, &kIdentity3, sizeof(m)));

    std::mt19937 rng(14);
    std::normal_distribution<float> n(0.0f, 1.0f);
    for (int i = 0; i < 100; ++i)
    {
        // Normalised, as the rotation is built from unit directions; three normal values spread
        // them evenly over the sphere.
        const Vector3f from = Normalize(Vector3f(n(rng), n(rng), n(rng)));
        const Vector3f to = Normalize(Vector3f(n(rng), n(rng), n(rng)));
        m.SetFromToRotation(from, to);
        const Vector3f turned = Apply3x3(m, from);
        EXPECT_NEAR(to.x, turned.x, 1e-5f);
        EXPECT_NEAR(to.y, turned.y, 1e-5f);
        EXPECT_NEAR(to.z, turned.z, 1e-5f);
        // A rotation: orthonormal with determinant 1.
        Matrix3x3f product;
        Matrix3x3f transposed = m;
        transposed.Transpose();
        // Multiplies the transpose by the matrix, which gives the identity exactly when the
        // columns are perpendicular and of length 1.
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c)
                product.Get(r, c) = transposed.Get(r, 0) * m.Get(0, c) + transposed.Get(r, 1) * m.Get(1, c) +
                                    transposed.Get(r, 2) * m.Get(2, c);
        EXPECT_LT(MaxDifference(product, kIdentity3), 1e-5f);
    }
}

TEST(RotationsTests, Matrix3x3InvertAndInvertTranspose)
{
    Matrix3x3f m;
    // The axes are columns, and the second one leans towards x. This makes the matrix asymmetric,
    // so a mix-up of inverse and transposed inverse shows up.
    m.SetAxes(Vector3f(2, 0, 0), Vector3f(1, 4, 0), Vector3f(0, 0, 0.5f));
    Matrix3x3f inverse = m;
    ASSERT_TRUE(inverse.Invert());
    const Vector3f v(3, -1, 2);
    // By hand: m turns (3, -1, 2) into (5, -4, 1); back again, y = -4 / 4 = -1, x = (5 + 1) / 2 =
    // 3 and z = 1 / 0.5 = 2.
    const Vector3f back = Apply3x3(inverse, Apply3x3(m, v));
    EXPECT_NEAR(v.x, back.x, 1e-6f);
    EXPECT_NEAR(v.y, back.y, 1e-6f);
    EXPECT_NEAR(v.z, back.z, 1e-6f);

    Matrix3x3f inverseTranspose = m;
    ASSERT_TRUE(inverseTranspose.InvertTranspose());
    // Element (0, 1) of the inverse is -1/8, and the transposed form must hold it at (1, 0).
    EXPECT_EQ(inverse.Get(0, 1), inverseTranspose.Get(1, 0));
    EXPECT_EQ(inverse.Get(2, 0), inverseTranspose.Get(0, 2));

    Matrix3x3f singular;
    // A zero scale on y makes the determinant 0; the failed inversion then leaves a zero matrix,
    // not the input.
    singular.SetScale(Vector3f(1, 0, 1));
    EXPECT_FALSE(singular.Invert());
    for (float e : singular.m_Data)
        EXPECT_EQ(0.0f, e);

    Matrix4x4f m4;
    m4.SetTRS(Vector3f(7, 8, 9), Quaternionf::Identity(), Vector3f(2, 3, 4));
    // Takes the upper left 3x3 part, so the scale stays on the diagonal and the translation is
    // dropped.
    const Matrix3x3f upper(m4);
    EXPECT_EQ(3.0f, upper.Get(1, 1));
    EXPECT_EQ(0.0f, upper.Get(0, 2));
}
} // namespace
