#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

class GpuProgramParameters;
struct ShaderChannelAssignments;

// A compiled GPU program of one shader variant, as a back end made it. A program that failed to
// compile is kept but marked not supported; the caller does not use it.
class GpuProgram
{
public:
    GpuProgram() = default;
    virtual ~GpuProgram() = default;
    GpuProgram(const GpuProgram&) = delete;
    GpuProgram& operator=(const GpuProgram&) = delete;

    // The back end's own program object.
    virtual GpuProgram* GetImplementation() = 0;
    virtual bool IsSupported() const { return m_NotSupported == 0; }

    int32_t GetImplementationKind() const { return m_ImplementationKind; }
    // Back ends mark programs that failed; the shader builder marks those needing more texture
    // units than the device has.
    void SetNotSupported(bool notSupported) { m_NotSupported = notSupported ? 1 : 0; }

protected:
    void SetImplementationKind(int32_t kind) { m_ImplementationKind = kind; }

private:
    int32_t m_ImplementationKind = -1;
    uint8_t m_NotSupported = 0;
};

// What a back end hands back while it creates a program: its parameter lists and vertex channel
// assignments (both made on demand, owned by the caller), and the shader's name for messages.
struct GpuProgramCreationOutput
{
    GpuProgramParameters* parameters;
    ShaderChannelAssignments* channelAssignments;
    int32_t extra;
    const char* shaderName;
};

void InitProgramCreationOutput(GpuProgramCreationOutput& output);
// Destroys and frees the parameters and the assignments, and clears the record.
void DestroyProgramCreationOutput(GpuProgramCreationOutput& output);
GpuProgramParameters& GetOrCreateProgramParameters(GpuProgramCreationOutput& output);
// New assignments have every target unmapped.
ShaderChannelAssignments& GetOrCreateChannelAssignments(GpuProgramCreationOutput& output);

// Whether the current device can run programs of the type.
enum class ProgramTypeSupport : int32_t
{
    kUsable = 0,
    kSkip = 1,
    // Shader data from an old engine version (reported by the loader, never by the function).
    kOutdated = 2,
};
ProgramTypeSupport GetProgramTypeSupport(int32_t programType);

// Makes an OpenGL ES program of the type from its source, compiled and linked; installed by the
// OpenGL ES back end.
typedef GpuProgram* (*GpuProgramFactoryGLES)(int32_t programType, const char* source, GpuProgramCreationOutput& output);
void SetGpuProgramFactoryGLES(GpuProgramFactoryGLES factory);
// Null: the Metal back end is not built on this host.
GpuProgram* CreateGpuProgramMetal(int32_t programType, const char* source);
// The program of the type for a device of the renderer: null silently for types the renderer
// cannot run, null with a warning for types no engine version knows.
GpuProgram* CreateGpuProgramForRenderer(int32_t renderer, int32_t programType, const char* source,
                                        GpuProgramCreationOutput& output);

// The bodies of every "#ifdef <keyword>" block of a program text (nested "#if" blocks kept whole,
// else and elif lines not interpreted), concatenated; the text outside those blocks goes to the
// remainder when one is asked for (the whole text when there is no block).
std::string ExtractIfdefBlock(const char* keyword, const std::string& source, std::string* remainder);

// True when the name (of the given length) ends with "[0]" and has at least 4 characters, or the
// array size is above 1; endsWithIndex receives the first test alone.
bool IsArrayParamName(const char* name, size_t length, int32_t arraySize, bool* endsWithIndex);
