#include "Runtime/GraphicsDevice/FastPropertyName.h"
#include "Runtime/GraphicsDevice/GLES/DrawBufferGLES.h"
#include "Runtime/GraphicsDevice/GLES/GfxDeviceGLES.h"
#include "Runtime/GraphicsDevice/GLES/GlslGpuProgramGLES.h"
#include "Runtime/GraphicsDevice/GraphicsCaps.h"

namespace
{
// Object kinds of the label call.
constexpr int kLabelBuffer = 0;
constexpr int kLabelProgram = 2;
}

void GfxDeviceGLES::SetConstantBufferInfo(int32_t id, int32_t size)
{
    // Blocks are keyed by a 16-bit size; a size outside it names no block the driver can have.
    if (size < 0 || size > 0xFFFF)
        return;
    m_ConstantBuffers.Add(FastPropertyName(id), size);
}

void GfxDeviceGLES::SetBufferName(GfxBuffer* buffer, const char* name)
{
    if (buffer == nullptr || name == nullptr || !GetGraphicsCaps().gles.hasDebugLabel)
        return;
    // A buffer gets its GL object with its first upload or write; before that there is nothing to name.
    const auto* drawBuffer = static_cast<DrawBufferGLES*>(buffer);
    if (drawBuffer->GetDataBuffer() == nullptr)
        return;
    m_Layer.SetObjectLabel(kLabelBuffer, drawBuffer->GetGLBuffer(), 0, name);
}

void GfxDeviceGLES::SetGpuProgramName(GpuProgram* program, const char* name)
{
    if (program == nullptr || name == nullptr || !GetGraphicsCaps().gles.hasDebugLabel || !program->IsSupported() ||
        program->GetImplementationKind() != GlslGpuProgramGLES::kImplementationKind)
        return;
    const uint32_t glName = static_cast<GlslGpuProgramGLES*>(program)->GetBuild().program;
    if (glName != 0)
        m_Layer.SetObjectLabel(kLabelProgram, glName, 0, name);
}
