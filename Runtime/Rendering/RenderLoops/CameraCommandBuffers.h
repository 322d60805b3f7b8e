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
    kCameraRenderEventCount = 23,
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

    int32_t GetEventCount() const { return m_EventCount; }
    size_t GetBufferCount(int32_t event) const;

private:
    dynamic_array<RenderingCommandBuffer*>* m_Lists;
    int32_t m_EventCount;
};
