/*
 * Builds a GLSL program and feeds it parameter values at draw time. The constructor compiles the
 * source, discovers the uniforms, sizes a cache of the last vector sent to each location, and
 * clears the unsupported mark only when all of that has worked. ApplyGpuProgram then walks a
 * packed stream of global values, uniform block values and texture bindings, in that order. Both
 * need a current GL call layer, and the stream must have been written for the same parameter lists
 * it is read with.
 */
#include "Runtime/GraphicsDevice/GLES/GlslGpuProgramGLES.h"

#include "Runtime/CoreServices/Logging/Assert.h"
#include "Runtime/CoreServices/Logging/LogSink.h"
#include "Runtime/CoreServices/Memory/MemoryMacros.h"
#include "Runtime/GraphicsDevice/GLES/GLCallLayer.h"
#include "Runtime/GraphicsDevice/GfxDevice.h"
#include "Runtime/GraphicsDevice/GpuProgramParameters.h"
#include "Runtime/GraphicsDevice/GraphicsCaps.h"

#include <algorithm>
#include <cstring>

namespace
{
constexpr int32_t kValueFloat = 0;
constexpr size_t kCacheWordsPerLocation = 4;

const char* ShaderNameOf(const GpuProgramCreationOutput& output)
{
    return output.shaderName != nullptr ? output.shaderName : "<unknown>";
}

// Bytes a value takes in a parameter stream.
size_t StreamValueBytes(const GpuProgramParameters::ValueParameter& parameter)
{
    // Matrices and arrays take 64 bytes and everything else 16, even a single float. Applying and
    // skipping both step by this amount, so a change here must match whatever writes the stream.
    return parameter.isMatrix != 0 || parameter.arraySize > 1 ? 16 * sizeof(float) : 4 * sizeof(float);
}

int32_t ReadInt(const uint8_t*& position)
{
    int32_t value = 0;
    // Copied byte by byte because the stream gives no promise of int alignment.
    memcpy(&value, position, sizeof(value));
    position += sizeof(value);
    return value;
}

// Steps over one list without sending it. The indices still have to be read, because each value's
// length depends on the parameter it refers to.
const uint8_t* SkipValueList(const GpuProgramParameters::ValueParameterArray& list, const uint8_t* position)
{
    for (int32_t index = ReadInt(position); index != -1; index = ReadInt(position))
    {
        KS_ASSERT(index >= 0 && static_cast<size_t>(index) < list.size());
        position += StreamValueBytes(list[static_cast<size_t>(index)]);
    }
    return position;
}

// Sends one value list of a stream (up to its -1); the stream holds indices into the list.
template<class SetVector>
const uint8_t* ApplyValueList(GLCallLayer& layer, const GpuProgramParameters::ValueParameterArray& list,
                              const uint8_t* position, SetVector setVector)
{
    for (int32_t index = ReadInt(position); index != -1; index = ReadInt(position))
    {
        // The index comes from the stream, so one outside the list points to a stream built for
        // other parameters.
        KS_ASSERT(index >= 0 && static_cast<size_t>(index) < list.size());
        const GpuProgramParameters::ValueParameter& parameter = list[static_cast<size_t>(index)];
        float value[16];
        memcpy(value, position, StreamValueBytes(parameter));
        position += StreamValueBytes(parameter);
        if (parameter.isMatrix != 0)
        {
            if (parameter.columns == 3)
            {
                // The stream holds 4x4 matrices, while glUniformMatrix3fv wants nine packed
                // floats. Elements 3, 7 and 11, the fourth of each group, are left out, as is the
                // last group, 12 to 15.
                const float reduced[9] = {value[0], value[1], value[2], value[4], value[5],
                                          value[6], value[8], value[9], value[10]};
                layer.gl.glUniformMatrix3fv(parameter.index, 1, GL_FALSE, reduced);
            }
            else
            {
                layer.gl.glUniformMatrix4fv(parameter.index, 1, GL_FALSE, value);
            }
        }
        else if (parameter.columns >= 1 && parameter.columns <= 4)
        {
            setVector(parameter.index, parameter.columns, parameter.dataType, value);
        }
    }
    return position;
}
}

