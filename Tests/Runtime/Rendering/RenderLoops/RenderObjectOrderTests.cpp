/*
 * Pins down the sort order of render objects and of forward pass items, one key at a time. Each
 * case starts from two equal objects, changes the key under test and sometimes a lower-ranked key
 * that pulls the other way, and compares the pair in both directions. Forward items refer to their
 * objects by index, so their comparers also take the object array. The opaque and transparent
 * comparers share most keys but reverse the distance and the secondary order.
 */
#include "Runtime/Rendering/Material.h"
#include "Runtime/Rendering/RenderLoops/ForwardPassOrder.h"
#include "Runtime/Rendering/RenderLoops/RenderLoopOperations.h"
#include "Runtime/Rendering/RenderLoops/RenderObjectList.h"
#include "Runtime/Shaders/Shader.h"
#include "Tests/Runtime/Shaders/ShaderFixtures.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

using namespace kestrum::test;

namespace
{
// Pairs of objects that differ in one key: the first must go first.
class RenderObjectOrderTest : public ShaderObjectsTest
{
protected:
    void SetUp() override
    {
        ShaderObjectsTest::SetUp();
        m_Materials[0] = Make<Material>();
        m_Materials[1] = Make<Material>();
        // Materials and shaders are told apart by instance ID, and creation order does not promise
        // ascending IDs. After the swaps index 0 has the lower one, which the cases below expect
        // to go first.
        if (m_Materials[1]->GetInstanceID() < m_Materials[0]->GetInstanceID())
            std::swap(m_Materials[0], m_Materials[1]);
        m_Shaders[0] = Make<Shader>();
        m_Shaders[1] = Make<Shader>();
        if (m_Shaders[1]->GetInstanceID() < m_Shaders[0]->GetInstanceID())
            std::swap(m_Shaders[0], m_Shaders[1]);
    }

    // Gives two calls identical keys, so whatever a case changes afterwards decides the comparison
    // alone.
    RenderObjectData Base() const
    {
        RenderObjectData object = {};
        object.material = m_Materials[0];
        object.shader = m_Shaders[0];
        object.queue = 2000;
        object.sortDistance = -10.0f;
        return object;
    }

    struct Case
    {
        const char* name;
        std::function<void(RenderObjectData& first, RenderObjectData& second)> make;
    };

