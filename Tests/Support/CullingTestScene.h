#pragma once

#include "Runtime/CoreServices/Containers/dynamic_array.h"
#include "Runtime/Rendering/BaseRenderer.h"
#include "Runtime/Rendering/Culling/CullingParameters.h"

#include <memory>
#include <vector>

namespace kestrum::test
{
// A renderer of a fixed layer and box that draws nothing.
class FixedBoxRenderer : public BaseRenderer
{
public:
    FixedBoxRenderer(int32_t layer, const AABB& worldBox, uint8_t type = 0);

    void Render(int) override {}
    int32_t GetLayer() const override { return m_Layer; }
    int32_t GetMaterialCount() const override { return 1; }
    int32_t GetMaterial(int32_t) const override { return 0; }
    void UpdateTransformInfo() override;

    int updateCount = 0;

private:
    int32_t m_Layer;
};

// A renderer list made up for culling: renderers, their scene nodes and bounds.
struct CullingTestScene
{
    std::vector<std::unique_ptr<FixedBoxRenderer>> renderers;
    std::vector<SceneNode> nodes;
    std::vector<AABB> bounds;

    void Add(int32_t layer, const AABB& box, uint32_t lodMask = 0, uint16_t lodGroup = 0, uint8_t type = 0);
    RendererList AsList() const
    {
        return RendererList{nodes.data(), bounds.data(), static_cast<int32_t>(nodes.size())};
    }
};

// Culls the parameters' renderer list at the index (the other lists empty) on the job queue and
// returns the visible indices.
std::vector<int32_t> CullRendererList(const CullingParameters& parameters, int listIndex);

// count nodes spread along x from 0 to count, in layers 0 to 3, every third in LOD group
// (index % 4) with a LOD mask of (index % 3), sizes varying.
CullingTestScene MakeGeneratedScene(int count);
}
