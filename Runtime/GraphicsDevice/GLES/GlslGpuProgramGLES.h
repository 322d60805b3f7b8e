#pragma once

#include "Runtime/CoreServices/Containers/dynamic_array.h"
#include "Runtime/GraphicsDevice/GLES/GlslProgramCompiler.h"
#include "Runtime/GraphicsDevice/GpuProgram.h"

#include <cstdint>

class GLCallLayer;
class GpuProgramParameters;

// The OpenGL ES form of a shader variant's GPU program: the linked GLSL program, its uniforms,
// blocks, samplers and buffers registered as the variant's parameters under engine property
// names, and a cache of the uniform values last sent so that unchanged values cost no GL call.
class GlslGpuProgramGLES : public GpuProgram
{
public:
    static constexpr int32_t kImplementationKind = 6;

    // Compiles and links the text (an empty text makes a supported program with nothing to run);
    // on failure the program is kept, not supported.
    GlslGpuProgramGLES(const char* source, GpuProgramCreationOutput& output);
    ~GlslGpuProgramGLES() override;

    GpuProgram* GetImplementation() override { return this; }

    // Sends a value stream of the parameters to GL: values (through the cache), then the
    // textures to the device.
    void ApplyGpuProgram(const GpuProgramParameters& parameters, const uint8_t* values);

    uint32_t GetGLProgram() const { return m_Build.program; }
    const GlslProgramBuild& GetBuild() const { return m_Build; }

private:
    void BuildParameters(GpuProgramParameters& parameters, dynamic_array<int32_t>* usedNames);
    void MakeCurrent(GLCallLayer& layer) const;
    void CreateValueCache(const GpuProgramParameters& parameters);
    void SetCachedVector(GLCallLayer& layer, int32_t location, int32_t columns, int32_t dataType, const float* value);

    uint32_t* m_ValueCache = nullptr;
    size_t m_ValueCacheCount = 0;
    GlslProgramBuild m_Build;
};

// Registers the uniforms, blocks, samplers and buffers of a linked program into the parameters.
void DiscoverUniforms(GLCallLayer& layer, uint32_t program, GpuProgramParameters& parameters,
                      dynamic_array<int32_t>* usedNames);

// The engine name a GL uniform is known by (light and light-model built-ins); null for others.
const char* LookupBuiltinUniformName(const char* glName);
void InitBuiltinUniformNames();

// Makes OpenGL ES programs through the current call layer.
GpuProgram* CreateGlslGpuProgramGLES(int32_t programType, const char* source, GpuProgramCreationOutput& output);
