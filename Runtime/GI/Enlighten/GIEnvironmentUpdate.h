#pragma once

#include "Runtime/CoreServices/Hashing/Hash128.h"

#include <cstddef>
#include <cstdint>

class ImageReference;
class RenderSettings;
struct GISettings;

namespace gikit
{
class MultithreadCpuUpdateManager;
}

// The sky as the kit's emissive environment: a cube of linear colours, faces +X, -X, +Y, -Y, +Z,
// -Z, each resolution x resolution texels of four floats, sent whenever the environment hash
// changes.

// The cube's bytes at the resolution: 6 faces x 16 bytes per texel.
size_t EnvironmentBufferBytes(int32_t resolution);

// The environment block, 16-byte aligned with the label "GI"; reallocated only when its size changes.
class GIEnvironmentBuffer
{
public:
    GIEnvironmentBuffer() = default;
    ~GIEnvironmentBuffer();
    GIEnvironmentBuffer(const GIEnvironmentBuffer&) = delete;
    GIEnvironmentBuffer& operator=(const GIEnvironmentBuffer&) = delete;

    // False, and no block (size 0), when the allocation fails.
    bool Resize(size_t bytes);
    void Free();
    float* GetData() const { return m_Data; }
    size_t GetSize() const { return m_Size; }

private:
    float* m_Data = nullptr;
    size_t m_Size = 0;
};

// Zero unless the environment lighting is realtime; otherwise the environment hash.
Hash128 GetRealtimeEnvironmentHash(const GISettings& giSettings, const RenderSettings* renderSettings);

// Fills the cube from the ambient mode: the skybox rendered face by face, the gradient colours,
// or the flat sky colour. False without a buffer or when the skybox cannot be rendered.
bool CaptureEnvironment(int32_t resolution, float* buffer, const RenderSettings& settings);
// Writes one face from a read-back image of 8-bit ARGB or four floats per texel (others leave the
// face as it was), in linear colour, alpha 1.
void ConvertCapturedFace(float* buffer, int32_t resolution, float intensity, const ImageReference& image, int face);

// The view rotation of each cube face, rows as given; and the skybox pass drawn for each face.
extern const float kEnvironmentFaceRows[6][3][3];
extern const int kSkyboxPassOfFace[6];

// The per-frame check: an unchanged hash does nothing; otherwise the environment is captured and
// set (or removed when it gives no light or cannot be captured), everything is solved again and
// the hash is kept, so a failed capture is retried only after the next change.
void UpdateEnvironment(gikit::MultithreadCpuUpdateManager* manager, const GISettings& giSettings,
                       const RenderSettings* renderSettings, const Hash128& environmentGuid, int32_t resolution,
                       GIEnvironmentBuffer& buffer, Hash128& lastHash);
