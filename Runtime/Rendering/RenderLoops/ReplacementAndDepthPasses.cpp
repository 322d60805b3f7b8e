/*
 * Draws visible renderers either with the subshaders of a replacement shader or with shadow-caster
 * passes alone. An entry function allocates a pass, and RunPass fills it, submits it and drops the
 * reference. Filling takes the current camera's view matrix, then turns accepted material slots
 * into items with packed sort keys; slots of one renderer share one node in the pass's own queue.
 * Submit copies the shader state, sorts, waits for the sort and draws on the calling thread. Items
 * hold indexes into the node queue, so it has to live until the last draw and is cleaned after it.
 */
#include "Runtime/Rendering/RenderLoops/ReplacementAndDepthPasses.h"

#include "Runtime/CoreServices/Jobs/JobQueue.h"
#include "Runtime/GraphicsDevice/BuiltinShaderParams.h"
#include "Runtime/GraphicsDevice/GfxDevice.h"
#include "Runtime/Rendering/BaseRenderer.h"
#include "Runtime/Rendering/Camera/Camera.h"
#include "Runtime/Rendering/Camera/CameraManager.h"
#include "Runtime/Rendering/Culling/VisibleNode.h"
#include "Runtime/Rendering/Material.h"
#include "Runtime/Rendering/RenderLoops/BatchRenderer.h"
#include "Runtime/Rendering/RenderLoops/DrawStateOperations.h"
#include "Runtime/Rendering/RenderLoops/ParallelIntroSort.h"
#include "Runtime/Rendering/RenderLoops/RenderLoopOperations.h"
#include "Runtime/Rendering/RenderLoops/RenderObjectList.h"
#include "Runtime/Rendering/Shadows/ShadowMath.h"
#include "Runtime/Rendering/Shadows/ShadowShaderState.h"
#include "Runtime/Shaders/GlobalShaderState.h"
#include "Runtime/Shaders/RuntimeShader.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderSubShader.h"
#include "Runtime/Shaders/ShaderTagRegistry.h"

#include <cstring>
#include <unordered_map>

namespace
{
constexpr uint8_t kShadowsOnlyMode = 3;
// A light's shadow type for hard shadows.
constexpr int32_t kHardShadows = 1;

// An empty slot gives the default material, which may be null itself, so both Draw methods still
// check the result.
Material* MaterialOfSlot(const BaseRenderer& renderer, int32_t slot)
{
    Material* material = PPtr<Material>(renderer.GetMaterial(slot)).Deref();
    return material != nullptr ? material : GetDefaultMaterial();
}

// The subshader's shadow-caster pass, else the shader's own (its fallback's included).
Vellumor::Pass* ShadowCasterPassOf(const Shader& shader, int32_t subShaderIndex, int32_t& passIndex)
{
    if (Vellumor::Pass* pass = shader.GetShadowCasterPass(subShaderIndex, passIndex))
        return pass;
    // The index is replaced together with the pass: ApplyPass receives both, so they have to come
    // from the same lookup.
    passIndex = shader.GetShadowCasterPassIndex();
    return shader.GetShadowCasterPass();
}

// The renderer's sorting key outranks the packed key, so batching and depth only order items
// within one sorting key. On a full tie the higher secondary order draws first.
struct ReplacementOrder
{
    bool operator()(const ReplacementPass::Item& a, const ReplacementPass::Item& b) const
    {
        if (a.sortingKey != b.sortingKey)
            return a.sortingKey < b.sortingKey;
        if (a.sortKey != b.sortKey)
            return a.sortKey < b.sortKey;
        return a.secondarySortOrder > b.secondarySortOrder;
    }
};

struct DepthOrder
{
    bool operator()(const DepthPass::Item& a, const DepthPass::Item& b) const { return a.sortKey < b.sortKey; }
};

// The device runs a pass's draw once its sort is done; on this system at once, on this thread.
template<class Pass>
void RunWhenSorted(Pass& pass, JobFence& sortFence)
{
    // Draw walks the item array that the sort rearranges, so the wait has to come first.
    SyncFence(sortFence);
    Pass::Draw(pass);
}

// Fills, submits and gives back the maker's reference of a new pass.
template<class Pass, class Fill>
void RunPass(Pass* pass, GlobalShaderState& passContext, const Fill& fill)
{
    // Submit returns after drawing, so what the fill captured by reference, and the shaders the
    // items point to, need to last only for this call.
    fill(*pass);
    Pass::Submit(*pass, passContext);
    if (GfxDevice* device = GetGfxDevice())
        device->ReleaseAsyncCommandArg(pass);
    else
        pass->Release(MemoryLabel::TempJobAlloc);
}

// A null or empty name becomes -1, which stands for no tag and skips the registry.
int32_t TagIDOf(const char* tagName)
{
    return tagName == nullptr || tagName[0] == '\0' ? -1 : ShaderTagRegistry::GetTagID(tagName);
}

float LODFadeOf(const VisibleNode* node)
{
    return node != nullptr ? node->lodFade : 0.0f;
}
}

