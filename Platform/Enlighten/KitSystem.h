#pragma once

#include "Platform/Enlighten/KitData.h"
#include "Platform/Enlighten/KitGpuTexture.h"

#include <cstdint>

namespace gikit
{
constexpr int kOutputSlotCount = 5;
enum OutputIndex : int
{
    kIrradianceOutput = 0,
    kDirectionalityOutput = 1,
};
// The outputs a system is allocated with, one bit per output index.
constexpr uint32_t kIrradianceOutputFlag = 1u << kIrradianceOutput;
constexpr uint32_t kDirectionalityOutputFlag = 1u << kDirectionalityOutput;

// Bits of a system's update flags: what its next solve must take in again.
constexpr uint32_t kSolveRequested = 1;
constexpr uint32_t kEnvironmentChanged = 2;
constexpr uint32_t kAlbedoChanged = 4;

struct AlbedoBuffer;
struct EmissionBuffer;

// The surface inputs the host hands a system; the buffers stay the host's.
struct SystemAlbedoData
{
    uint8_t reserved[16] = {};
    const AlbedoBuffer* albedo = nullptr;
    const EmissionBuffer* emission = nullptr;
    uint64_t reserved2 = 0;
    uint8_t enabled = 1;
};
static_assert(sizeof(SystemAlbedoData) == 48);

// The format each output is written in.
int32_t OutputFormat(int outputIndex);

// One system of the scene's lighting, solved from its loaded data. The host derives it to give each
// output a texture (CreateOutputTexture). The data it was allocated from stays the host's and must
// outlive it.
class System
{
public:
    System(const RadiosityCore& core, const InputWorkspace& workspace, const VisibilityData* visibility,
           uint32_t outputFlags);
    // Releases the output textures the system holds.
    virtual ~System();

    const Guid& GetGuid() const { return m_Core.systemGuid; }
    int32_t GetOutputWidth() const { return m_Core.outputWidth; }
    int32_t GetOutputHeight() const { return m_Core.outputHeight; }
    const InputWorkspace& GetInputWorkspace() const { return m_Workspace; }
    uint32_t GetOutputFlags() const { return m_OutputFlags; }

    const Guid& GetEnvironmentGuid() const { return m_EnvironmentGuid; }
    // A new environment makes the next solve take it in.
    void SetEnvironmentGuid(const Guid& environment);
    uint32_t GetUpdateFlags() const { return m_UpdateFlags; }

    // Asks the host for a texture per requested output that has none yet and attaches those of the
    // output's format; a texture of another format is refused, reported and released.
    void AttachOutputTextures();
    GpuTexture* GetOutputTexture(int outputIndex) const;
    const VisibilityData* GetVisibility() const { return m_Visibility; }

    // The surface inputs of the next solves; new ones make the next solve take them in.
    virtual void SetAlbedoData(const SystemAlbedoData& data);
    const SystemAlbedoData& GetAlbedoData() const { return m_AlbedoData; }
    void RequestSolve() { m_UpdateFlags |= kSolveRequested; }
    // A system solves once at first and then whenever its update flags are set.
    bool NeedsSolve() const { return m_UpdateFlags != 0 || !m_Solved; }
    // The solver wrote the outputs whose bits are set: the flags are kept for the host and the
    // output hook runs, on the update thread.
    void MarkOutputsUpdated(uint32_t outputBits);
    uint32_t GetUpdatedOutputs() const { return m_UpdatedOutputs; }
    // The host has handled the updated outputs whose bits are set.
    void ClearUpdatedOutputs(uint32_t outputBits) { m_UpdatedOutputs &= ~outputBits; }

protected:
    virtual GpuTexture* CreateOutputTexture(int outputIndex, int32_t format) = 0;
    // New output was written into the textures of the updated outputs.
    virtual void OnOutputsUpdated() {}

private:
    const RadiosityCore& m_Core;
    const InputWorkspace& m_Workspace;
    const VisibilityData* m_Visibility;
    uint32_t m_OutputFlags;
    Guid m_EnvironmentGuid;
    uint32_t m_UpdateFlags = 0;
    GpuTexture* m_OutputTextures[kOutputSlotCount] = {};
    SystemAlbedoData m_AlbedoData;
    bool m_Solved = false;
    uint32_t m_UpdatedOutputs = 0;
};

// A set of probes whose lighting the kit solves into the host's buffer of 27 floats per probe
// (nine coefficients per colour channel).
class ProbeSet
{
public:
    ProbeSet(const ProbeSetCore& core, const void* positions, float* output);

    const Guid& GetGuid() const { return m_Core.probeSetGuid; }
    int32_t GetProbeCount() const { return m_Core.probeCount; }
    const void* GetPositions() const { return m_Positions; }
    float* GetOutput() const { return m_Output; }
    const Guid& GetEnvironmentGuid() const { return m_EnvironmentGuid; }
    void SetEnvironmentGuid(const Guid& environment) { m_EnvironmentGuid = environment; }

private:
    const ProbeSetCore& m_Core;
    const void* m_Positions;
    float* m_Output;
    Guid m_EnvironmentGuid;
};
}
