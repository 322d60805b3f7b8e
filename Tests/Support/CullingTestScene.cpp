/*
 * Makes up renderers and scene nodes for culling tests and runs the culling jobs over them to the
 * end. The renderer, node and bounds of one entry share an index in the scene's three vectors, and
 * the indices CullRendererList returns are positions in the list it was given.
 */
#include "Tests/Support/CullingTestScene.h"

#include "Runtime/CoreServices/Jobs/JobQueue.h"
#include "Runtime/Rendering/Culling/RendererCulling.h"

#include <algorithm>

namespace kestrum::test
{
FixedBoxRenderer::FixedBoxRenderer(int32_t layer, const AABB& worldBox, uint8_t type)
    : BaseRenderer(type),
      m_Layer(layer)
{
    m_WorldAABB = worldBox;
    // The local box sits around the origin; the translation below moves it back onto the world
    // box.
    m_LocalAABB = AABB(Vector3f(0, 0, 0), worldBox.m_Extent);
    m_LocalToWorld.SetTranslate(worldBox.m_Center);
}

void FixedBoxRenderer::UpdateTransformInfo()
{
    ++updateCount;
}

void CullingTestScene::Add(int32_t layer, const AABB& box, uint32_t lodMask, uint16_t lodGroup, uint8_t type)
{
    renderers.push_back(std::make_unique<FixedBoxRenderer>(layer, box, type));
    SceneNode node;
    // The node keeps a raw pointer, which stays valid when the vector grows because the renderer
    // itself is on the heap.
    node.renderer = renderers.back().get();
    node.layer = layer;
    node.lodMask = lodMask;
    node.lodGroupIndex = lodGroup;
    nodes.push_back(node);
    bounds.push_back(box);
}

std::vector<int32_t> CullRendererList(const CullingParameters& parameters, int listIndex)
{
    RendererCullList outputs[kRendererListCount];
    // At least one element, so an empty list still gets a real buffer.
    std::vector<int32_t> storage(static_cast<size_t>(std::max(parameters.renderers[listIndex].count, 1)));
    outputs[listIndex].indices = storage.data();
    outputs[listIndex].capacity = static_cast<int32_t>(storage.size());
    JobFence fence;
    CullRendererLists(fence, JobFence(), parameters, outputs);
    // The jobs write into storage, so it is not resized or returned before they finish.
    SyncFence(fence);
    storage.resize(static_cast<size_t>(outputs[listIndex].count));
    return storage;
}

CullingTestScene MakeGeneratedScene(int count)
{
    CullingTestScene scene;
    for (int i = 0; i < count; ++i)
    {
        const float size = 0.25f + static_cast<float>(i % 5) * 0.5f;
        const AABB box(
            Vector3f(static_cast<float>(i), static_cast<float>(i % 7) - 3.0f, -5.0f - static_cast<float>(i % 11)),
            Vector3f(size, size, size));
        // Multiples of 3 get mask 1 when even and 3 when odd (index 6 gives 1, index 3 gives 3);
        // the others get 0.
        const uint32_t lodMask = (i % 3 == 0) ? static_cast<uint32_t>(1 + i % 3 + (i % 2) * 2) : 0;
        scene.Add(i % 4, box, lodMask, static_cast<uint16_t>(i % 4));
    }
    return scene;
}
}
