// The path player: the curve's pieces against hand values, playback traces with small, large and
// looping frame times, the rotation hemisphere walk, the closing keys and keys with equal times.

#include "Game/Base/GameAssembly.h"
#include "Game/Views/PlatformServices/Components/PathPlayer.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/Action.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Objects/Transform.h"
#include "Tests/Support/FakePlayerLoop.h"
#include "Tests/Support/GameFixture.h"
#include "Tests/Support/ScriptApiTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace path_player_fixture
{
using KestrumEngine::Quaternion;
using KestrumEngine::Vector3;

// The curve functions are called directly and compared with hand-worked numbers, while the
// playback tests put a player on an object, add keys, start it and step it by frames of known
// length. Keys have to be in place before StartPlayback, which refuses later changes until the
// path stops or is reset. Position, segment, elapsed time and state are read between frames. The
// end callback goes through a delegate to a static method of a small registered class, whose
// counter SetUp clears for each playback test.
class PathEndProbe : public corvane::Object
{
    CORVANE_CLASS(PathEndProbe, corvane::Object)
    static void OnEnd() { ++s_Ends; }
    // The counter is static because the delegate is made without a target object, so there is no
    // instance to hold it.
    static inline int s_Ends = 0;
};

// Components are compared one by one. Callers pass a wider tolerance where the player stops
// slightly short of a key.
void ExpectPathVector(Vector3 actual, Vector3 expected, float tolerance = 1e-4f)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// This tells q from -q although both are the same rotation. The hemisphere test relies on that
// difference.
void ExpectPathRotation(Quaternion actual, Quaternion expected, float tolerance = 1e-4f)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
    EXPECT_NEAR(actual.w, expected.w, tolerance);
}
}

// Registering OnEnd here is what lets EndAction find the method by name. The macro stands at
// global scope with the qualified class name, so the namespace is closed before it and opened
// again after.
CORVANE_DEFINE_CLASS(path_player_fixture::PathEndProbe, GameAssembly, "Tests", "PathEndProbe", corvane::kClassPublic,
                     CORVANE_METHOD(OnEnd))

namespace path_player_fixture
{
// The quaternion operations reach the engine's math through the script API.
class PathCurveMath : public kestrum::test::GameFixture
{
};

class PathPlayerTest : public kestrum::test::GameFixture
{
protected:
    void SetUp() override
    {
        GameFixture::SetUp();
        // The count is shared by all tests of the process, so each one has to start from zero.
        PathEndProbe::s_Ends = 0;
        m_Player = KestrumEngine::GameObject::New(corvane::String::New("Flyer"))->AddComponent<PathPlayer>();
    }
    // Keys on the x axis at x = time, from 0 to count - 1.
    void AddLineKeys(int count)
    {
        // With x equal to the time, a position on an inner segment reads directly as elapsed
        // seconds. Rotation and scale are the same in all keys and stay out of the result.
        for (int i = 0; i < count; ++i)
            m_Player->AddKey(Vector3(static_cast<float>(i), 0.0f, 0.0f), Quaternion::get_identity(),
                             Vector3(1.0f, 1.0f, 1.0f), static_cast<float>(i), 0.0f, 1.0f);
    }
    System::Action* EndAction()
    {
        // OnEnd is static, hence the null target.
        return static_cast<System::Action*>(System::MulticastDelegate::New(
            corvane::ClassOf<System::Action>(), nullptr, *corvane::ClassOf<PathEndProbe>().FindMethod("OnEnd", 0)));
    }
    Vector3 Position() { return m_Player->get_transform()->get_position(); }