GlslGpuProgramGLES::GlslGpuProgramGLES(const char* source, GpuProgramCreationOutput& output)
{
    SetImplementationKind(kImplementationKind);
    // An empty source leaves an object without a compiled program and without the unsupported
    // mark; ApplyGpuProgram returns at once when there is no program.
    if (source == nullptr || source[0] == '\0')
        return;

    // Set before compiling so that each early return below leaves the program marked unsupported.
    SetNotSupported(true);
    GLCallLayer& layer = *GetCurrentGLCallLayer();
    if (!CompileGlslProgram(layer, m_Build, source, GetOrCreateChannelAssignments(output)))
    {
        PrintConsole("Note: Creation of internal variant of shader '%s' failed.\n", ShaderNameOf(output));
        return;
    }
    GpuProgramParameters& parameters = GetOrCreateProgramParameters(output);
    BuildParameters(parameters, nullptr);
    // Needs the parameters BuildParameters has just filled in, as the highest location decides the
    // cache size.
    CreateValueCache(parameters);
    if (static_cast<int32_t>(parameters.GetTextureParams().size()) > GetGraphicsCaps().maxCombinedTextureUnits)
    {
        PrintConsole("Warning: Shader '%s' exceeds the number of texture image units, marking as unsupported.\n",
                     ShaderNameOf(output));
        return;
    }
    SetNotSupported(false);
}

GlslGpuProgramGLES::~GlslGpuProgramGLES()
{
    // GL objects can be deleted only through a call layer. The value cache is plain memory and is
    // freed either way.
    if (GLCallLayer* layer = GetCurrentGLCallLayer())
    {
        for (uint32_t& shader : m_Build.shaders)
            layer->DeleteShader(shader);
        layer->DeleteProgram(m_Build.program);
    }
    KS_FREE(m_ValueCache, MemoryLabel::Shader);
    m_ValueCache = nullptr;
    m_ValueCacheCount = 0;
}

void GlslGpuProgramGLES::MakeCurrent(GLCallLayer& layer) const
{
    // Either tessellation stage is enough to draw in patches, and the patch size is set again with
    // each use of the program.
    const bool tessellation = m_Build.hasHull || m_Build.hasDomain;
    layer.UseProgram(m_Build.program, tessellation);
    if (tessellation)
        layer.SetPatchVertices(m_Build.patchVertices);
}

void GlslGpuProgramGLES::BuildParameters(GpuProgramParameters& parameters, dynamic_array<int32_t>* usedNames)
{
    GLCallLayer& layer = *GetCurrentGLCallLayer();
    // The program is made current before its uniforms are discovered.
    MakeCurrent(layer);
    DiscoverUniforms(layer, m_Build.program, parameters, usedNames);
    // The device this program runs on: behind a device client, the real one on the render thread.
    if (GfxDevice* device = GetRealGfxDevice())
    {
        for (size_t i = 0; i < parameters.GetConstantBufferCount(); ++i)
        {
            // Tells the device the size of each uniform block by name id, so it is known before
            // values for the block arrive.
            const GpuProgramParameters::ConstantBuffer& buffer = parameters.GetConstantBuffer(i);
            device->SetConstantBufferInfo(buffer.nameId, static_cast<int32_t>(buffer.size));
        }
    }
    // Comes last, once discovery has added its parameters.
    parameters.MakeReady();
}

void GlslGpuProgramGLES::CreateValueCache(const GpuProgramParameters& parameters)
{
    // One entry per location up to the highest non-matrix global value.
    int32_t highest = -1;
    for (const GpuProgramParameters::ValueParameter& parameter : parameters.GetValueParams())
    {
        if (parameter.isMatrix == 0)
            highest = std::max(highest, parameter.index);
    }
    // With a highest location of 5 there are 6 entries of 4 words, 96 bytes. With no such value,
    // highest stays -1, the count is 0 and no cache is allocated.
    m_ValueCacheCount = static_cast<size_t>(highest + 1);
    if (m_ValueCacheCount == 0)
        return;
    const size_t bytes = m_ValueCacheCount * kCacheWordsPerLocation * sizeof(uint32_t);
    m_ValueCache = static_cast<uint32_t*>(KS_MALLOC(bytes, MemoryLabel::Shader));
    // All bits set: the first value sent always differs.
    memset(m_ValueCache, 0xFF, bytes);
}

