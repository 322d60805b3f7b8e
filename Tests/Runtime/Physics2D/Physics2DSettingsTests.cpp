// The 2D settings: defaults and the tuning values they write, the clamps and the repair of values
// that are not finite, the stream forms and older layouts, the layer collision matrix and the
// gravity pushed into the world.

#include "Runtime/Physics2D/Box2DTunables.h"
#include "Runtime/Physics2D/Physics2DSettings.h"
#include "Runtime/Physics2D/Physics2DWorld.h"
#include "Runtime/Physics2D/Rigidbody2D.h"
#include "Runtime/Serialization/Transfer/ValueTypeSerializeTraits.h"
#include "Tests/Runtime/Physics2D/Physics2DTestSupport.h"
#include "Tests/Runtime/Settings/SettingsTestSupport.h"

#include <box2d/b2_body.h>
#include <box2d/b2_world.h>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

using namespace kestrum::test;

namespace
{
typedef Produced<Physics2DSettings> Settings;

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInfinity = std::numeric_limits<float>::infinity();

// The tunables are one set of values for the whole process, and the settings write into them.
// Whatever a test applies would otherwise stay in force for the next one, so TearDown assigns the
// compiled values back over the whole set.
class Physics2DSettingsTest : public ::testing::Test
{
protected:
    void SetUp() override { EnsureSceneGraphStarted(); }
    void TearDown() override { GetBox2DTunables() = GetCompiledBox2DTunables(); }
};

// Only Reset runs before the tunables are read, so they have to be written by Reset itself,
// without a call to ApplyTunables or AwakeFromLoad.
TEST_F(Physics2DSettingsTest, ResetGivesTheDefaultsAndWritesTheTuningValues)
{
    Settings settings;
    settings->Reset();
    EXPECT_EQ(settings->GetGravity(), Vector2f(0.0f, -9.81f));
    EXPECT_EQ(settings->GetVelocityIterations(), 8);
    EXPECT_EQ(settings->GetPositionIterations(), 3);
    EXPECT_TRUE(settings->GetQueriesHitTriggers());
    EXPECT_TRUE(settings->GetQueriesStartInColliders());
    EXPECT_FALSE(settings->GetChangeStopsCallbacks());
    EXPECT_TRUE(settings->GetDefaultMaterial().IsNull());
    // This has to stop the test: with an empty matrix the loop below would run zero times and pass
    // without checking an entry. All 32 bits set in an entry means that layer collides with all 32
    // layers.
    ASSERT_EQ(settings->GetLayerCollisionMatrix().size(), 32u);
    for (uint32_t entry : settings->GetLayerCollisionMatrix())
        EXPECT_EQ(entry, 0xFFFFFFFFu);

    const Box2DTunables& tunables = GetBox2DTunables();
    EXPECT_FLOAT_EQ(tunables.polygonRadius, 0.01f);
    EXPECT_FLOAT_EQ(tunables.velocityThreshold, 1.0f);
    // The settings hold angles in degrees and the tunables hold radians. Here 8 degrees times
    // 0.017453292 gives 0.13962634; in the same way 360 degrees gives the maxRotation below and 2
    // degrees the angularSleepTolerance.
    EXPECT_FLOAT_EQ(tunables.maxAngularCorrection, 0.13962634f);
    EXPECT_FLOAT_EQ(tunables.maxTranslation, 100.0f);
    // The square is stored as a value of its own, 100 * 100, so it has to be written together with
    // maxTranslation or the two disagree.
    EXPECT_FLOAT_EQ(tunables.maxTranslationSquared, 10000.0f);
    EXPECT_FLOAT_EQ(tunables.maxRotation, 6.2831855f);
    EXPECT_FLOAT_EQ(tunables.angularSleepTolerance, 0.034906585f);
    EXPECT_FLOAT_EQ(tunables.toiBaumgarte, 0.75f);
}

TEST_F(Physics2DSettingsTest, TheLayoutIsVersionTwoWithTheMatrixLastAndHidden)
{
    Settings settings;
    settings->Reset();
    const TypeTree tree = TreeOf(*settings);
    std::vector<std::string> topLevel;
    // The tree is a flat run of nodes that carry their depth, with the root at index 0. Keeping
    // depth 1 picks the direct fields of the settings and skips the nodes nested inside them.
    for (size_t i = 0; i < tree.GetNodeCount(); ++i)
    {
        const TypeTreeIterator node(&tree, i);
        if (node.GetNode().depth != 1)
            continue;
        topLevel.push_back(node.Name());
        // The alignment bits are masked out because they concern padding in the stream. What is
        // left for the comparison is how a field is presented.
        const uint32_t flags = node.GetNode().metaFlags & ~(kMetaAlignAfter | kMetaContainsAlignedData);
        SCOPED_TRACE(node.Name());
        const std::string name = node.Name();
        const uint32_t expectedFlags = name == "m_LayerCollisionMatrix" ? static_cast<uint32_t>(kMetaHideInEditor)
                                       : name == "m_Gravity"            ? static_cast<uint32_t>(kMetaFlowStyle)
                                                                        : 0u;
        EXPECT_EQ(flags, expectedFlags);
    }
    // Comparing vectors checks order and count as well as names. The eleven floats from
    // m_VelocityThreshold to m_AngularSleepTolerance stand in the same order as the record's
    // floats array, so index 0 is the threshold and index 10 the angular sleep tolerance.
    const std::vector<std::string> expected = {"m_Gravity",
                                               "m_DefaultMaterial",
                                               "m_VelocityIterations",
                                               "m_PositionIterations",
                                               "m_VelocityThreshold",
                                               "m_MaxLinearCorrection",
                                               "m_MaxAngularCorrection",
                                               "m_MaxTranslationSpeed",
                                               "m_MaxRotationSpeed",
                                               "m_MinPenetrationForPenalty",
                                               "m_BaumgarteScale",
                                               "m_BaumgarteTimeOfImpactScale",
                                               "m_TimeToSleep",
                                               "m_LinearSleepTolerance",
                                               "m_AngularSleepTolerance",
                                               "m_QueriesHitTriggers",
                                               "m_QueriesStartInColliders",
                                               "m_ChangeStopsCallbacks",
                                               "m_LayerCollisionMatrix"};
    EXPECT_EQ(topLevel, expected);
    // The version sits on the root node. A change to the field list above also changes the byte
    // count below, which adds up to 208 with the matrix's length counted as 4 bytes ahead of its
    // 32 entries.
    EXPECT_EQ(TypeTreeIterator(&tree, 0).GetNode().version, 2u);
    // Gravity, reference, two ints, eleven floats, three bools padded to 4, the matrix.
    EXPECT_EQ(WriteStreamed(*settings).size(), 8u + 12u + 8u + 44u + 4u + 4u + 32u * 4u);
}

TEST_F(Physics2DSettingsTest, EveryStreamFormCarriesChangedValuesByteExact)
{
    // The changed fields cover a vector, an integer, a float, both states of a bool and the array,
    // so each kind of value passes through the streams with something other than its default.
    Physics2DSettingsRecord record;
    record.gravity = Vector2f(1.5f, -3.0f);
    record.velocityIterations = 12;
    // Index 8 is the time to sleep.
    record.floats[8] = 0.25f;
    record.queriesStartInColliders = false;
    record.changeStopsCallbacks = true;
    record.matrix.assign(32, 0x0F0F0F0Fu);
    Settings written;
    ReadOldLayout(*written, record, "Physics2DSettings");
    // These checks come before the round trip because an object that had ignored the record would
    // still round-trip byte for byte.
    EXPECT_EQ(written->GetGravity(), Vector2f(1.5f, -3.0f));
    EXPECT_TRUE(written->GetChangeStopsCallbacks());
    ExpectByteExactRoundTrip(*written);
}

TEST_F(Physics2DSettingsTest, TheFirstLayoutReadsTheQueryFlagsAndTheCallbackRuleUnderTheirOldNames)
{
    Physics2DSettingsRecord record;
    record.firstLayout = true;
    // Both flags are set to the opposite of what Reset gives, true for the triggers and false for
    // the callbacks. If an old name were not matched, the default would stay and the check would
    // fail.
    record.queriesHitTriggers = false;
    record.changeStopsCallbacks = true;
    Settings settings;
    settings->Reset();
    ReadOldLayout(*settings, record, "Physics2DSettings");
    EXPECT_FALSE(settings->GetQueriesHitTriggers());
    EXPECT_TRUE(settings->GetQueriesStartInColliders());
    EXPECT_TRUE(settings->GetChangeStopsCallbacks());
}

TEST_F(Physics2DSettingsTest, LoadedValuesAreClampedAndValuesThatAreNotFiniteTakeTheirDefaults)
{
    // Each row changes one field of a fresh record. A finite value out of range moves to the
    // nearest limit without a message, while NaN or an infinity becomes the default with one
    // warning. Field 5 shows both: 5.0 is clamped to 1.0, but NaN turns into 0.01.
    const struct
    {
        const char* name;
        // From 0 upwards this indexes both the record's floats and the applied array below, so
        // those two must keep the same order.
        int field; // -3 velocity iterations, -2 position iterations, -1 gravity x, else a float.
        float stored;
        float expected;
        bool warned;
    } rows[] = {
        {"velocity iterations 0", -3, 0.0f, 1.0f, false},
        {"velocity iterations -5", -3, -5.0f, 1.0f, false},
        {"position iterations 0", -2, 0.0f, 1.0f, false},
        {"min penetration 5", 5, 5.0f, 1.0f, false},
        {"time to sleep 0", 8, 0.0f, 1e-4f, false},
        {"baumgarte 2e6", 6, 2e6f, 1e6f, false},
        {"finite gravity kept", -1, 123.0f, 123.0f, false},
        {"gravity NaN", -1, kNaN, 0.0f, true},
        {"velocity threshold NaN", 0, kNaN, 1.0f, true},
        {"max rotation infinite", 4, kInfinity, 360.0f, true},
        {"min penetration NaN", 5, kNaN, 0.01f, true},
        {"angular sleep tolerance -inf", 10, -kInfinity, 2.0f, true},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.name);
        Physics2DSettingsRecord record;
        if (row.field == -3)
            record.velocityIterations = static_cast<int32_t>(row.stored);
        else if (row.field == -2)
            record.positionIterations = static_cast<int32_t>(row.stored);
        else if (row.field == -1)
            record.gravity.x = row.stored;
        else
            record.floats[row.field] = row.stored;
        Settings settings;
        settings->Reset();
        // The recorder is created after Reset, so it counts only what the load and the consistency
        // check log.
        LogRecorder log;
        ReadOldLayout(*settings, record, "Physics2DSettings");
        settings->CheckConsistency();
        EXPECT_EQ(log.Count("values that are not finite were replaced by their defaults"), row.warned ? 1 : 0);
        // The float fields get a placeholder 0 here; they are compared through the tunables
        // further down, and this value is not used for them.
        const float value = row.field == -3   ? static_cast<float>(settings->GetVelocityIterations())
                            : row.field == -2 ? static_cast<float>(settings->GetPositionIterations())
                            : row.field == -1 ? settings->GetGravity().x
                                              : 0.0f;
        if (row.field < 0)
        {
            EXPECT_EQ(value, row.expected);
            // Only x was stored as NaN, and the gravity as a whole has to come out as the default
            // vector.
            if (row.warned)
            {
                EXPECT_EQ(settings->GetGravity(), Vector2f(0.0f, -9.81f));
            }
            continue;
        }
        // The checked floats become visible only once they are pushed into the tunables, so this
        // call must come after CheckConsistency.
        settings->ApplyTunables();
        const Box2DTunables& tunables = GetBox2DTunables();
        // The order follows the field numbers of the rows. The three angles are divided by
        // 0.017453292 to get back to degrees, so a maxRotation of 6.2831855 compares as 360. The
        // minimum penetration, field 5, ends up in polygonRadius.
        const float applied[11] = {tunables.velocityThreshold,
                                   tunables.maxLinearCorrection,
                                   tunables.maxAngularCorrection / 0.017453292f,
                                   tunables.maxTranslation,
                                   tunables.maxRotation / 0.017453292f,
                                   tunables.polygonRadius,
                                   tunables.baumgarte,
                                   tunables.toiBaumgarte,
                                   tunables.timeToSleep,
                                   tunables.linearSleepTolerance,
                                   tunables.angularSleepTolerance / 0.017453292f};
        EXPECT_FLOAT_EQ(applied[row.field], row.expected);
    }
}

