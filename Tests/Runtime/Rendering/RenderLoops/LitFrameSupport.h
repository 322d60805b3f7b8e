#pragma once

// What the golden frames of lit scenes share: turning lights, rendering a camera's frame on the real
// device and reading the pixel a world point lands on.

#include "Runtime/CoreServices/Math/Quaternion.h"
#include "Runtime/CoreServices/Math/Vector3.h"
#include "Runtime/GraphicsDevice/GLES/GfxDeviceGLES.h"
#include "Runtime/Rendering/Camera/Camera.h"
#include "Runtime/Rendering/Culling/CullingOutput.h"
#include "Runtime/Rendering/Renderer.h"
#include "Tests/Runtime/GraphicsDevice/GLES/RealDeviceGLES.h"
#include "Tests/Support/GoldenImage.h"
#include "Tests/Support/ThreadTestSupport.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace kestrum::test
{
// The rotation taking +z (a light's direction) to the unit direction.
inline Quaternionf LitTurnTowards(const Vector3f& direction)
{
    const Vector3f z(0, 0, 1);
    const Vector3f axis = Normalize(Cross(z, direction));
    const float half = 0.5f * std::acos(Dot(z, direction));
    return Quaternionf(axis.x * std::sin(half), axis.y * std::sin(half), axis.z * std::sin(half), std::cos(half));
}

// One frame of the camera into the back buffer, its bottom-left square of the side read back.
inline RGBA8Image RenderLitFrame(RealDevice& real, Camera& camera, int32_t side)
{
    Renderer::ProcessPendingRenderers(false);
    GfxDeviceGLES& device = real.Device();
    device.BeginFrame();
    CullingOutput results;
    camera.Cull(results);
    camera.Render(results, Camera::kRenderFlagSetRenderTarget);
    WaitForCullingJobs(results);
    camera.ClearPerFrameData(&results);
    device.EndFrame();
    return CropBottomLeft(real.ReadFrame(), side);
}

// The frame's pixel where the world point lands.
inline std::vector<int> LitFramePixel(const RGBA8Image& frame, Camera& camera, const Vector3f& point)
{
    const Matrix4x4f& m = camera.GetWorldToClipMatrix();
    const float x = m.Get(0, 0) * point.x + m.Get(0, 1) * point.y + m.Get(0, 2) * point.z + m.Get(0, 3);
    const float y = m.Get(1, 0) * point.x + m.Get(1, 1) * point.y + m.Get(1, 2) * point.z + m.Get(1, 3);
    const float w = m.Get(3, 0) * point.x + m.Get(3, 1) * point.y + m.Get(3, 2) * point.z + m.Get(3, 3);
    const int px = std::clamp(static_cast<int>((x / w * 0.5f + 0.5f) * frame.width), 0, frame.width - 1);
    const int py = std::clamp(static_cast<int>((y / w * 0.5f + 0.5f) * frame.height), 0, frame.height - 1);
    const uint8_t* p = &frame.pixels[(size_t(frame.height - 1 - py) * size_t(frame.width) + size_t(px)) * 4];
    return {p[0], p[1], p[2]};
}
}