// Sends a vector unless the same bits were sent to that location last time. GL keeps uniform
// values with the program, so the cache stays right while other programs are in use, as long as
// vectors reach this program through here.
void GlslGpuProgramGLES::SetCachedVector(GLCallLayer& layer, int32_t location, int32_t columns, int32_t dataType,
                                         const float* value)
{
    const size_t bytes = static_cast<size_t>(columns) * sizeof(float);
    // Locations outside the cache are sent each time instead of being looked up.
    if (location >= 0 && static_cast<size_t>(location) < m_ValueCacheCount)
    {
        uint32_t* cached = m_ValueCache + static_cast<size_t>(location) * kCacheWordsPerLocation;
        // Compares bits, not numbers, and just the columns in use: 0.0 and -0.0 count as different
        // and are sent again.
        if (memcmp(cached, value, bytes) == 0)
            return;
        memcpy(cached, value, bytes);
    }
    if (dataType == kValueFloat)
    {
        switch (columns)
        {
        case 1: layer.gl.glUniform1fv(location, 1, value); break;
        case 2: layer.gl.glUniform2fv(location, 1, value); break;
        case 3: layer.gl.glUniform3fv(location, 1, value); break;
        default: layer.gl.glUniform4fv(location, 1, value); break;
        }
        return;
    }
    // Integer, bool and unsigned values arrive as floats and are truncated toward zero.
    GLint integers[4] = {};
    // Converting a float outside the int range is undefined, so values are clamped first. The
    // upper bound is the largest float below 2^31. Within the range, 2.9 becomes 2 and -2.9
    // becomes -2.
    for (int32_t i = 0; i < columns; ++i)
        integers[i] = static_cast<GLint>(std::clamp(value[i], -2147483648.0f, 2147483520.0f));
    switch (columns)
    {
    case 1: layer.gl.glUniform1iv(location, 1, integers); break;
    case 2: layer.gl.glUniform2iv(location, 1, integers); break;
    case 3: layer.gl.glUniform3iv(location, 1, integers); break;
    default: layer.gl.glUniform4iv(location, 1, integers); break;
    }
}

void GlslGpuProgramGLES::ApplyGpuProgram(const GpuProgramParameters& parameters, const uint8_t* values)
{
    if (m_Build.program == 0)
        return;
    GLCallLayer& layer = *GetCurrentGLCallLayer();
    // glUniform calls write to the program in use, so it has to be current before any value is
    // sent.
    MakeCurrent(layer);
    const auto setVector = [this, &layer](int32_t location, int32_t columns, int32_t dataType, const float* value) {
        SetCachedVector(layer, location, columns, dataType, value);
    };
    // Returns the position after the list's -1, where the first uniform block's list begins. The
    // blocks must be skipped in order to reach the texture bindings behind them.
    const uint8_t* position = ApplyValueList(layer, parameters.GetValueParams(), values, setVector);
    // Values of uniform blocks reach GL through the device's block buffers, not through uniforms.
    for (size_t i = 0; i < parameters.GetConstantBufferCount(); ++i)
        position = SkipValueList(parameters.GetConstantBuffer(i).values, position);
    // Bound on this device itself: a device client in front of it would queue them behind later commands.
    if (GfxDevice* device = GetRealGfxDevice())
        GpuProgramParameters::ApplyTextureBindings(position, *device, kShaderStageVertex);
}

GpuProgram* CreateGlslGpuProgramGLES(int32_t, const char* source, GpuProgramCreationOutput& output)
{
    // The caller receives an object even when compilation failed; the unsupported mark tells the
    // two apart.
    return KS_NEW(GlslGpuProgramGLES, MemoryLabel::Shader)(source, output);
}