TEST_F(Physics2DSettingsTest, TheMatrixAnswersFromTheFirstLayersEntryAndMissingEntriesCollide)
{
    Physics2DSettingsRecord record;
    record.matrix.assign(32, 0xFFFFFFFFu);
    // This clears bit 9 in entry 8 only, which leaves 0xFFFFFDFF there and entry 9 untouched.
    // Asking for (8, 9) finds the cleared bit and ignores the pair; asking for (9, 8) looks at bit
    // 8 of entry 9, which is still set.
    record.matrix[8] &= ~(1u << 9);
    Settings settings;
    settings->Reset();
    ReadOldLayout(*settings, record, "Physics2DSettings");
    EXPECT_TRUE(settings->GetIgnoreLayerCollision(8, 9));
    EXPECT_FALSE(settings->GetIgnoreLayerCollision(9, 8)) << "only the first layer's entry is read";
    EXPECT_FALSE(settings->GetIgnoreLayerCollision(8, 8));

    // A short matrix is not completed, and is never read past its end.
    record.matrix.assign(5, 0u);
    // Five zero entries cover layers 0 to 4. Layer 4 is the last one with an entry and ignores
    // everything, while layer 5 is the first without one and falls back to colliding.
    Settings shortMatrix;
    shortMatrix->Reset();
    ReadOldLayout(*shortMatrix, record, "Physics2DSettings");
    // Reset had filled in 32 entries, so a size of 5 shows that loading replaces the matrix
    // instead of overwriting its start.
    ASSERT_EQ(shortMatrix->GetLayerCollisionMatrix().size(), 5u);
    EXPECT_TRUE(shortMatrix->GetIgnoreLayerCollision(4, 0));
    EXPECT_FALSE(shortMatrix->GetIgnoreLayerCollision(5, 0));
    EXPECT_FALSE(shortMatrix->GetIgnoreLayerCollision(31, 31));
}

