#pragma once

#include "Runtime/CoreServices/Containers/dynamic_array.h"

#include <cstdint>

class RenderingCommandBuffer;
struct GlobalShaderState;

// The numbered points of a camera's rendering at which its command buffers run.
enum CameraRenderEvent : int32_t
{
    kCameraEventDepthTextureStart = 0,
    kCameraEventDepthTextureEnd = 1,
    kCameraEventDepthNormalsTextureStart = 2,
    kCameraEventDepthNormalsTextureEnd = 3,
    kCameraEventGeometryBufferStart = 4,
    kCameraEventGeometryBufferEnd = 5,
    kCameraEventLightingStart = 6,
    kCameraEventLightingEnd = 7,
    kCameraEventFinalPassStart = 8,
    kCameraEventFinalPassEnd = 9,
    kCameraEventForwardOpaqueStart = 10,
    kCameraEventForwardOpaqueEnd = 11,
    kCameraEventOpaqueFiltersStart = 12,
    kCameraEventOpaqueFiltersEnd = 13,
    kCameraEventSkyboxStart = 14,
    kCameraEventSkyboxEnd = 15,
    kCameraEventForwardTransparentStart = 16,
    kCameraEventForwardTransparentEnd = 17,
    kCameraEventFinalFiltersStart = 18,
    kCameraEventFinalFiltersEnd = 19,
    kCameraEventCameraRenderEnd = 20,
    kCameraEventReflectionsStart = 21,
    kCameraEventReflectionsEnd = 22,
    kCameraRenderEventCount = 23,
};

// The numbered points of a light's shadow rendering at which its command buffers run.
enum LightShadowEvent : int32_t
{
    kLightEventShadowMapStart = 0,
    kLightEventShadowMapEnd = 1,
    kLightEventShadowMaskStart = 2,
    kLightEventShadowMaskEnd = 3,
    kLightShadowEventCount = 4,
};

// What a render-target identifier of a command names beyond a texture instance ID or a temporary
// texture's name: the active target, the camera's output, or one of the render loop's texture
// slots (3-14). Other values count as kRenderTargetNone.
enum RenderTargetKind : int32_t
{
    kRenderTargetNone = 0,
    kRenderTargetActive = 1,
    kRenderTargetCameraOutput = 2,
    kRenderTargetDepthNormals = 4,
    kRenderTargetDeferredDepth = 5,
    kRenderTargetBasePassDepth = 6,
    kRenderTargetPrePassNormalsSpecular = 7,
    kRenderTargetPrePassLight = 8,
    kRenderTargetGBuffer0 = 10,
    kRenderTargetGBuffer1 = 11,
    kRenderTargetGBuffer2 = 12,
    kRenderTargetGBuffer3 = 13,
    kRenderTargetReflections = 14,
    kRenderTargetKindLast = 14,
};

// Per event a list of command buffers (references), replayed in list order when rendering reaches
// the event.
class CameraCommandBuffers
{
public:
    explicit CameraCommandBuffers(int32_t eventCount);
    // Frees the lists; the owner releases the buffers first (ClearAll).
    ~CameraCommandBuffers();
    CameraCommandBuffers(const CameraCommandBuffers&) = delete;
    CameraCommandBuffers& operator=(const CameraCommandBuffers&) = delete;

    // Takes a reference to the buffer.
    void Add(int32_t event, RenderingCommandBuffer& buffer);
    void Execute(int32_t event, GlobalShaderState& passContext) const;
    // Releases every buffer of the event's list and frees its storage.
    void Clear(int32_t event);
    void ClearAll();
    // Every buffer's temporary textures back to the pool, lists in event order.
    void ReleaseTemporaryTextures();
    // Releases this object's buffers, then gives it as many lists as the source has, each holding
    // a new copy of every source buffer (the copies are independent of the source buffers).
    void CopyFrom(const CameraCommandBuffers& source);

    int32_t GetEventCount() const { return m_EventCount; }
    size_t GetBufferCount(int32_t event) const;

private:
    void AllocateLists(int32_t eventCount);
    void FreeLists();

    dynamic_array<RenderingCommandBuffer*>* m_Lists;
    int32_t m_EventCount;
};