// Packs the key from the top: 5 bits of subshader, 8 of static batch key, 10 of depth, 5 of
// material ID, and 4 zero bits. Subshader 1, batch key 2, depth 10.0 and material 6 give
// 0x08000000 | 0x00100000 | 0x00020800 | 0x30 = 0x08120830. Values too large for their field wrap,
// so equal bits don't prove equal subshaders or materials.
uint32_t MakeReplacementSortKey(int32_t subShaderIndex, int32_t staticBatchKey, float viewDepth, int32_t materialID)
{
    // The top 10 bits of the float are its sign, its exponent and one mantissa bit, so depths from
    // 8 up to 12 share a step and 12 up to 16 the next. Within one sign the steps grow with
    // magnitude: -10 gives 0x304 and sorts before -20 with 0x306. Positive depths come before
    // negative ones.
    uint32_t depthBits;
    std::memcpy(&depthBits, &viewDepth, sizeof(depthBits));
    return (static_cast<uint32_t>(subShaderIndex & 0x1F) << 27) |
           ((static_cast<uint32_t>(staticBatchKey) & 0xFF) << 19) | ((depthBits >> 22) << 9) |
           (((static_cast<uint32_t>(materialID) >> 1) & 0x1F) << 4);
}

// Maps a renderer to its index in m_Nodes, so a renderer with three material slots yields up to
// three items but one node.
struct ReplacementPassBase::NodeMap
{
    std::unordered_map<const BaseRenderer*, int32_t> nodes;
};

ReplacementPassBase::ReplacementPassBase() : m_CameraMatrix(), m_NodeMap(std::make_unique<NodeMap>())
{
    // Stays in force when filling finds no current camera.
    m_CameraMatrix.SetIdentity();
}

ReplacementPassBase::~ReplacementPassBase()
{
    // Draw cleans the queue when it finishes, so Cleanup has to accept a queue it has already
    // cleaned. This call covers a pass whose Draw returned early for want of a device.
    RenderNodeQueue::Cleanup(m_Nodes);
}

// Returns the renderer's index in m_Nodes, adding a node on first use. A failure gives -1 and
// isn't remembered, so the renderer's next slot tries again.
int32_t ReplacementPassBase::NodeFor(BaseRenderer& renderer, const VisibleNode* visible)
{
    const auto found = m_NodeMap->nodes.find(&renderer);
    if (found != m_NodeMap->nodes.end())
        return found->second;
    const int32_t index = renderer.AddRenderNode(m_Nodes);
    if (index < 0)
        return -1;
    // The transform and bounds of the visible node replace those AddRenderNode wrote. Only the
    // first call for a renderer does this; later ones return the stored index above.
    if (visible != nullptr)
    {
        RenderNode& node = m_Nodes.nodes[static_cast<size_t>(index)];
        node.worldMatrix = visible->worldMatrix;
        node.worldAABB = visible->worldAABB;
        node.transformType = visible->transformType;
    }
    m_NodeMap->nodes.emplace(&renderer, index);
    return index;
}

// The batch gets the node queue before any draw because nodes are handed to it as indexes. A null
// result means there is no device and the caller must not draw.
GfxDevice* ReplacementPassBase::BeginDraw(BatchRenderer& batch)
{
    GfxDevice* device = GetGfxDevice();
    if (device == nullptr)
        return nullptr;
    batch.SetNodeQueue(&m_Nodes);
    device->SetViewMatrix(m_CameraMatrix);
    return device;
}

// Has to run before ViewDepth. The list fills need it too, although their depths come from the
// entries, since BeginDraw gives this matrix to the device.
void ReplacementPassBase::TakeCameraMatrix()
{
    CameraManager* cameras = GetCameraManager();
    Camera* camera = cameras != nullptr ? cameras->GetCurrentCamera() : nullptr;
    if (camera != nullptr)
        m_CameraMatrix = camera->GetWorldToCameraMatrix();
}

