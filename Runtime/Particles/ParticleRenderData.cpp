/*
 * Creates, shares and frees a particle buffer together with its eight modules. Copies of the
 * record hold the same nine pointers and only the buffer carries a count, so a plain copy made
 * without RetainParticleRenderData has no claim on them. Each create or retain is paired with one
 * release.
 */
#include "Runtime/Particles/ParticleRenderData.h"

#include "Runtime/CoreServices/Memory/MemoryMacros.h"
#include "Runtime/Particles/ParticleBuffer.h"
#include "Runtime/Particles/ParticleSystemModules.h"

ParticleRenderData CreateParticleRenderData()
{
    ParticleRenderData data;
    data.initial = KS_NEW(InitialModule, MemoryLabel::Particles)();
    data.size = KS_NEW(SizeModule, MemoryLabel::Particles)();
    data.rotation = KS_NEW(RotationModule, MemoryLabel::Particles)();
    data.color = KS_NEW(ColorModule, MemoryLabel::Particles)();
    data.uv = KS_NEW(UVModule, MemoryLabel::Particles)();
    data.sizeBySpeed = KS_NEW(SizeBySpeedModule, MemoryLabel::Particles)();
    data.rotationBySpeed = KS_NEW(RotationBySpeedModule, MemoryLabel::Particles)();
    data.colorBySpeed = KS_NEW(ColorBySpeedModule, MemoryLabel::Particles)();
    data.buffer = KS_NEW(ParticleBuffer, MemoryLabel::Particles)();
    return data;
}

ParticleRenderData RetainParticleRenderData(const ParticleRenderData& data)
{
    data.buffer->AddRef();
    return data;
}

void ReleaseParticleRenderData(ParticleRenderData& data)
{
    // Release returns true to the holder that drops the last reference; only then does nobody else
    // read the modules.
    if (data.buffer != nullptr && data.buffer->Release())
    {
        KS_DELETE(data.color, MemoryLabel::Particles);
        KS_DELETE(data.colorBySpeed, MemoryLabel::Particles);
        KS_DELETE(data.initial, MemoryLabel::Particles);
        KS_DELETE(data.rotation, MemoryLabel::Particles);
        KS_DELETE(data.rotationBySpeed, MemoryLabel::Particles);
        KS_DELETE(data.size, MemoryLabel::Particles);
        KS_DELETE(data.sizeBySpeed, MemoryLabel::Particles);
        KS_DELETE(data.uv, MemoryLabel::Particles);
        KS_DELETE(data.buffer, MemoryLabel::Particles);
    }
    // With the buffer pointer null, a second release of this same record does nothing.
    data = ParticleRenderData();
}
