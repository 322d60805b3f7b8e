#pragma once

class ParticleBuffer;
class InitialModule;
class SizeModule;
class RotationModule;
class ColorModule;
class UVModule;
class SizeBySpeedModule;
class RotationBySpeedModule;
class ColorBySpeedModule;

// What render jobs read of a system: its main buffer and the eight modules that shape the drawn
// particles. They are owned together through the buffer's reference count, so a system destroyed
// while a job still draws leaves them to the job.
struct ParticleRenderData
{
    ParticleBuffer* buffer = nullptr;
    InitialModule* initial = nullptr;
    SizeModule* size = nullptr;
    RotationModule* rotation = nullptr;
    ColorModule* color = nullptr;
    UVModule* uv = nullptr;
    SizeBySpeedModule* sizeBySpeed = nullptr;
    RotationBySpeedModule* rotationBySpeed = nullptr;
    ColorBySpeedModule* colorBySpeed = nullptr;
};

// Made with a reference count of 1.
ParticleRenderData CreateParticleRenderData();
// A render job takes a reference before it starts.
ParticleRenderData RetainParticleRenderData(const ParticleRenderData& data);
// Drops one reference; the holder that drops the last frees the modules, then the buffer. The
// record is cleared either way.
void ReleaseParticleRenderData(ParticleRenderData& data);