float ReplacementPassBase::ViewDepth(const VisibleNode& node) const
{
    // Elements 2, 6, 10 and 14 are the third row of a column-major matrix, so this is the
    // view-space z of the bounds' centre. With no rotation and m[14] = -5, a centre at z = 2 gives
    // -3.
    const float* m = m_CameraMatrix.m_Data;
    const Vector3f& c = node.worldAABB.m_Center;
    return m[2] * c.x + m[6] * c.y + m[10] * c.z + m[14];
}

void ReplacementPass::FillFromNodes(VisibleNode* nodes, size_t count, Shader* replacement, int32_t tagID)
{
    TakeCameraMatrix();
    // A starting capacity, not a limit: a renderer adds up to one item per material slot.
    m_Items.reserve(count / 4);
    for (size_t n = 0; n < count; ++n)
    {
        VisibleNode& node = nodes[n];
        const float depth = ViewDepth(node);
        // Null materials are passed on too, and AddItem puts the default material in their place.
        for (int32_t i = 0; i < node.renderer->GetMaterialCount(); ++i)
            AddItem(PPtr<Material>(node.renderer->GetMaterial(i)).Deref(), i, *node.renderer, &node, depth,
                    node.lodFade, replacement, tagID);
    }
}

void ReplacementPass::FillFromList(RenderObjectList& list, Shader* replacement, int32_t tagID)
{
    TakeCameraMatrix();
    m_Items.reserve(list.size() / 4);
    for (size_t i = 0; i < list.size(); ++i)
    {
        RenderObjectData& entry = list[i];
        AddItem(entry.material, entry.materialIndex, *entry.node->renderer, entry.node, entry.sortDistance,
                LODFadeOf(entry.node), replacement, tagID);
    }
}

void ReplacementPass::AddItem(Material* material, int32_t slot, BaseRenderer& renderer, const VisibleNode* visible,
                              float depth, float lodFade, Shader* replacement, int32_t tagID)
{
    // A default material standing in for a missing one keeps -1 and isn't asked for its tag.
    int32_t tagValue = -1;
    if (material == nullptr)
        material = GetDefaultMaterial();
    else
        tagValue = material->GetTagID(tagID);
    Shader* shader = material != nullptr ? material->GetShader() : nullptr;
    // Without a replacement shader nothing is recorded, so the pass draws nothing.
    if (shader == nullptr || replacement == nullptr)
        return;
    const int32_t subShader = GetReplacementSubshaderIndex(*shader, replacement, tagID, tagValue);
    if (subShader < 0)
        return;
    // The node is made after the checks, so a rejected slot adds none to the queue.
    const int32_t nodeIndex = NodeFor(renderer, visible);
    if (nodeIndex < 0)
        return;
    // The item keeps the slot number, not the material; Draw asks the renderer for it again.
    m_Items.push_back(
        Item{{MakeReplacementSortKey(subShader, renderer.GetStaticBatchKey(), depth, material->GetInstanceID()),
              static_cast<uint32_t>(nodeIndex), subShader, replacement, slot, lodFade},
             renderer.GetSortingKey(),
             renderer.GetSecondarySortOrder()});
}

void ReplacementPass::Submit(ReplacementPass& pass, const GlobalShaderState& passContext)
{
    // Draw changes the keywords of this copy instead of working on the caller's object. It has to
    // be set before RunWhenSorted, because Draw dereferences it.
    pass.m_PassContext = std::make_unique<GlobalShaderState>(passContext);
    ParallelIntroSort(pass.m_Items.data(), pass.m_Items.size(), ReplacementOrder(), pass.m_SortFence);
    RunWhenSorted(pass, pass.m_SortFence);
}

// Draws the items one by one in sorted order, running every pass of the chosen subshader before
// moving on. Nothing is gathered across items, so fade and flip sign can be set per item without a
// flush.
void ReplacementPass::Draw(ReplacementPass& pass)
{
    BatchRenderer batch;
    GfxDevice* device = pass.BeginDraw(batch);
    if (device == nullptr)
        return;
    GlobalShaderState& passContext = *pass.m_PassContext;
    for (const Item& item : pass.m_Items)
    {
        const RenderNode& node = pass.m_Nodes.nodes[item.nodeIndex];
        ApplyLODFade(*device, passContext.keywords, item.lodFade);
        SetRenderLoopFlipSign(*device, (node.transformType & 4) != 0);
        Material* material = MaterialOfSlot(*node.renderer, item.materialIndex);
        const Vellumor::RuntimeShader* runtime = item.shader->GetRuntimeShader();
        if (material == nullptr || runtime == nullptr || item.subShaderIndex >= runtime->GetSubShaderCount())
            continue;
        const Vellumor::SubShader& subShader = runtime->GetSubShader(item.subShaderIndex);
        const int32_t subset = node.renderer->GetSubsetIndex(item.materialIndex);
        for (int32_t j = 0; j < subShader.GetPassCount(); ++j)
        {
            // A null state skips this one pass; the item's other passes still run.
            if (const BatchPassState* state = material->ApplyPass(*subShader.GetPass(j), passContext, item.shader, j))
                batch.RenderNodeNow(static_cast<int32_t>(item.nodeIndex), subset, state);
        }
    }
    RenderNodeQueue::Cleanup(pass.m_Nodes);
}

