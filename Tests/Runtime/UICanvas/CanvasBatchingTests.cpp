/*
 * Tests canvas batching from its parts up to the full rebuild. Depth sorting, key order and colour
 * are checked as plain functions on hand-made inputs. The rebuild is then run through
 * CanvasBatchRun, which turns elements into batches, sub-batches, vertices and indices. Tests of
 * the rebuild keep it in an inner scope, so that it is gone before the elements and finally the
 * meshes are released. Reference counts are compared along the way to show that a rebuild keeps no
 * mesh.
 */
#include "Runtime/Rendering/Material.h"
#include "Runtime/Shaders/ShaderPropertySheet.h"
#include "Runtime/UICanvas/CanvasBatchBuilder.h"
#include "Runtime/UICanvas/CanvasDepthSort.h"
#include "Runtime/UICanvas/CanvasShaderProperties.h"
#include "Tests/Runtime/UICanvas/CanvasBatchTestSupport.h"
#include "Tests/Support/LogEntryRecorder.h"
#include "Tests/Support/ObjectModelTestSupport.h"
#include "Tests/Support/SerializedFileTestBase.h"
#include "Tests/Support/ThreadTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace kestrum::test
{
namespace
{
// The object model and the shader property names, before any object is made.
struct CanvasBatchServices
{
    CanvasBatchServices()
    {
        EnsureObjectModelStarted();
        if (!AreShaderPropertyNamesRunning())
            InitializeShaderPropertyNames();
    }
};

// Members are built in the order they are declared: the object model and property names first,
// then the job queue, then the materials that need the object model. Destruction runs in reverse,
// so this order must be kept.
class CanvasBatchingTest : public ::testing::Test
{
protected:
    CanvasBatchingTest() : m_Jobs(4) {}

    int32_t MaterialA() { return m_MaterialA->GetInstanceID(); }
    int32_t MaterialB() { return m_MaterialB->GetInstanceID(); }

    CanvasBatchServices m_Services;
    ScopedJobQueue m_Jobs;
    Produced<Material> m_MaterialA;
    Produced<Material> m_MaterialB;
};

// Runs only the depth step, without sorting, so each result stands at the position of its input.
std::vector<int32_t> Depths(const std::vector<BatchInput>& inputs, const CanvasBatchSettings& settings = {})
{
    std::vector<BatchSortKey> keys(inputs.size());
    ComputeBatchDepths(inputs.data(), int32_t(inputs.size()), settings, keys.data());
    std::vector<int32_t> depths;
    for (const BatchSortKey& key : keys)
        depths.push_back(key.depth);
    return depths;
}

TEST(CanvasDepthSortTest, DepthsFollowOverlapAndCompatibility)
{
    const float inf = std::numeric_limits<float>::infinity();
    struct Case
    {
        const char* name;
        std::vector<BatchInput> inputs;
        std::vector<int32_t> depths;
    };
    BatchInput textOverA = MakeBatchInput(1, Vector4f(5, 5, 15, 15), 2);
    BatchInput notFlat = MakeBatchInput(1, Vector4f(100, 100, 110, 110), 1);
    // Its rect touches nothing else, so a change of depth can come only from the missing flat
    // flag.
    notFlat.flat = 0;
    BatchInput placeholder = MakeBatchInput(1, Vector4f(100, 100, 110, 110), 0);
    placeholder.nestedCanvas = 1;
    BatchInput clippedA = MakeBatchInput(0, Vector4f(0, 0, 10, 10), 1);
    clippedA.clipping = 1;
    clippedA.clipRect = Vector4f(0, 0, 50, 50);
    BatchInput clippedNear = clippedA;
    clippedNear.index = 1;
    // The clip rect's x is 0, where a float can hold so small a step. Added to a value like 50, it
    // would be rounded away.
    clippedNear.clipRect.x += 0.0000005f;
    BatchInput clippedFar = clippedA;
    clippedFar.index = 1;
    clippedFar.clipRect.x += 0.00001f;
    BatchInput infinite = MakeBatchInput(1, Vector4f(0, 0, 10, 10), 1);
    infinite.canvasBounds.max.x = inf;
    // The sorting forms are separate copies of the bounds and have to be remade after the edit.
    infinite.rectMax = MakeRectMaxForm(infinite.canvasBounds);
    BatchInput notANumber = MakeBatchInput(1, Vector4f(0, 0, 10, 10), 1);
    // Every ordered comparison with NaN is false, so an overlap test built on comparisons cannot
    // place this input.
    notANumber.canvasBounds.min.y = std::numeric_limits<float>::quiet_NaN();
    notANumber.rectMin = MakeRectMinForm(notANumber.canvasBounds);

    // An input shares the depth of what it covers if the two are compatible, goes one deeper if
    // they are not, and stays at 0 over nothing. "C over B" meets another material at depth 1 and
    // gets 2, while "C over A only" joins A at 0. Inputs that are not flat, nested or without
    // finite bounds take a depth of their own, and everything after them starts deeper, even where
    // nothing overlaps.
    const std::vector<Case> cases = {
        {"apart, same material",
         {MakeBatchInput(0, Vector4f(0, 0, 10, 10), 1), MakeBatchInput(1, Vector4f(20, 0, 30, 10), 1)},
         {0, 0}},
        {"A, text B over A, C over B",
         {MakeBatchInput(0, Vector4f(0, 0, 10, 10), 1), textOverA, MakeBatchInput(2, Vector4f(12, 12, 20, 20), 1)},
         {0, 1, 2}},
        {"C over A only",
         {MakeBatchInput(0, Vector4f(0, 0, 10, 10), 1), textOverA, MakeBatchInput(2, Vector4f(0, 0, 4, 4), 1)},
         {0, 1, 0}},
        {"not flat empties the grid",
         {MakeBatchInput(0, Vector4f(0, 0, 10, 10), 1), notFlat, MakeBatchInput(2, Vector4f(40, 40, 50, 50), 1)},
         {0, 1, 2}},
        {"placeholder has its own depth",
         {MakeBatchInput(0, Vector4f(0, 0, 10, 10), 1), placeholder, MakeBatchInput(2, Vector4f(0, 0, 10, 10), 1)},
         {0, 1, 2}},
        {"touching edges do not overlap",
         {MakeBatchInput(0, Vector4f(0, 0, 10, 10), 1), MakeBatchInput(1, Vector4f(10, 0, 20, 10), 2)},
         {0, 0}},
        {"clip rects 0.0000005 apart", {clippedA, clippedNear}, {0, 0}},
        {"clip rects 0.00001 apart", {clippedA, clippedFar}, {0, 1}},
        {"infinite bounds get their own depth",
         {MakeBatchInput(0, Vector4f(0, 0, 10, 10), 1), infinite, MakeBatchInput(2, Vector4f(0, 0, 10, 10), 1)},
         {0, 1, 2}},
        {"NaN bounds get their own depth", {MakeBatchInput(0, Vector4f(0, 0, 10, 10), 1), notANumber}, {0, 1}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Depths(c.inputs), c.depths);
    }
}

TEST(CanvasDepthSortTest, ATinyBucketOrHugeCoordinatesKeepTheGridBounded)
{
    CanvasBatchSettings settings;
    // With a cell this small, even the 10-unit rects of the other tests would span billions of
    // cells a side.
    settings.sortingBucket = 1e-9f;
    settings.minimumCellSize = 1;
    // Without a cap this would be a trillion cells per input.
    const std::vector<BatchInput> wide = {MakeBatchInput(0, Vector4f(0, 0, 1e6f, 1e6f), 1),
                                          MakeBatchInput(1, Vector4f(5e5f, 5e5f, 6e5f, 6e5f), 2),
                                          MakeBatchInput(2, Vector4f(-1e30f, -1e30f, 1e30f, 1e30f), 1)};
    // The last input covers both others. It matches the material of the first, but the second, at
    // depth 1, differs, so it gets 2.
    EXPECT_EQ(Depths(wide, settings), (std::vector<int32_t>{0, 1, 2}));
    // Coordinates of 1e30 are far outside any integer cell index, and the overlap between the two
    // must still be found.
    const std::vector<BatchInput> far = {MakeBatchInput(0, Vector4f(1e30f, 1e30f, 1.0001e30f, 1.0001e30f), 1),
                                         MakeBatchInput(1, Vector4f(1e30f, 1e30f, 1.0001e30f, 1.0001e30f), 2)};
    EXPECT_EQ(Depths(far, settings), (std::vector<int32_t>{0, 1}));
}

TEST(CanvasDepthSortTest, OverlapsAmongHundredsOfCellsKeepTheirOrder)
{
    // Rows of images apart, every one in cells of its own, then overlays on some of them: the cells
    // looked up late must still hold what was placed early.
    std::vector<BatchInput> inputs;
    std::vector<int32_t> expected;
    for (int32_t row = 0; row < 20; ++row)
    {
        for (int32_t column = 0; column < 20; ++column)
        {
            // Images are 10 wide at steps of 40, leaving gaps of 30, so none of the 400 overlap
            // and all stay at depth 0.
            const float x = float(column * 40), y = float(row * 40);
            inputs.push_back(MakeBatchInput(int32_t(inputs.size()), Vector4f(x, y, x + 10, y + 10), 1));
            expected.push_back(0);
        }
    }
    struct Overlay
    {
        Vector4f rect;
        int32_t material;
        int32_t depth;
    };
    // Expected depths build on earlier rows. The middle overlay gets 1, the one on top of it has
    // the first material again and gets 2, and the last row covers that one with a different
    // material and gets 3. The band crosses images of its own material only, so it stays at 0.
    const Overlay overlays[] = {
        {Vector4f(2, 2, 8, 8), 2, 1},         // the first image, another material
        {Vector4f(402, 402, 408, 408), 2, 1}, // one in the middle
        {Vector4f(762, 762, 768, 768), 2, 1}, // the last
        {Vector4f(403, 403, 407, 407), 1, 2}, // the first material again, over the middle overlay
        {Vector4f(215, 215, 220, 220), 2, 0}, // between images: nothing under it
        {Vector4f(5, 205, 765, 206), 1, 0},   // a band across a row, every image it meets alike
        {Vector4f(0, 0, 770, 770), 2, 3},     // over everything
    };
    for (const Overlay& overlay : overlays)
    {
        // The index continues from the images, so the input order is also the drawing order.
        inputs.push_back(MakeBatchInput(int32_t(inputs.size()), overlay.rect, overlay.material));
        expected.push_back(overlay.depth);
    }
    EXPECT_EQ(Depths(inputs), expected);
}

TEST(CanvasDepthSortTest, KeysSortByDepthMaterialTextureThenIndex)
{
    // The fields used are index, depth, material and texture. Key 0 comes last because of its
    // depth, although its material 5 is below 7. Material -3 sorts before 7, so the comparison is
    // signed. Keys 3 and 4 tie on everything but the index, which keeps their order fixed.
    std::vector<BatchSortKey> keys = {
        {0, 1, 5, 0, {}}, {1, 0, 7, 2, {}}, {2, 0, -3, 9, {}}, {3, 0, 7, 1, {}}, {4, 0, 7, 1, {}}};
    SortBatchKeys(keys.data(), int32_t(keys.size()));
    std::vector<int32_t> order;
    for (const BatchSortKey& key : keys)
        order.push_back(key.index);
    EXPECT_EQ(order, (std::vector<int32_t>{2, 3, 4, 1, 0}));
}

TEST(CanvasBatchColourTest, GroupAlphaAndLinearSpace)
{
    // The alpha is rounded to a byte: 0.5 * 255 = 127.5 becomes 128. NaN gives 0, so a bad group
    // alpha hides the canvas.
    EXPECT_FLOAT_EQ(MakeCanvasGlobalColour(0.5f).a, 128.0f / 255.0f);
    EXPECT_FLOAT_EQ(MakeCanvasGlobalColour(1.0f).a, 1.0f);
    EXPECT_FLOAT_EQ(MakeCanvasGlobalColour(std::numeric_limits<float>::quiet_NaN()).a, 0.0f);
    // In linear space the colour channels are converted, 0.5 becoming about 0.2140, while alpha is
    // only multiplied: 1 * 1 * 0.5. The gamma case below leaves the colour as it is.
    const ColorRGBAf linear =
        ComputeFinalBatchColour(MakeCanvasGlobalColour(1), ColorRGBAf(0.5f, 0.5f, 0.5f, 1), 0.5f, ColorSpace::kLinear);
    EXPECT_NEAR(linear.r, 0.2140f, 0.0001f);
    EXPECT_NEAR(linear.b, 0.2140f, 0.0001f);
    EXPECT_FLOAT_EQ(linear.a, 0.5f);
    const ColorRGBAf gamma =
        ComputeFinalBatchColour(MakeCanvasGlobalColour(1), ColorRGBAf(0.5f, 0.5f, 0.5f, 1), 1, ColorSpace::kGamma);
    EXPECT_FLOAT_EQ(gamma.g, 0.5f);
}

TEST_F(CanvasBatchingTest, TwoImagesApartShareOneSubBatchWithRelativeIndices)
{
    SharedMeshData* left = MakeCanvasQuadMesh({Vector4f(0, 0, 10, 10)});
    SharedMeshData* right = MakeCanvasQuadMesh({Vector4f(20, 0, 30, 10)});
    std::vector<CanvasElement> elements = {MakeCanvasElement(left, {MaterialA()}),
                                           MakeCanvasElement(right, {MaterialA()})};
    {
        CanvasBatchRun run;
        run.Run(elements, {}, 1.0f);
        ASSERT_EQ(run.data.batches.size(), 1u);
        EXPECT_EQ(run.data.batches[0].nested, 0);
        EXPECT_EQ(run.data.batches[0].material, uint32_t(MaterialA()));
        ASSERT_EQ(run.data.batches[0].subBatchCount, 1u);
        EXPECT_EQ(run.data.usedSubBatches, 1);
        const CanvasDrawRange& range = run.data.subBatches[0].range;
        EXPECT_EQ(range.baseVertex, 0u);
        EXPECT_EQ(range.vertexCount, 8u);
        EXPECT_EQ(range.firstIndexByte, 0u);
        EXPECT_EQ(range.indexCount, 12u);
        // The second quad's indices are moved up by the 4 vertices before it, so one draw covers
        // both.
        EXPECT_EQ(run.indices, (std::vector<uint16_t>{0, 1, 2, 2, 3, 0, 4, 5, 6, 6, 7, 4}));
        // Vertex 6 is the third corner of the second quad, its maximum in x and y.
        EXPECT_FLOAT_EQ(run.vertices[6].position.x, 30.0f);
        EXPECT_FLOAT_EQ(run.vertices[6].position.y, 10.0f);
        EXPECT_EQ(run.vertices[6].normal, Vector3f(0, 0, -1));
        EXPECT_EQ(run.vertices[6].color.a, 255);
        EXPECT_FLOAT_EQ(run.data.bounds.max.x, 30.0f);
        // One reference from making the mesh and one from the element. The finished rebuild holds
        // none, although its data is still alive.
        EXPECT_EQ(left->GetRefCount(), 2);
    }
    ReleaseCanvasElements(elements);
    EXPECT_EQ(left->GetRefCount(), 1);
    left->Release(MemoryLabel::VertexData);
    right->Release(MemoryLabel::VertexData);
}

TEST_F(CanvasBatchingTest, OverlapSplitsBatchesAndPlaceholdersStandAlone)
{
    SharedMeshData* a = MakeCanvasQuadMesh({Vector4f(0, 0, 10, 10)});
    SharedMeshData* b = MakeCanvasQuadMesh({Vector4f(5, 5, 15, 15)});
    SharedMeshData* c = MakeCanvasQuadMesh({Vector4f(12, 12, 20, 20)});
    std::vector<CanvasElement> elements = {MakeCanvasElement(a, {MaterialA()}), MakeCanvasElement(b, {MaterialB()}),
                                           MakeCanvasPlaceholder(Vector4f(40, 40, 50, 50)),
                                           MakeCanvasElement(c, {MaterialA()})};
    {
        CanvasBatchRun run;
        run.Run(elements, {}, 1.0f);
        // The last element has the same material as the first, but it overlaps the second and
        // comes after the placeholder, so it cannot join the first batch.
        ASSERT_EQ(run.data.batches.size(), 4u);
        EXPECT_EQ(run.data.batches[0].material, uint32_t(MaterialA()));
        EXPECT_EQ(run.data.batches[1].material, uint32_t(MaterialB()));
        EXPECT_EQ(run.data.batches[2].nested, 1);
        EXPECT_EQ(run.data.batches[2].subBatchCount, 0u);
        EXPECT_EQ(run.data.batches[3].material, uint32_t(MaterialA()));
        EXPECT_EQ(run.data.usedSubBatches, 3);
        // The placeholder has a batch but no sub-batch, so sub-batch 2 belongs to batch 3. Two
        // quads come before it: 8 vertices, and 12 indices of 2 bytes, which is 24.
        EXPECT_EQ(run.data.subBatches[2].range.baseVertex, 8u);
        EXPECT_EQ(run.data.subBatches[2].range.firstIndexByte, 24u);
    }
    ReleaseCanvasElements(elements);
    for (SharedMeshData* mesh : {a, b, c})
    {
        EXPECT_EQ(mesh->GetRefCount(), 1);
        mesh->Release(MemoryLabel::VertexData);
    }
}

TEST_F(CanvasBatchingTest, SubBatchesCloseBeforeSixteenBitIndicesRunOut)
{
    SharedMeshData* first = MakeCanvasTriangleMesh(40000);
    SharedMeshData* second = MakeCanvasTriangleMesh(40000);
    std::vector<CanvasElement> elements = {MakeCanvasElement(first, {MaterialA()}),
                                           MakeCanvasElement(second, {MaterialA()})};
    {
        CanvasBatchRun run;
        run.Run(elements, {}, 1.0f);
        ASSERT_EQ(run.data.batches.size(), 1u);
        // Together the meshes have 80000 vertices, more than a 16-bit index can reach, so the one
        // batch is split between them.
        ASSERT_EQ(run.data.batches[0].subBatchCount, 2u);
        EXPECT_EQ(run.data.subBatches[1].range.baseVertex, 40000u);
        EXPECT_EQ(run.data.subBatches[1].range.vertexCount, 40000u);
        // The first triangle's 3 indices take 6 bytes.
        EXPECT_EQ(run.data.subBatches[1].range.firstIndexByte, 6u);
        // The second sub-batch's indices count from its own first vertex.
        EXPECT_EQ(std::vector<uint16_t>(run.indices.begin() + 3, run.indices.end()), (std::vector<uint16_t>{0, 1, 2}));
    }
    ReleaseCanvasElements(elements);
    first->Release(MemoryLabel::VertexData);
    second->Release(MemoryLabel::VertexData);
}

// Canvases of fewer elements than a slice's worth build on the calling thread, larger ones through
// the jobs: both give one sub-batch of every quad in element order.
TEST_F(CanvasBatchingTest, ARowOfImagesBatchesAlikeBuiltHereOrThroughTheJobs)
{
    // The counts lie just below, at and well above 1024. Even 2500 quads have only 10000 vertices,
    // so no index limit splits the sub-batch.
    for (const int count : {1023, 1024, 2500})
    {
        SCOPED_TRACE(count);
        std::vector<SharedMeshData*> meshes;
        std::vector<CanvasElement> elements;
        for (int i = 0; i < count; ++i)
        {
            // Images are 2 wide at steps of 3. They never overlap, so all can share one depth and
            // one batch.
            const float x = float(i) * 3.0f;
            meshes.push_back(MakeCanvasQuadMesh({Vector4f(x, 0, x + 2, 2)}));
            elements.push_back(MakeCanvasElement(meshes.back(), {MaterialA()}));
        }
        {
            CanvasBatchRun run;
            run.Run(elements, {}, 1.0f);
            ASSERT_EQ(run.data.batches.size(), 1u);
            ASSERT_EQ(run.data.batches[0].subBatchCount, 1u);
            const CanvasDrawRange& range = run.data.subBatches[0].range;
            EXPECT_EQ(range.vertexCount, uint32_t(count) * 4);
            EXPECT_EQ(range.indexCount, uint32_t(count) * 6);
            const size_t last = size_t(count - 1);
            // The third index of the last quad, raised by the 4 vertices of each quad before it:
            // 4094 for 1024 images.
            EXPECT_EQ(run.indices[last * 6 + 2], uint16_t(last * 4 + 2));
            EXPECT_FLOAT_EQ(run.vertices[last * 4 + 2].position.x, float(last) * 3.0f + 2.0f);
            EXPECT_FLOAT_EQ(run.data.bounds.max.x, float(last) * 3.0f + 2.0f);
        }
        ReleaseCanvasElements(elements);
        for (SharedMeshData* mesh : meshes)
        {
            EXPECT_EQ(mesh->GetRefCount(), 1);
            mesh->Release(MemoryLabel::VertexData);
        }
    }
}

TEST_F(CanvasBatchingTest, TwoMaterialSlotsGiveTwoInputsEachHoldingItsReference)
{
    SharedMeshData* mesh = MakeCanvasQuadMesh({Vector4f(0, 0, 10, 10), Vector4f(20, 0, 30, 10)});
    // The mesh comes with one sub-mesh over both quads, so the first has to be cut down to one
    // quad before the second takes the rest, from vertex 4 and byte 12 (6 indices of 2 bytes).
    mesh->m_SubMeshes.resize(2);
    mesh->m_SubMeshes[0].indexCount = 6;
    mesh->m_SubMeshes[0].vertexCount = 4;
    mesh->m_SubMeshes[1].firstByte = 12;
    mesh->m_SubMeshes[1].indexCount = 6;
    mesh->m_SubMeshes[1].firstVertex = 4;
    mesh->m_SubMeshes[1].vertexCount = 4;
    std::vector<CanvasElement> elements = {MakeCanvasElement(mesh, {MaterialA(), MaterialB()})};
    ASSERT_EQ(elements[0].slotCount, 2u);
    {
        CanvasBatchRun run;
        run.Run(elements, {}, 0.5f);
        ASSERT_EQ(run.data.batches.size(), 2u);
        EXPECT_EQ(run.data.subBatches[1].range.baseVertex, 4u);
        // In the mesh these were 4, 5, 6, 6, 7, 4. They are rewritten to count from the
        // sub-batch's first vertex, 4.
        EXPECT_EQ(std::vector<uint16_t>(run.indices.begin() + 6, run.indices.end()),
                  (std::vector<uint16_t>{0, 1, 2, 2, 3, 0}));
        // Group alpha 0.5 is 128 / 255 on white vertices.
        EXPECT_EQ(run.vertices[0].color.a, 128);
        EXPECT_EQ(run.vertices[0].color.r, 255);
    }
    ReleaseCanvasElements(elements);
    EXPECT_EQ(mesh->GetRefCount(), 1);
    mesh->Release(MemoryLabel::VertexData);
}

TEST_F(CanvasBatchingTest, SheetsCarryTextureAndClipping)
{
    SharedMeshData* mesh = MakeCanvasQuadMesh({Vector4f(0, 0, 10, 10)});
    std::vector<CanvasElement> elements = {MakeCanvasElement(mesh, {MaterialA()}),
                                           MakeCanvasElement(mesh, {MaterialA()})};
    // Mesh and material are the same, so only the alpha texture and clipping settings keep the two
    // elements in separate sub-batches.
    elements[0].alphaTexture = 1;
    elements[1].clipping = 1;
    elements[1].clipRect = Vector4f(1, 2, 3, 4);
    {
        CanvasBatchRun run;
        run.Run(elements, {}, 1.0f);
        ASSERT_EQ(run.data.usedSubBatches, 2);
        const CanvasShaderProperties& names = GetCanvasShaderProperties();
        // The sheet stores values as raw bytes at an offset found by name, so they are copied out
        // rather than read through a cast pointer.
        const auto vectorOf = [](const ShaderPropertySheet& sheet, FastPropertyName name) {
            Vector4f v;
            memcpy(&v, sheet.GetValueData(sheet.FindVectorOffset(name)), sizeof(v));
            return v;
        };
        const auto floatOf = [](const ShaderPropertySheet& sheet, FastPropertyName name) {
            float f;
            memcpy(&f, sheet.GetValueData(sheet.FindFloatOffset(name)), sizeof(f));
            return f;
        };
        const ShaderPropertySheet& alphaSheet = *run.data.subBatches[0].sheet;
        EXPECT_EQ(vectorOf(alphaSheet, names.textureSampleAdd).x, 1.0f);
        EXPECT_EQ(floatOf(alphaSheet, names.useClipRect), 0.0f);
        // Without clipping the rect starts at minus infinity, so a comparison with its lower edge
        // excludes nothing.
        EXPECT_EQ(vectorOf(alphaSheet, names.clipRect).x, -std::numeric_limits<float>::infinity());
        const ShaderPropertySheet& clipSheet = *run.data.subBatches[1].sheet;
        EXPECT_EQ(floatOf(clipSheet, names.useClipRect), 1.0f);
        const Vector4f clip = vectorOf(clipSheet, names.clipRect);
        // The element's rect is position and size, and the sheet holds minimum and maximum: 1 + 3
        // = 4 and 2 + 4 = 6.
        EXPECT_EQ(clip.z, 4.0f);
        EXPECT_EQ(clip.w, 6.0f);
        // The texture entry is present even though the element was given no texture.
        EXPECT_GE(clipSheet.FindValueOffset(ShaderPropertySheet::kTextureKind, names.mainTexture), 0);
    }
    ReleaseCanvasElements(elements);
    mesh->Release(MemoryLabel::VertexData);
}

TEST_F(CanvasBatchingTest, InputsThatCannotDrawAreDropped)
{
    SharedMeshData* mesh = MakeCanvasQuadMesh({Vector4f(0, 0, 10, 10)});
    // The five copies share one mesh pointer without adding references, so the loop below adds one
    // for each.
    std::vector<CanvasElement> elements(5, MakeCanvasElement(mesh, {MaterialA()}));
    for (size_t i = 0; i < elements.size(); ++i)
        mesh->AddRef();
    // Each element is given a single reason not to draw: culled, no alpha of its own, no inherited
    // alpha, no material, and bounds without area.
    elements[0].culled = 1;
    elements[1].colour.a = 0;
    elements[2].inheritedAlpha = 0;
    elements[3].materials[0] = 0;
    elements[4].meshBounds = CanvasBounds{Vector3f(5, 5, 0), Vector3f(5, 5, 0)};
    elements[4].UpdateCanvasBounds();
    {
        CanvasBatchRun run;
        run.Run(elements, {}, 1.0f);
        EXPECT_EQ(run.data.batches.size(), 0u);
        // One reference from making the mesh, one from the element that was copied, and five from
        // the loop. Releasing the elements returns five, which leaves two for the calls at the
        // end.
        EXPECT_EQ(mesh->GetRefCount(), 7);
    }
    ReleaseCanvasElements(elements);
    mesh->Release(MemoryLabel::VertexData);
    mesh->Release(MemoryLabel::VertexData);
}

TEST_F(CanvasBatchingTest, MalformedSubMeshesAreDroppedWithoutReadingPastTheMesh)
{
    struct Case
    {
        const char* name;
        uint32_t firstByte, indexCount, firstVertex, vertexCount;
        uint16_t badIndex;
    };
    // The mesh has 4 vertices and 12 index bytes. 600 indices would need 1200 bytes. Four indices
    // from byte 1 end at byte 9, inside the data, so only the odd start is wrong. Vertices 2 to 41
    // run past the mesh. Index 9 lies outside a valid range of 4.
    const Case cases[] = {
        {"indices past the index data", 0, 600, 0, 4, 0},
        {"odd first byte", 1, 4, 0, 4, 0},
        {"vertices past the vertex data", 0, 6, 2, 40, 0},
        {"an index outside the vertex range", 0, 6, 0, 4, 9},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        SharedMeshData* good = MakeCanvasQuadMesh({Vector4f(20, 0, 30, 10)});
        SharedMeshData* bad = MakeCanvasQuadMesh({Vector4f(0, 0, 10, 10)});
        std::vector<CanvasElement> elements = {MakeCanvasElement(bad, {MaterialA()}),
                                               MakeCanvasElement(good, {MaterialA()})};
        // Changes the element's copy of the sub-mesh; the mesh keeps its correct ranges.
        SubMesh& sub = elements[0].submeshes[0];
        sub.firstByte = c.firstByte;
        sub.indexCount = c.indexCount;
        sub.firstVertex = c.firstVertex;
        sub.vertexCount = c.vertexCount;
        // Zero means the index data stays as it is. Otherwise the third index, at byte 4, is
        // replaced.
        if (c.badIndex != 0)
            memcpy(bad->m_IndexBuffer.data() + 4, &c.badIndex, 2);
        LogEntryRecorder log;
        {
            CanvasBatchRun run;
            // There is room for one quad only, so the rebuild succeeds only if the dropped element
            // does not count towards the totals.
            run.Run(elements, {}, 1.0f, 4, 6);
            ASSERT_EQ(run.data.usedSubBatches, 1);
            EXPECT_EQ(run.data.subBatches[0].range.vertexCount, 4u);
            EXPECT_EQ(run.indices, (std::vector<uint16_t>{0, 1, 2, 2, 3, 0}));
        }
        // A dropped input is reported once.
        EXPECT_EQ(log.Count(), 1);
        ReleaseCanvasElements(elements);
        EXPECT_EQ(bad->GetRefCount(), 1);
        good->Release(MemoryLabel::VertexData);
        bad->Release(MemoryLabel::VertexData);
    }
}

TEST_F(CanvasBatchingTest, TotalsBeyondTheReservedBuffersRefuseTheRebuild)
{
    SharedMeshData* mesh = MakeCanvasQuadMesh({Vector4f(0, 0, 10, 10)});
    std::vector<CanvasElement> elements = {MakeCanvasElement(mesh, {MaterialA()}),
                                           MakeCanvasElement(mesh, {MaterialA()})};
    {
        LogEntryRecorder log;
        CanvasBatchRun run;
        run.Run(elements, {}, 1.0f, 4, 6);
        // The rebuild is refused as a whole: the first quad alone would fit, but no batch is made.
        // The required totals are still filled in, 2 * 4 vertices and 2 * 6 indices.
        EXPECT_EQ(run.data.batches.size(), 0u);
        EXPECT_EQ(run.data.requiredVertexCount, 8u);
        EXPECT_EQ(run.data.requiredIndexCount, 12u);
        EXPECT_EQ(log.Count(), 1);
        // One reference from making the mesh and one for each element, so the refused rebuild has
        // given back whatever it took.
        EXPECT_EQ(mesh->GetRefCount(), 3);
    }
    ReleaseCanvasElements(elements);
    mesh->Release(MemoryLabel::VertexData);
}
}
}
