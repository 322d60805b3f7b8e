// Vertex welding: duplicates merge and indices follow, attributes must agree, -0.0 meets 0.0, and
// bad input is refused untouched.

#include "Runtime/CoreServices/Geometry/WeldVertices.h"
#include "Tests/Support/LogEntryRecorder.h"
#include "Tests/Support/ObjectModelTestSupport.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

namespace
{
template<class T>
dynamic_array<T> ArrayOf(std::initializer_list<T> values)
{
    dynamic_array<T> array;
    for (const T& value : values)
        array.push_back(value);
    return array;
}

// Copies into a std::vector so that EXPECT_EQ can compare with a braced list and print the
// elements when they differ.
template<class T>
std::vector<T> VectorOf(const dynamic_array<T>& array)
{
    return std::vector<T>(array.begin(), array.end());
}

class WeldVerticesTest : public ::testing::Test
{
protected:
    void SetUp() override { kestrum::test::EnsureObjectModelStarted(); }

    // Stays empty in every test; an empty array is accepted for any number of positions.
    dynamic_array<WeldAttributes> noAttributes;
    // Output with one entry for each input vertex: its index after the weld.
    dynamic_array<uint32_t> remap;
};
}

TEST_F(WeldVerticesTest, WithoutDuplicatesNothingChanges)
{
    auto positions = ArrayOf<Vector3f>({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}});
    auto indices = ArrayOf<uint32_t>({0, 1, 2, 0, 2, 3});
    // False means that nothing merged; refused input returns false as well.
    EXPECT_FALSE(WeldVertices(positions, noAttributes, indices, remap));
    EXPECT_EQ(positions.size(), 4u);
    EXPECT_EQ(VectorOf(indices), (std::vector<uint32_t>{0, 1, 2, 0, 2, 3}));
    EXPECT_EQ(VectorOf(remap), (std::vector<uint32_t>{0, 1, 2, 3}));
}

TEST_F(WeldVerticesTest, TwoIdenticalTrianglesShareThreeVertices)
{
    auto positions = ArrayOf<Vector3f>({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
    // The second triangle lists its corners backwards, so a correct result cannot come from simply
    // repeating 0, 1, 2: the remap takes 5 to 2, 4 to 1 and 3 to 0.
    auto indices = ArrayOf<uint32_t>({0, 1, 2, 5, 4, 3});
    EXPECT_TRUE(WeldVertices(positions, noAttributes, indices, remap));
    ASSERT_EQ(positions.size(), 3u);
    EXPECT_FLOAT_EQ(positions[1].x, 1.0f);
    EXPECT_FLOAT_EQ(positions[2].y, 1.0f);
    EXPECT_EQ(VectorOf(indices), (std::vector<uint32_t>{0, 1, 2, 2, 1, 0}));
    EXPECT_EQ(VectorOf(remap), (std::vector<uint32_t>{0, 1, 2, 0, 1, 2}));
}

TEST_F(WeldVerticesTest, NegativeZeroMeetsPositiveZero)
{
    // Signed zeros in different coordinates, among enough vertices to spread over many buckets.
    dynamic_array<Vector3f> positions;
    for (int i = 0; i < 64; ++i)
        positions.push_back(Vector3f(static_cast<float>(i + 1), 2.0f, 3.0f));
    // The two compare equal but differ in their bits, so a hash over the raw bytes could put them
    // in different buckets and miss the match. The other x values start at 1, so vertex 65 can
    // merge only with 64.
    positions.push_back(Vector3f(-0.0f, 5.0f, 0.0f));
    positions.push_back(Vector3f(0.0f, 5.0f, -0.0f));
    dynamic_array<uint32_t> indices = ArrayOf<uint32_t>({64, 65, 0});
    EXPECT_TRUE(WeldVertices(positions, noAttributes, indices, remap));
    EXPECT_EQ(positions.size(), 65u);
    EXPECT_EQ(VectorOf(indices), (std::vector<uint32_t>{64, 64, 0}));
}

TEST_F(WeldVerticesTest, AttributesMustAgreeForVerticesToMerge)
{
    // Vertex 0 has value 0.5 and id 7; each row gives vertex 1. A value difference of 5e-7 still
    // merges and 1e-4 does not, while an id that is off by one is enough to keep the vertices
    // apart.
    const struct
    {
        const char* label;
        float value;
        int32_t id;
        bool merged;
    } rows[] = {
        {"equal", 0.5f, 7, true},
        {"within the tolerance", 0.5f + 5e-7f, 7, true},
        {"values apart", 0.5f + 1e-4f, 7, false},
        {"ids apart", 0.5f, 8, false},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.label);
        auto positions = ArrayOf<Vector3f>({{1, 2, 3}, {1, 2, 3}});
        dynamic_array<WeldAttributes> attributes;
        attributes.push_back(WeldAttributes{{0.5f, 1, 1, 1}, {7, 0, 0, 0}});
        attributes.push_back(WeldAttributes{{row.value, 1, 1, 1}, {row.id, 0, 0, 0}});
        // Starts with 1 so that indices[0] shows the outcome: it becomes 0 after a merge and stays
        // 1 otherwise.
        auto indices = ArrayOf<uint32_t>({1, 0});
        EXPECT_EQ(WeldVertices(positions, attributes, indices, remap), row.merged);
        EXPECT_EQ(positions.size(), row.merged ? 1u : 2u);
        EXPECT_EQ(attributes.size(), positions.size());
        EXPECT_EQ(indices[0], row.merged ? 0u : 1u);
    }
}

TEST_F(WeldVerticesTest, MoreThanSixteenBitsOfVerticesWeld)
{
    dynamic_array<Vector3f> positions;
    dynamic_array<uint32_t> indices;
    // Above 65536, so an index cut to 16 bits would show: 69999 would turn into 4463. Floats hold
    // whole numbers of this size exactly, so the x values stay distinct.
    const uint32_t distinct = 70000;
    for (uint32_t i = 0; i < distinct; ++i)
        positions.push_back(Vector3f(static_cast<float>(i), 0.0f, 0.0f));
    positions.push_back(Vector3f(static_cast<float>(distinct - 1), 0.0f, 0.0f));
    indices.push_back(distinct);
    EXPECT_TRUE(WeldVertices(positions, noAttributes, indices, remap));
    EXPECT_EQ(positions.size(), distinct);
    EXPECT_EQ(indices[0], distinct - 1);
}

TEST_F(WeldVerticesTest, BadInputIsRefusedUntouched)
{
    kestrum::test::LogEntryRecorder log;
    // Equal positions, so a weld that ran before the checks would shrink the array to one.
    auto positions = ArrayOf<Vector3f>({{0, 0, 0}, {0, 0, 0}});
    // Index 2 is one past the last of two vertices.
    auto badIndices = ArrayOf<uint32_t>({0, 2});
    EXPECT_FALSE(WeldVertices(positions, noAttributes, badIndices, remap));
    auto indices = ArrayOf<uint32_t>({0, 1});
    dynamic_array<WeldAttributes> oneAttribute;
    // One attribute for two vertices: neither empty nor one for each.
    oneAttribute.push_back(WeldAttributes{});
    EXPECT_FALSE(WeldVertices(positions, oneAttribute, indices, remap));
    // One message for each refused call.
    EXPECT_EQ(log.Count(), 2);
    EXPECT_EQ(positions.size(), 2u);
    EXPECT_EQ(VectorOf(indices), (std::vector<uint32_t>{0, 1}));
}