void DepthPass::FillFromNodes(VisibleNode* nodes, size_t count, const ReplacementRequest& replacement)
{
    TakeCameraMatrix();
    m_Items.reserve(count / 2);
    for (size_t n = 0; n < count; ++n)
    {
        VisibleNode& node = nodes[n];
        // Renderers in this mode are left out of depth. The test belongs to this fill alone;
        // FillFromList takes its entries as they come.
        if (node.renderer->GetCastShadows() == kShadowsOnlyMode)
            continue;
        const float depth = ViewDepth(node);
        for (int32_t i = 0; i < node.renderer->GetMaterialCount(); ++i)
        {
            // An empty slot is skipped here, whereas a null material from a list entry reaches
            // AddItem and becomes the default one.
            if (Material* material = PPtr<Material>(node.renderer->GetMaterial(i)).Deref())
                AddItem(material, i, *node.renderer, &node, depth, node.lodFade, replacement);
        }
    }
}

void DepthPass::FillFromList(RenderObjectList& list, const ReplacementRequest& replacement)
{
    TakeCameraMatrix();
    m_Items.reserve(list.size() / 2);
    for (size_t i = 0; i < list.size(); ++i)
    {
        RenderObjectData& entry = list[i];
        AddItem(entry.material, entry.materialIndex, *entry.node->renderer, entry.node, entry.sortDistance,
                LODFadeOf(entry.node), replacement);
    }
}

void DepthPass::AddItem(Material* material, int32_t slot, BaseRenderer& renderer, const VisibleNode* visible,
                        float depth, float lodFade, const ReplacementRequest& replacement)
{
    if (material == nullptr)
        material = GetDefaultMaterial();
    // Queue 2500 is still drawn and 2501 is not. The material's actual queue counts, not that of
    // the replacement shader.
    if (material == nullptr || material->GetActualRenderQueue() > 2500)
        return;
    Shader* materialShader = material->GetShader();
    if (materialShader == nullptr)
        return;
    const int32_t subShader = GetReplacementSubshaderIndex(*materialShader, replacement.shader, replacement.tagID,
                                                           material->GetTagID(replacement.tagID));
    if (subShader < 0)
        return;
    // Without a replacement the material's own shader is used, and the subshader index refers to
    // whichever shader is stored here.
    Shader* shader = replacement.shader != nullptr ? replacement.shader : materialShader;
    int32_t passIndex = 0;
    // Checked before the node is made, so a shader with no caster pass costs neither node nor
    // item.
    if (ShadowCasterPassOf(*shader, subShader, passIndex) == nullptr)
        return;
    const int32_t nodeIndex = NodeFor(renderer, visible);
    if (nodeIndex < 0)
        return;
    m_Items.push_back(
        Item{MakeReplacementSortKey(subShader, renderer.GetStaticBatchKey(), depth, material->GetInstanceID()),
             static_cast<uint32_t>(nodeIndex), subShader, shader, slot, lodFade});
}

void DepthPass::Submit(DepthPass& pass, const GlobalShaderState& passContext)
{
    pass.m_PassContext = std::make_unique<GlobalShaderState>(passContext);
    ParallelIntroSort(pass.m_Items.data(), pass.m_Items.size(), DepthOrder(), pass.m_SortFence);
    RunWhenSorted(pass, pass.m_SortFence);
}

