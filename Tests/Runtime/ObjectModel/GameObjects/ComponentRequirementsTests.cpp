#include "Runtime/ObjectModel/GameObjects/ComponentRequirements.h"

#include "Tests/Support/ObjectModelTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
std::vector<int32_t> AsVector(const dynamic_array<int32_t>& set)
{
    return std::vector<int32_t>(set.begin(), set.end());
}

class ComponentRequirementsTest : public ::testing::Test
{
protected:
    void SetUp() override { kestrum::test::EnsureObjectModelStarted(); }
};

TEST_F(ComponentRequirementsTest, RequirementsHoldForTheClassAndItsRegisteredSubclasses)
{
    struct Case
    {
        int32_t classID;
        std::vector<int32_t> required;
    };
    const Case cases[] = {
        {102, {4, 23}}, // TextMesh: Transform and MeshRenderer, sorted
        {23, {4}},      // MeshRenderer inherits the rule of Renderer
        {137, {4}},     // so does SkinnedMeshRenderer
        {65, {4}},      // BoxCollider inherits the rule of the abstract Collider
        {92, {20}},     // GUILayer: Camera
        {223, {224}},   // Canvas: RectTransform
        {4, {}},        // Transform requires nothing
        {-1, {}},       // outside the class-ID space
        {400, {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.classID);
        EXPECT_EQ(AsVector(GetRequiredClasses(c.classID)), c.required);
    }
}

TEST_F(ComponentRequirementsTest, ConflictsAreEnteredBothWaysAndInherited)
{
    struct Case
    {
        int32_t classID;
        std::vector<int32_t> conflicts;
    };
    const Case cases[] = {
        {33, {102, 212}}, // MeshFilter: TextMesh, SpriteRenderer
        {102, {33}},      // TextMesh: MeshFilter
        {212, {23, 33}},  // SpriteRenderer: MeshRenderer, MeshFilter
        {23, {212}},      // MeshRenderer: SpriteRenderer
        {65, {50, 53}},   // BoxCollider inherits the rule of Collider
        {61, {54, 56}},   // BoxCollider2D inherits the rule of Collider2D
        {4, {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.classID);
        EXPECT_EQ(AsVector(GetConflictingClasses(c.classID)), c.conflicts);
    }
}

TEST_F(ComponentRequirementsTest, OnlyTheListedClassesThemselvesAllowMultiple)
{
    for (int32_t classID : {82, 114, 148, 65, 135, 136, 64, 61})
        EXPECT_TRUE(AllowsMultiple(classID)) << classID;
    // Collider is the base of allowed classes but is not listed itself; Camera and Transform are not.
    for (int32_t classID : {56, 20, 4, 108, 224})
        EXPECT_FALSE(AllowsMultiple(classID)) << classID;
}

TEST_F(ComponentRequirementsTest, RequiresClassNamesExactlyTheRequiredClass)
{
    EXPECT_TRUE(RequiresClass(102, 23));
    EXPECT_TRUE(RequiresClass(23, 4));
    // A MeshRenderer needs a Transform, not a Renderer; a RectTransform does not count as required
    // by a renderer either.
    EXPECT_FALSE(RequiresClass(23, 25));
    EXPECT_FALSE(RequiresClass(23, 224));
}

TEST_F(ComponentRequirementsTest, FreedTablesAreBuiltAgainOnTheNextQuery)
{
    FreeComponentRuleTables();
    EXPECT_EQ(AsVector(GetRequiredClasses(102)), (std::vector<int32_t>{4, 23}));
}
}