    Material* m_Materials[2] = {};
    Shader* m_Shaders[2] = {};
};

TEST_F(RenderObjectOrderTest, RenderObjectsOrderByEachKeyInTurn)
{
    // A local pointer lets the lambdas capture the array by value, without capturing the fixture.
    Material* const* materials = m_Materials;
    const Case cases[] = {
        {"sorting key",
         [](RenderObjectData& a, RenderObjectData& b) {
             // The key compares as unsigned: read as signed, 0x80000000 would be negative and go
             // first. The queue of -5 on the second object would win if queues were looked at
             // earlier.
             a.sortingKey = 1;
             b.sortingKey = 0x80000000u;
             b.queue = -5;
         }},
        {"signed queue",
         [](RenderObjectData& a, RenderObjectData& b) {
             // Here the comparison is signed. As unsigned numbers, -1 would be the largest value
             // and go last.
             a.queue = -1;
             b.queue = 1;
         }},
        {"coarse distance",
         [](RenderObjectData& a, RenderObjectData& b) {
             // The coarse comparison puts the smaller value first here, 1 before 1e30, while the
             // exact distance further down puts the greater value first.
             a.sortDistance = 1.0f;
             b.sortDistance = 1e30f;
         }},
        {"lightmaps",
         [](RenderObjectData& a, RenderObjectData& b) {
             // Both indices compare as one 32-bit number, so a high half of 1 outweighs a low half
             // of 1.
             a.lightmapIndices = 1;
             b.lightmapIndices = 0x10000;
         }},
        {"static batch descending",
         [](RenderObjectData& a, RenderObjectData& b) {
             // The greater batch key goes first: 9 before 2.
             a.staticBatchKey = 9;
             b.staticBatchKey = 2;
         }},
        {"material",
         [materials](RenderObjectData& a, RenderObjectData& b) {
             a.material = materials[0];
             b.material = materials[1];
             // The first object is by far the more distant one and still goes first, because the
             // material ranks above the exact distance.
             a.sortDistance = -1e30f;
         }},
        {"nearest first in one material",
         [](RenderObjectData& a, RenderObjectData& b) {
             // Sort distances are negated, so the greater value is the nearer object: -1 goes
             // before -2.
             a.sortDistance = -1.0f;
             b.sortDistance = -2.0f;
         }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        RenderObjectData a = Base();
        RenderObjectData b = Base();
        c.make(a, b);
        // The coarse key takes part only when the flag is set, so this one case turns it on and
        // the others run without it.
        const bool coarse = std::string(c.name) == "coarse distance";
        EXPECT_TRUE(CompareRenderObjects(coarse, a, b));
        // The reverse check rules out a tie as well as a comparer that answers true both ways.
        EXPECT_FALSE(CompareRenderObjects(coarse, b, a));
    }
    // The secondary order only breaks ties of the ordered form.
    RenderObjectData a = Base();
    RenderObjectData b = Base();
    // The greater secondary order goes first, 5 before 2. The plain comparison sees a tie and
    // answers false in both directions.
    a.secondarySortOrder = 5;
    b.secondarySortOrder = 2;
    EXPECT_FALSE(CompareRenderObjects(false, a, b));
    EXPECT_FALSE(CompareRenderObjects(false, b, a));
    EXPECT_TRUE(CompareRenderObjectsWithOrder(false, a, b));
    EXPECT_FALSE(CompareRenderObjectsWithOrder(false, b, a));
    // An object must not go before itself, since standard sorting needs a strict ordering.
    EXPECT_FALSE(CompareRenderObjectsWithOrder(false, a, a));
}

TEST_F(RenderObjectOrderTest, ForwardItemsOrderByEachKeyInTurn)
{
    struct ItemCase
    {
        const char* name;
        bool opaqueFirst;
        bool transparentFirst;
        std::function<void(RenderObjectData&, RenderObjectData&, ForwardPassItem&, ForwardPassItem&)> make;
    };
    Material* const* materials = m_Materials;
    Shader* const* shaders = m_Shaders;
    // For each pair: does the first item go first in the opaque order, and in the transparent one?
    const ItemCase cases[] = {
        {"sorting key", true, true,
         [](auto& a, auto& b, auto&, auto&) {
             a.sortingKey = 0;
             b.sortingKey = 1;
         }},
        {"queue", true, true,
         [](auto& a, auto& b, auto&, auto&) {
             a.queue = 1999;
             b.queue = 2000;
         }},
        {"first pass", true, true, [](auto&, auto&, auto& x, auto&) { x.key |= ForwardPassItem::kFirstPassBit; }},
        {"distance", true, false,
         [](auto& a, auto& b, auto&, auto&) {
             // Opaque items run from near to far, so that -1 goes before -2. Transparent items run
             // from far to near, as blending needs what lies behind to be drawn already.
             a.sortDistance = -1.0f;
             b.sortDistance = -2.0f;
         }},
        {"secondary order", true, false,
         [](auto& a, auto& b, auto&, auto&) {
             // The greater secondary order goes first among opaque items and last among
             // transparent ones.
             a.secondarySortOrder = 3;
             b.secondarySortOrder = 1;
         }},
        {"lightmaps", true, true,
         [](auto& a, auto& b, auto&, auto&) {
             a.lightmapIndices = 0;
             b.lightmapIndices = 1;
         }},
        {"static batch", true, true,
         [](auto& a, auto& b, auto&, auto&) {
             a.staticBatchKey = 2;
             b.staticBatchKey = 1;
         }},
        {"shader", true, true,
         [shaders](auto& a, auto& b, auto&, auto&) {
             a.shader = shaders[0];
             b.shader = shaders[1];
         }},
        {"material", true, true,
         [materials](auto& a, auto& b, auto&, auto&) {
             a.material = materials[0];
             b.material = materials[1];
         }},
        {"pass", true, true,
         [](auto&, auto&, auto& x, auto& y) {
             // With no first-pass bit on either key, the lower key goes first. The bit is a key of
             // its own and ranks higher, which is why setting it above moves an item forward
             // although its key grows.
             x.key = 1;
             y.key = 2;
         }},
        {"material slot", true, true,
         [](auto& a, auto& b, auto&, auto&) {
             a.materialIndex = 0;
             b.materialIndex = 1;
         }},
        {"list order", true, true, [](auto&, auto&, auto&, auto&) {}},
    };
    for (const ItemCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        RenderObjectData objects[2] = {Base(), Base()};
        // The second member is the index into objects. It is also the last tie-breaker: in the
        // list order case nothing else differs, and item 0 goes before item 1.
        ForwardPassItem first{nullptr, 0, 0};
        ForwardPassItem second{nullptr, 1, 0};
        c.make(objects[0], objects[1], first, second);
        EXPECT_EQ(CompareForwardOpaqueItems(objects, false, first, second), c.opaqueFirst);
        // Swapping the items must flip the answer, which holds because the index leaves no two
        // items tied.
        EXPECT_EQ(CompareForwardOpaqueItems(objects, false, second, first), !c.opaqueFirst);
        EXPECT_EQ(CompareForwardTransparentItems(objects, false, first, second), c.transparentFirst);
        EXPECT_EQ(CompareForwardTransparentItems(objects, false, second, first), !c.transparentFirst);
    }
}

TEST_F(RenderObjectOrderTest, TheOpaqueSortFlagPutsCoarseDistanceBeforeMaterials)
{
    RenderObjectData objects[2] = {Base(), Base()};
    // The two keys pull in opposite directions: object 0 has the later material but the earlier
    // coarse distance. The flag alone decides which of them counts first.
    objects[0].material = m_Materials[1];
    objects[0].sortDistance = 1.0f;
    objects[1].sortDistance = 1e30f;
    const ForwardPassItem a{nullptr, 0, 0};
    const ForwardPassItem b{nullptr, 1, 0};
    EXPECT_FALSE(CompareForwardOpaqueItems(objects, false, a, b));
    EXPECT_TRUE(CompareForwardOpaqueItems(objects, true, a, b));
}
}
