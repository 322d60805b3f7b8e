#pragma once

#include "Runtime/CoreServices/Containers/dynamic_array.h"
#include "Runtime/CoreServices/Jobs/JobTypes.h"
#include "Runtime/CoreServices/Math/Matrix4x4.h"
#include "Runtime/CoreServices/Threads/ThreadSharedObject.h"
#include "Runtime/Rendering/RenderLoops/RenderNodeQueue.h"

#include <cstdint>
#include <memory>

class BaseRenderer;
class BatchRenderer;
class GfxDevice;
class Material;
class RenderObjectList;
class Shader;
struct GlobalShaderState;
struct VisibleNode;

// The shader that replaces every object's own, and the tag whose value picks its subshader.
struct ReplacementRequest
{
    Shader* shader = nullptr;
    // -1 for none.
    int32_t tagID = -1;
};

// The key both passes sort by, most significant first: subshader (5 bits), low 8 bits of the
// static-batch key, a coarse view-depth bucket (10 bits), 5 bits of the material's instance ID.
uint32_t MakeReplacementSortKey(int32_t subShaderIndex, int32_t staticBatchKey, float viewDepth, int32_t materialID);

// What both passes draw per item: the sort key, the node, the subshader of the shader to draw
// with, the renderer's material slot and the node's LOD fade.
struct ReplacementDrawItem
{
    uint32_t sortKey;
    uint32_t nodeIndex;
    int32_t subShaderIndex;
    Shader* shader;
    int32_t materialIndex;
    float lodFade;
};

// What both passes share: their own render nodes (one per renderer), a copy of the pass context
// taken when submitted, and the camera matrix taken when filled.
class ReplacementPassBase : public ThreadSharedObject
{
public:
    ReplacementPassBase();
    ~ReplacementPassBase() override;

    RenderNodeQueue& GetNodes() { return m_Nodes; }
    // The pass's own copy of the pass context, once submitted; null before.
    const GlobalShaderState* GetPassContext() const { return m_PassContext.get(); }

protected:
    // The node of the renderer, added on first use; -1 when it cannot be added.
    int32_t NodeFor(BaseRenderer& renderer, const VisibleNode* visible);
    void TakeCameraMatrix();
    float ViewDepth(const VisibleNode& node) const;
    // Points the batch renderer at the pass's nodes and sets the camera matrix; null without a
    // device.
    GfxDevice* BeginDraw(BatchRenderer& batch);

    RenderNodeQueue m_Nodes;
    std::unique_ptr<GlobalShaderState> m_PassContext;
    JobFence m_SortFence;
    Matrix4x4f m_CameraMatrix;

private:
    struct NodeMap;
    std::unique_ptr<NodeMap> m_NodeMap;
};

// Draws every object with the replacement shader's subshader that its material's tag value picks.
class ReplacementPass : public ReplacementPassBase
{
public:
    struct Item : ReplacementDrawItem
    {
        uint32_t sortingKey;
        uint16_t secondarySortOrder;
    };

    ReplacementPass() : m_Items(MemoryLabel::TempJobAlloc) {}

    void FillFromNodes(VisibleNode* nodes, size_t count, Shader* replacement, int32_t tagID);
    void FillFromList(RenderObjectList& list, Shader* replacement, int32_t tagID);
    static void Submit(ReplacementPass& pass, const GlobalShaderState& passContext);
    static void Draw(ReplacementPass& pass);

    const dynamic_array<Item>& GetItems() const { return m_Items; }

private:
    void AddItem(Material* material, int32_t slot, BaseRenderer& renderer, const VisibleNode* visible, float depth,
                 float lodFade, Shader* replacement, int32_t tagID);

    dynamic_array<Item> m_Items;
};

// Draws every opaque object with the shadow-caster pass of its own (or the replacement) shader.
class DepthPass : public ReplacementPassBase
{
public:
    typedef ReplacementDrawItem Item;

    explicit DepthPass(bool noBatching) : m_Items(MemoryLabel::TempJobAlloc), m_NoBatching(noBatching) {}

    void FillFromNodes(VisibleNode* nodes, size_t count, const ReplacementRequest& replacement);
    void FillFromList(RenderObjectList& list, const ReplacementRequest& replacement);
    static void Submit(DepthPass& pass, const GlobalShaderState& passContext);
    static void Draw(DepthPass& pass);

    const dynamic_array<Item>& GetItems() const { return m_Items; }

private:
    void AddItem(Material* material, int32_t slot, BaseRenderer& renderer, const VisibleNode* visible, float depth,
                 float lodFade, const ReplacementRequest& replacement);

    dynamic_array<Item> m_Items;
    bool m_NoBatching;
};

// Make, fill and submit one pass; the draw runs once its sort is finished. An empty tag name
// draws every object with subshader 0 of the replacement shader.
void RenderReplacementFromNodes(VisibleNode* nodes, size_t count, Shader* replacement, const char* tagName,
                                GlobalShaderState& passContext);
void RenderReplacementFromList(RenderObjectList& list, Shader* replacement, const char* tagName,
                               GlobalShaderState& passContext);
void RenderDepthFromNodes(VisibleNode* nodes, size_t count, const ReplacementRequest& replacement, bool noBatching,
                          GlobalShaderState& passContext);
void RenderDepthFromList(RenderObjectList& list, const ReplacementRequest& replacement, bool noBatching,
                         GlobalShaderState& passContext);
