#pragma once

#include <cstdint>

class Camera;
class GfxBuffer;
class GfxDevice;
class Material;

// Draws the render settings' sky material behind everything: the six faces of a cube around the
// camera for six-pass sky shaders, else a tessellated sphere, with the far plane at infinity.
// A null material draws nothing. The device's matrices are restored afterwards.
void RenderSkybox(Material* material, Camera& camera);
// The material's active subshader has six passes: one per face of the cube.
bool IsSixSidedSkybox(const Material& material);
// Pass i of the active subshader on face i; a skipped pass (a grab pass) draws nothing.
void DrawSkyboxFace(Material& material, int face);
// Every drawable pass of the active subshader on the whole sphere.
void DrawSkyboxSphere(Material& material);
// The sun's direction and colour for the sky shader, black without a sun, and no vertex or
// ambient lights.
void SetupSkyboxLighting(GfxDevice& device);

// The static vertex buffers, made through the device on first use.
GfxBuffer* GetSkyboxFaceBuffer(GfxDevice& device);
GfxBuffer* GetSkyboxSphereBuffer(GfxDevice& device, uint32_t& vertexCount);
// Deletes both buffers (graphics shutdown).
void ReleaseSkyboxBuffers();

// How many realtime reflection probes are rendering now: the sun is black inside them.
typedef int32_t RealtimeProbeRenderCountFunction();
void SetRealtimeProbeRenderCountFunction(RealtimeProbeRenderCountFunction* function);
