/*
 * Checks how the physics settings are stored and loaded. A stand-alone record of the stored fields
 * is written to bytes and read into the manager, either directly or through the converting reader
 * with a type tree, and the getters then show what was accepted. Along the way the tests fix the
 * defaults, the byte layout, the limits put on loaded values, and how the layer matrix answers
 * when it is shorter than 32 entries.
 */
#include "Runtime/Physics/PhysicsManager.h"
#include "Tests/Runtime/Physics/PhysicsStoredSettings.h"
#include "Tests/Runtime/Physics/PhysicsTestFixture.h"
#include "Tests/Support/ManagerTestSupport.h"
#include "Tests/Support/TransferTestSupport.h"

#include <string>
#include <vector>

namespace kestrum::test
{
namespace
{
std::vector<uint32_t> MatrixOf(const PhysicsManager& manager)
{
    const dynamic_array<uint32_t>& matrix = manager.GetLayerCollisionMatrix();
    return std::vector<uint32_t>(matrix.begin(), matrix.end());
}
}

TEST_F(PhysicsTest, SettingsStartAtTheirDefaultsAndWriteInFieldOrder)
{
    EXPECT_EQ(m_Manager->GetGravity(), Vector3f(0, -9.81f, 0));
    EXPECT_EQ(m_Manager->GetBounceThreshold(), 2.0f);
    EXPECT_EQ(m_Manager->GetSleepThreshold(), 0.005f);
    EXPECT_EQ(m_Manager->GetDefaultContactOffset(), 0.01f);
    EXPECT_EQ(m_Manager->GetSolverIterationCount(), 6);
    EXPECT_TRUE(m_Manager->GetQueriesHitTriggers());
    EXPECT_FALSE(m_Manager->GetEnableAdaptiveForce());
    // One word per layer with all bits set: at the start every layer collides with every other.
    EXPECT_EQ(MatrixOf(*m_Manager), std::vector<uint32_t>(32, 0xFFFFFFFFu));
    StoredPhysicsSettings defaults;
    defaults.matrix.resize_uninitialized(32);
    std::fill(defaults.matrix.begin(), defaults.matrix.end(), 0xFFFFFFFFu);
    // Comparing whole byte streams pins the order and width of the fields, so moving a field in
    // either writer breaks this. The size below adds up to 176 bytes, 32 * 4 = 128 of them matrix
    // words.
    EXPECT_EQ(WriteObject(*m_Manager), WriteStreamed(defaults));
    EXPECT_EQ(WriteObject(*m_Manager).size(), 12u + 12u + 4u * 4u + 2u + 2u + 4u + 32u * 4u);
}

TEST_F(PhysicsTest, ReadSettingsAreClampedAndABadContactOffsetIsRefused)
{
    // Iterations are clamped to 1 through 100: 0 and -3 become 1, and 255 becomes 100. An offset
    // of zero or less is refused instead, with one error, and the manager keeps the offset it had.
    struct Case
    {
        int32_t solverIterations;
        float contactOffset;
        int32_t expectedIterations;
        float expectedOffset;
        int errors;
    } cases[] = {
        {0, 0.02f, 1, 0.02f, 0}, {255, 0.02f, 100, 0.02f, 0}, {12, 0.0f, 12, 0.01f, 1}, {-3, -1.0f, 1, 0.01f, 1}};
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.solverIterations);
        // A refused offset leaves the earlier one in place, so without this the third case would
        // find 0.02 from the second.
        m_Manager->SetDefaultContactOffset(0.01f);
        StoredPhysicsSettings stored;
        stored.solverIterations = test.solverIterations;
        stored.contactOffset = test.contactOffset;
        stored.gravity = Vector3f(1, 2, 3);
        stored.queriesHitTriggers = false;
        LogRecorder log;
        ReadObject(*m_Manager, WriteStreamed(stored));
        EXPECT_EQ(m_Manager->GetSolverIterationCount(), test.expectedIterations);
        EXPECT_EQ(m_Manager->GetDefaultContactOffset(), test.expectedOffset);
        EXPECT_EQ(log.Count("The default contact offset must be greater than zero"), test.errors);
        // A refused offset does not stop the load; the other fields are still taken.
        EXPECT_EQ(m_Manager->GetGravity(), Vector3f(1, 2, 3));
        EXPECT_FALSE(m_Manager->GetQueriesHitTriggers());
    }
}