// Walks the sorted items and batches neighbours whose state matches, applying the caster pass once
// per run of equal state. Equal items that the sort left apart are not joined.
void DepthPass::Draw(DepthPass& pass)
{
    BatchRenderer batch;
    GfxDevice* device = pass.BeginDraw(batch);
    if (device == nullptr)
        return;
    GlobalShaderState& passContext = *pass.m_PassContext;
    int biasIndex = -1;
    if (FindBuiltinVectorParam("kestrum_LightShadowBias", &biasIndex))
        device->GetBuiltinParamValues().SetVectorParam(biasIndex, Vector4f(0, 0, 0, 0));
    // The casters draw as for a directional light with hard shadows, without bias.
    SetShadowKeywords(passContext.keywords, kShadowLightDirectional, kHardShadows, false, SoftShadowsAllowed());

    // What two neighbouring items must share to draw in one batch. Property sheets compare by
    // address, so two sheets with equal contents still split it.
    struct State
    {
        float lodFade;
        const Material* material;
        const Shader* shader;
        int32_t subShaderIndex;
        const ShaderPropertySheet* properties;
    };
    bool havePrevious = false;
    State previous = {};
    const BatchPassState* passState = nullptr;
    for (const Item& item : pass.m_Items)
    {
        const RenderNode& node = pass.m_Nodes.nodes[item.nodeIndex];
        Material* material = MaterialOfSlot(*node.renderer, item.materialIndex);
        if (material == nullptr)
            continue;
        const State state{item.lodFade, material, item.shader, item.subShaderIndex,
                          node.renderer->GetCustomProperties()};
        // Fades within 1e-6 count as equal; 0.5 and 0.51 start a new batch.
        const bool same = havePrevious && state.material == previous.material && state.shader == previous.shader &&
                          state.subShaderIndex == previous.subShaderIndex && state.properties == previous.properties &&
                          std::fabs(state.lodFade - previous.lodFade) <= 1e-6f;
        if (!same)
        {
            // Queued nodes belong to the previous state and have to be drawn before the fade,
            // keywords and pass change.
            batch.Flush();
            previous = state;
            havePrevious = true;
            ApplyLODFade(*device, passContext.keywords, item.lodFade);
            SetRenderLoopFlipSign(*device, (node.transformType & 4) != 0);
            int32_t passIndex = 0;
            Vellumor::Pass* caster = ShadowCasterPassOf(*item.shader, item.subShaderIndex, passIndex);
            passState = caster != nullptr ? material->ApplyPass(*caster, passContext, item.shader, passIndex) : nullptr;
        }
        else if (pass.m_NoBatching)
        {
            // Nodes made here never carry a batch of their own, so each draws apart.
            batch.Flush();
        }
        // passState carries over to following items of equal state, so a null one skips the whole
        // run.
        if (passState != nullptr)
            batch.AddNode(static_cast<int32_t>(item.nodeIndex), node.renderer->GetSubsetIndex(item.materialIndex),
                          passState);
    }
    // Draws the last run. It has to precede the cleanup, since the batch refers to nodes in that
    // queue.
    batch.Flush();
    RenderNodeQueue::Cleanup(pass.m_Nodes);
}

void RenderReplacementFromNodes(VisibleNode* nodes, size_t count, Shader* replacement, const char* tagName,
                                GlobalShaderState& passContext)
{
    // The allocation label matches the one RunPass gives to Release when there is no device.
    RunPass(KS_NEW(ReplacementPass, MemoryLabel::TempJobAlloc)(), passContext,
            [&](ReplacementPass& pass) { pass.FillFromNodes(nodes, count, replacement, TagIDOf(tagName)); });
}

// Sorts by the distance stored in the list entries instead of measuring it from the bounds.
void RenderReplacementFromList(RenderObjectList& list, Shader* replacement, const char* tagName,
                               GlobalShaderState& passContext)
{
    RunPass(KS_NEW(ReplacementPass, MemoryLabel::TempJobAlloc)(), passContext,
            [&](ReplacementPass& pass) { pass.FillFromList(list, replacement, TagIDOf(tagName)); });
}

// noBatching makes Draw flush between items of equal state; the state itself is still applied once
// per run.
void RenderDepthFromNodes(VisibleNode* nodes, size_t count, const ReplacementRequest& replacement, bool noBatching,
                          GlobalShaderState& passContext)
{
    RunPass(KS_NEW(DepthPass, MemoryLabel::TempJobAlloc)(noBatching), passContext,
            [&](DepthPass& pass) { pass.FillFromNodes(nodes, count, replacement); });
}

void RenderDepthFromList(RenderObjectList& list, const ReplacementRequest& replacement, bool noBatching,
                         GlobalShaderState& passContext)
{
    RunPass(KS_NEW(DepthPass, MemoryLabel::TempJobAlloc)(noBatching), passContext,
            [&](DepthPass& pass) { pass.FillFromList(list, replacement); });
}