TEST_F(Physics2DSettingsTest, LayersOutsideTheMatrixAreLoggedAndCollide)
{
    Settings settings;
    settings->Reset();
    // The pairs step just past the upper bound, below zero, and well past the upper bound. Either
    // argument can be the bad one.
    for (const auto& layers : {std::pair<int, int>(3, 32), std::pair<int, int>(-1, 0), std::pair<int, int>(0, 40)})
    {
        // A new recorder for each pair keeps the expected count at exactly one message per call.
        LogRecorder log;
        EXPECT_FALSE(settings->GetIgnoreLayerCollision(layers.first, layers.second));
        EXPECT_EQ(log.Count("Failed GetIgnoreLayerCollision : layer numbers must be between 0 and 31"), 1);
    }
}

// This group needs a live world, bodies and the settings object of Physics2DTest. GoogleTest
// allows one fixture class per suite, hence the separate name.
class Physics2DSettingsWorldTest : public Physics2DTest
{
};

TEST_F(Physics2DSettingsWorldTest, LoadingAGravityWakesTheSleepingBodiesThatFeelIt)
{
    Rigidbody2D& falling = AddBody(NewObject("falling"));
    Rigidbody2D& floating = AddBody(NewObject("floating", Vector3f(5.0f, 0.0f, 0.0f)));
    floating.SetGravityScale(0.0f);
    Rigidbody2D& lifted = AddBody(NewObject("lifted", Vector3f(10.0f, 0.0f, 0.0f)));
    lifted.SetIsKinematic(true);
    // The bodies are put to sleep after they are fully set up, so that no earlier change to them
    // can be what wakes them.
    const auto sleepAll = [&] {
        for (Rigidbody2D* body : {&falling, &floating, &lifted})
            body->SetSleeping(true);
    };

    Physics2DSettingsRecord record;
    record.gravity = Vector2f(0.0f, 0.0f);
    sleepAll();
    ReadOldLayout(*m_Settings, record, "Physics2DSettings");
    // AwakeFromLoad is the step that hands the loaded gravity to the world. A gravity of zero
    // moves nothing, so even the falling body stays asleep.
    m_Settings->AwakeFromLoad(0);
    EXPECT_TRUE(falling.IsSleeping());
    EXPECT_TRUE(floating.IsSleeping());
    EXPECT_EQ(GetPhysics2DWorld()->GetGravity().y, 0.0f);

    // The bodies still sleep from the first half, so only this load can wake them. Of the three,
    // just the falling body is dynamic with a gravity scale other than zero.
    record.gravity = Vector2f(0.0f, -4.0f);
    ReadOldLayout(*m_Settings, record, "Physics2DSettings");
    m_Settings->AwakeFromLoad(0);
    EXPECT_FALSE(falling.IsSleeping());
    EXPECT_TRUE(floating.IsSleeping()) << "no gravity reaches it";
    EXPECT_TRUE(lifted.IsSleeping()) << "kinematic bodies do not fall";
    EXPECT_EQ(GetPhysics2DWorld()->GetGravity().y, -4.0f);
}
}