TEST_F(PhysicsTest, OlderDataLoadsThroughItsOldFieldNames)
{
    StoredPhysicsSettings stored;
    stored.version = 1;
    stored.bounceName = "m_BounceTreshold";
    stored.bounce = 7.5f;
    stored.queriesHitTriggers = false;
    // The converting reader finds fields by the names in the type tree, so the tree and the bytes
    // must come from the same record.
    ReadObjectConverting(*m_Manager, BuildTypeTree(stored, "PhysicsManager"), WriteStreamed(stored));
    EXPECT_EQ(m_Manager->GetBounceThreshold(), 7.5f);
    EXPECT_FALSE(m_Manager->GetQueriesHitTriggers());
    // The converting reader round-trips the current version field by field.
    StoredPhysicsSettings current;
    current.sleep = 0.25f;
    current.solverIterations = 500;
    ReadObjectConverting(*m_Manager, BuildTypeTree(current, "PhysicsManager"), WriteStreamed(current));
    EXPECT_EQ(m_Manager->GetSleepThreshold(), 0.25f);
    // The upper limit applies on this path too: 500 becomes 100.
    EXPECT_EQ(m_Manager->GetSolverIterationCount(), 100);
    EXPECT_TRUE(m_Manager->GetQueriesHitTriggers());
}

TEST_F(PhysicsTest, LayerQueriesReadOneEntryAndCountMissingEntriesAsColliding)
{
    StoredPhysicsSettings stored;
    stored.matrix.resize_uninitialized(10);
    std::fill(stored.matrix.begin(), stored.matrix.end(), 0xFFFFFFFFu);
    // Clears bit 9 in entry 5 only; entry 9 keeps its bit 5.
    stored.matrix[5] &= ~(1u << 9);
    ReadObject(*m_Manager, WriteStreamed(stored));
    EXPECT_EQ(m_Manager->GetLayerCollisionMatrix().size(), 10u) << "not padded on load";
    LogRecorder log;
    // The first number picks the entry and the second the bit, with no look at the mirrored pair,
    // so (5, 9) is ignored and (9, 5) is not. Entries 20 and 31 are beyond the ten stored and
    // count as colliding. The numbers 32 and -1 are out of range: each logs an error and answers
    // false.
    struct Case
    {
        int32_t first, second;
        bool ignored;
    } cases[] = {{5, 9, true},    {9, 5, false},  {5, 8, false}, {20, 5, false},
                 {31, 31, false}, {32, 1, false}, {1, -1, false}};
    for (const Case& test : cases)
    {
        SCOPED_TRACE(::testing::Message() << test.first << ", " << test.second);
        EXPECT_EQ(m_Manager->GetIgnoreLayerCollision(test.first, test.second), test.ignored);
    }
    EXPECT_EQ(log.Count("layer numbers must be between 0 and 31"), 2);
    // Reset gives the matrix 32 entries again, keeping the stored ones.
    m_Manager->Reset();
    EXPECT_EQ(m_Manager->GetLayerCollisionMatrix().size(), 32u);
    // The cleared bit survives, so Reset only fills in missing entries, with all bits set, and
    // does not restore defaults over loaded ones.
    EXPECT_TRUE(m_Manager->GetIgnoreLayerCollision(5, 9));
    EXPECT_EQ(m_Manager->GetLayerCollisionMatrix()[31], 0xFFFFFFFFu);
}
}