    PathPlayer* m_Player = nullptr;
};

TEST_F(PathCurveMath, HermiteMeetsItsKeysAndTheMidpointOfEvenKeys)
{
    const Vector3 p0(0.0f, 0.0f, 0.0f), p1(1.0f, 0.0f, 0.0f), p2(2.0f, 2.0f, 0.0f), p3(3.0f, 2.0f, 0.0f);
    // The curve runs from the second point to the third. The outer two only shape the tangents,
    // each being half the distance between a key's neighbours.
    ExpectPathVector(PathPlayer::Hermite(p0, p1, p2, p3, 0.0f), p1);
    ExpectPathVector(PathPlayer::Hermite(p0, p1, p2, p3, 1.0f), p2);
    // Tangents (1, 1) at both ends: 0.5 p1 + 0.5 p2 + 0.125 T1 - 0.125 T2.
    ExpectPathVector(PathPlayer::Hermite(p0, p1, p2, p3, 0.5f), Vector3(1.5f, 1.0f, 0.0f));
    // Doubled outer points halve the tangents to (0.5, 1). At 0.25 the point weights are 0.84375
    // and 0.15625 and the tangent weights add up to 0.09375, so x = 0.84375 + 0.3125 + 0.046875 =
    // 1.203125.
    ExpectPathVector(PathPlayer::Hermite(p1, p1, p2, p2, 0.25f), Vector3(1.203125f, 0.40625f, 0.0f));
}

TEST_F(PathCurveMath, EaseTable)
{
    struct EaseCase
    {
        float t, k1, k2, expected;
    };
    // k1 ends the sine ease-in and k2 starts the ease-out, with constant speed between them. For
    // 0.125 with 0.25 and 0.75, the ease-in covers 0.159155 * (1 - 0.707107) = 0.046616, and
    // dividing by the full length 0.818310 gives 0.056966. That division makes every curve end at
    // 1.
    const EaseCase cases[] = {
        {0.0f, 0.0f, 1.0f, 0.0f},
        {0.25f, 0.0f, 1.0f, 0.25f},
        {0.5f, 0.0f, 1.0f, 0.5f},
        {1.0f, 0.0f, 1.0f, 1.0f},
        {0.5f, 0.25f, 0.75f, 0.5f},
        {0.125f, 0.25f, 0.75f, 0.056966f},
        {1.0f, 0.25f, 0.75f, 1.0f},
        {0.0f, 0.25f, 0.75f, 0.0f},
        // No ease-in or no ease-out part: the empty part adds nothing instead of 0/0.
        {0.5f, 0.0f, 0.5f, 0.5f / (0.5f + 1.0f / 3.14159265f)},
        {1.0f, 0.5f, 1.0f, 1.0f},
    };
    for (const EaseCase& row : cases)
    {
        SCOPED_TRACE(testing::Message() << row.t << " " << row.k1 << " " << row.k2);
        EXPECT_NEAR(PathPlayer::Ease(row.t, row.k1, row.k2), row.expected, 1e-5f);
    }
}

TEST_F(PathCurveMath, SlerpNoFlipTakesThePlainArcAndTheNearOppositeBranch)
{
    const float half = std::sqrt(0.5f);
    const Quaternion identity = Quaternion::get_identity();
    const Quaternion quarterZ(0.0f, 0.0f, half, half);
    // Half of a 90 degree turn is 45 degrees, so z and w are the sine and cosine of 22.5 degrees.
    ExpectPathRotation(PathPlayer::SlerpNoFlip(identity, quarterZ, 0.5f), Quaternion(0.0f, 0.0f, 0.382683f, 0.923880f));
    ExpectPathRotation(PathPlayer::SlerpNoFlip(identity, quarterZ, 0.0f), identity);
    // Equal rotations: the linear weights.
    ExpectPathRotation(PathPlayer::SlerpNoFlip(quarterZ, quarterZ, 0.3f), quarterZ);
    // Not flipped: a negative dot product walks the long way.
    const Quaternion farSide(0.0f, 0.0f, -half, -half);
    // The dot product is -0.7071, an arc of 135 degrees between the quaternions. Half of it leaves
    // w = cos 67.5 = 0.3827, whereas flipping first would give 0.9239.
    const Quaternion longWay = PathPlayer::SlerpNoFlip(identity, farSide, 0.5f);
    EXPECT_LT(longWay.w, 0.5f);
    // Nearly opposite: the fixed blend, its last component p.z itself.
    const Quaternion p(0.0f, 0.0f, 0.6f, 0.8f);
    const Quaternion q(0.0f, 0.0f, -0.6f, -0.8f);
    // At one half both weights are 0.7071, so z = (0.6 - 0.8) * 0.7071 = -0.141421.
    ExpectPathRotation(PathPlayer::SlerpNoFlip(p, q, 0.5f), Quaternion(0.0f, 0.0f, -0.141421f, 0.6f));
    ExpectPathRotation(PathPlayer::SlerpNoFlip(p, q, 0.0f), Quaternion(0.0f, 0.0f, 0.6f, 0.6f));
}

TEST_F(PathCurveMath, SquadMeetsItsMiddleKeysAndLogExpInvert)
{
    const float half = std::sqrt(0.5f);
    const Quaternion identity = Quaternion::get_identity();
    const Quaternion quarterZ(0.0f, 0.0f, half, half);
    const Quaternion quarterX(half, 0.0f, 0.0f, half);
    // The outer two arguments are control rotations. Their share is zero at both ends of the
    // segment, so the identities passed here must not show in the result.
    ExpectPathRotation(PathPlayer::Squad(identity, quarterZ, quarterX, identity, 0.0f), quarterZ);
    ExpectPathRotation(PathPlayer::Squad(identity, quarterZ, quarterX, identity, 1.0f), quarterX);
    ExpectPathRotation(PathPlayer::Squad(quarterZ, quarterZ, quarterZ, quarterZ, 0.4f), quarterZ);
    ExpectPathRotation(PathPlayer::Exp(PathPlayer::Log(quarterZ)), quarterZ);
    const Quaternion logged = PathPlayer::Log(quarterZ);
    EXPECT_NEAR(logged.z, 0.785398f, 1e-5f) << "half the angle on the axis";
    // With equal neighbours there is no turn to average, so the control rotation is the key
    // itself.
    ExpectPathRotation(PathPlayer::Control(quarterZ, quarterZ, quarterZ), quarterZ);
}

TEST_F(PathPlayerTest, SmallFramesWalkEverySegmentAndTheEndCallsBackOnce)
{
    AddLineKeys(4);
    m_Player->StartPlayback(EndAction(), false, false, false);
    // The extra key in front moves the first real key to index 1, which is why segments count from
    // 1.
    EXPECT_EQ(m_Player->get_Keys()->get_Count(), 6) << "the first and last keys are doubled";
    m_Loop->RunFrame(); // 0.25 s: the doubled first key slows the start
    // The first tangent is 0.5 because of the doubled key, and the second is 1. At 0.25 this gives
    // 0.15625 + 0.140625 * 0.5 - 0.046875 = 0.1796875 instead of 0.25.
    ExpectPathVector(Position(), Vector3(0.1796875f, 0.0f, 0.0f));
    // Frames of 0.25 s add up without rounding, so the fourth lands exactly on the key at 1 s and
    // already belongs to the next segment.
    m_Loop->RunFrames(3); // 1 s: the next segment starts
    EXPECT_EQ(m_Player->get_Segment(), 2);
    ExpectPathVector(Position(), Vector3(1.0f, 0.0f, 0.0f));
    m_Loop->RunFrames(8); // 3 s: the end
    EXPECT_EQ(m_Player->get_State()->ToUtf8(), PathPlayer::kStateStopped);
    ExpectPathVector(Position(), Vector3(3.0f, 0.0f, 0.0f));
    EXPECT_EQ(PathEndProbe::s_Ends, 1);
    // Frames after the end must neither move the state on nor call back again.
    m_Loop->RunFrames(4);
    EXPECT_EQ(PathEndProbe::s_Ends, 1);
}

TEST_F(PathPlayerTest, ALargeFramePassesOneKeyAndClampsJustBeforeTheNext)
{
    AddLineKeys(4);
    m_Player->StartPlayback(EndAction(), false, false, false);
    // One frame is longer than two key gaps, so the time alone would skip a whole segment.
    kestrum::test::FakePlayerLoop slowLoop(2.5f, 2.5f);
    slowLoop.RunFrame();
    EXPECT_EQ(m_Player->get_Segment(), 2);
    // 2.5 s lies past the keys at 1 and 2, but only the first is passed and the time is held
    // 0.0001 s before the second. The next frame does the same one key further, so the path needs
    // a third frame to end.
    EXPECT_FLOAT_EQ(m_Player->get_Elapsed(), 2.0f - 0.0001f);
    ExpectPathVector(Position(), Vector3(2.0f, 0.0f, 0.0f), 0.001f);
    slowLoop.RunFrame();
    EXPECT_EQ(m_Player->get_Segment(), 3);
    EXPECT_FLOAT_EQ(m_Player->get_Elapsed(), 3.0f - 0.0001f);
    EXPECT_EQ(PathEndProbe::s_Ends, 0);
    slowLoop.RunFrame();
    EXPECT_EQ(m_Player->get_State()->ToUtf8(), PathPlayer::kStateStopped);
    EXPECT_EQ(PathEndProbe::s_Ends, 1);
    ExpectPathVector(Position(), Vector3(3.0f, 0.0f, 0.0f));
}

TEST_F(PathPlayerTest, ALoopWrapsToTheFirstSegmentWithoutTheEndCallback)
{
    AddLineKeys(3);
    m_Player->StartPlayback(EndAction(), false, false, true);
    m_Loop->RunFrames(8); // 2 s: the last key is reached
    EXPECT_EQ(m_Player->get_Segment(), 1);
    // The wrap sets the time back to exactly zero and the position to the first key, while the
    // state stays on loop.
    EXPECT_EQ(m_Player->get_Elapsed(), 0.0f);
    EXPECT_EQ(m_Player->get_State()->ToUtf8(), PathPlayer::kStateLoop);
    ExpectPathVector(Position(), Vector3(0.0f, 0.0f, 0.0f));
    m_Loop->RunFrames(2);
    // Half a second into the second round the slow start applies again: 0.5 + 0.125 * 0.5 - 0.125
    // * 1 = 0.4375.
    ExpectPathVector(Position(), Vector3(0.4375f, 0.0f, 0.0f));
    EXPECT_EQ(PathEndProbe::s_Ends, 0);
}

TEST_F(PathPlayerTest, RotationsInOppositeHemispheresAreFlippedBeforePlaying)
{
    const Quaternion turned(0.0f, -0.996195f, 0.0f, -0.087156f); // 170 degrees about y, negated
    m_Player->AddKey(Vector3(), Quaternion::get_identity(), Vector3(1.0f, 1.0f, 1.0f), 0.0f, 0.0f, 1.0f);
    m_Player->AddKey(Vector3(1.0f, 0.0f, 0.0f), turned, Vector3(1.0f, 1.0f, 1.0f), 1.0f, 0.0f, 1.0f);
    m_Player->StartPlayback(nullptr, true, false, false);
    // Index 2 is the second key, as the doubled first key takes index 0. Its dot product with the
    // identity is -0.087156, so all four signs are turned.
    ExpectPathRotation(m_Player->get_Keys()->get_Item(2)->rotation, Quaternion(0.0f, 0.996195f, 0.0f, 0.087156f));
    m_Loop->RunFrames(2);
    const Quaternion midway = m_Player->get_transform()->get_rotation();
    EXPECT_GT(midway.w, 0.5f) << "the short way: 85 degrees at half time, not 95 the other way round";
    // The sign of y tells the two ways apart: the short way turns about positive y, the long way
    // about negative y.
    EXPECT_GT(midway.y, 0.0f);
}

TEST_F(PathPlayerTest, AutoClosePlacesTheClosingKeyAndTheOuterControlKeys)
{
    const Vector3 corners[] = {{0.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 1.0f}, {0.0f, 0.0f, 1.0f}};
    for (int i = 0; i < 4; ++i)
        m_Player->AddKey(corners[i], Quaternion::get_identity(), Vector3(1.0f, 1.0f, 1.0f), 2.5f * i, 0.0f, 1.0f);
    m_Player->SetAutoClose(10.0f);
    PathPlayer::KeyList* keys = m_Player->get_Keys();
    // Four corners, the closing key and one control key at each end make seven. The corners sit at
    // 1 to 4, the closing key at 5 and the control keys at 0 and 6. This is fatal because index 6
    // is read below.
    ASSERT_EQ(keys->get_Count(), 7);
    EXPECT_EQ(m_Player->get_Mode(), PathPlayer::kModeClosed);
    EXPECT_EQ(keys->get_Item(5)->time, 10.0f);
    ExpectPathVector(keys->get_Item(5)->position, corners[0]);
    // Key 0 pushed back along the closing edge, and on along the first edge.
    ExpectPathVector(keys->get_Item(0)->position, corners[3]);
    // All edges of the square have length 1, so the step beyond the closing key ends exactly on
    // the second corner, as the step back from key 0 ends on the fourth.
    ExpectPathVector(keys->get_Item(6)->position, corners[1]);
    m_Player->StartPlayback(nullptr, false, false, true);
    EXPECT_EQ(keys->get_Count(), 7) << "a closed path adds no keys when it starts";
    // PositionAt takes the time on the path, not a fraction: the third corner was added at 2 * 2.5
    // = 5 s.
    ExpectPathVector(m_Player->PositionAt(5.0f), corners[2]);
    ExpectPathVector(m_Player->PositionAt(10.0f), corners[0]);
}

TEST_F(PathPlayerTest, KeysWithEqualTimesGiveNoNaN)
{
    m_Player->AddKey(Vector3(), Quaternion::get_identity(), Vector3(1.0f, 1.0f, 1.0f), 0.0f, 0.0f, 1.0f);
    m_Player->AddKey(Vector3(1.0f, 0.0f, 0.0f), Quaternion::get_identity(), Vector3(1.0f, 1.0f, 1.0f), 1.0f, 0.0f,
                     1.0f);
    // This key shares the time 1 with the one before. The segment between them lasts zero seconds,
    // so a plain division for the fraction would be 0/0.
    m_Player->AddKey(Vector3(2.0f, 0.0f, 0.0f), Quaternion::get_identity(), Vector3(1.0f, 1.0f, 1.0f), 1.0f, 0.0f,
                     1.0f);
    m_Player->AddKey(Vector3(3.0f, 0.0f, 0.0f), Quaternion::get_identity(), Vector3(1.0f, 1.0f, 1.0f), 2.0f, 0.0f,
                     1.0f);
    m_Player->StartPlayback(nullptr, true, true, false);
    // Ten frames make 2.5 s, which covers the shared time at the fourth frame and the end at 2 s.
    for (int frame = 0; frame < 10; ++frame)
    {
        SCOPED_TRACE(frame);
        m_Loop->RunFrame();
        const Vector3 at = Position();
        EXPECT_FALSE(std::isnan(at.x) || std::isnan(at.y) || std::isnan(at.z));
        const Vector3 scale = m_Player->get_transform()->get_localScale();
        EXPECT_FALSE(std::isnan(scale.x));
    }
    ExpectPathVector(Position(), Vector3(3.0f, 0.0f, 0.0f));
    // Sampling exactly at the shared time may land on either key, so the test only asks for a
    // number.
    const Vector3 sampled = m_Player->PositionAt(1.0f);
    EXPECT_FALSE(std::isnan(sampled.x));
}

TEST_F(PathPlayerTest, ChangesWhilePlayingAndTooFewKeysAreRefused)
{
    const auto raised = [](const std::function<void()>& call) { return kestrum::test::RaisedExceptionName(call); };
    m_Player->AddKey(Vector3(), Quaternion::get_identity(), Vector3(1.0f, 1.0f, 1.0f), 0.0f, 0.0f, 1.0f);
    EXPECT_EQ(raised([&] { m_Player->SetAutoClose(1.0f); }), "InvalidOperationException");
    // The key count is checked before anything is added, so a refused close leaves the list as it
    // was.
    EXPECT_EQ(m_Player->get_Keys()->get_Count(), 1) << "nothing was appended";
    EXPECT_EQ(raised([&] { m_Player->StartPlayback(nullptr, false, false, false); }), "InvalidOperationException");
    // A refused start must not leave the player half started.
    EXPECT_TRUE(m_Player->IsIdle());
    m_Player->AddKey(Vector3(1.0f, 0.0f, 0.0f), Quaternion::get_identity(), Vector3(1.0f, 1.0f, 1.0f), 1.0f, 0.0f,
                     1.0f);
    // With explicit control points the player no longer doubles the end keys, so the two keys that
    // would otherwise do are too few.
    m_Player->SetExplicitControlPoints();
    EXPECT_EQ(raised([&] { m_Player->StartPlayback(nullptr, false, false, false); }), "InvalidOperationException")
        << "own control keys need four";
    // Reset drops the explicit mode along with the keys, otherwise the start with two keys below
    // would be refused too.
    m_Player->Reset();
    AddLineKeys(2);
    m_Player->StartPlayback(nullptr, false, false, false);
    EXPECT_EQ(raised([&] { m_Player->AddKey(Vector3(), Quaternion::get_identity(), Vector3(), 3.0f, 0.0f, 1.0f); }),
              "InvalidOperationException");
    EXPECT_EQ(raised([&] { m_Player->StartPlayback(nullptr, false, false, false); }), "InvalidOperationException");
    EXPECT_EQ(raised([&] { m_Player->SetExplicitControlPoints(); }), "InvalidOperationException");
    // Unlike the calls above, Reset is accepted during playback. It ends it and empties the key
    // list.
    m_Player->Reset();
    EXPECT_TRUE(m_Player->IsIdle());
    EXPECT_EQ(m_Player->get_Keys()->get_Count(), 0);
}
}
