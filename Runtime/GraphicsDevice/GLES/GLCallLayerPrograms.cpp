// The call layer's shaders and programs: compile, attach, link, and the failure reports.

#include "Runtime/CoreServices/Logging/LogSink.h"
#include "Runtime/GraphicsDevice/GLES/GLCallLayer.h"
#include "Runtime/GraphicsDevice/GraphicsCaps.h"

#include <vector>

namespace
{
// Both values mean there is nothing to delete: 0 is never a GL object, and kInvalid is what the
// delete methods store afterwards. A second delete through the same variable is therefore
// harmless.
bool IsDeletableName(uint32_t name)
{
    return name != 0 && name != GLCallLayer::kInvalid;
}

// A text the driver hands back through a length query and a read call; the buffer is sized from
// the driver's own length (plus its terminator), never a fixed guess.
template<class Read>
std::string ReadDriverText(GLint length, Read read)
{
    if (length <= 0)
        return std::string();
    // GL's length queries count the terminator and the written count doesn't: a length of 10 gives
    // an 11-byte buffer and normally 9 characters in the result.
    std::vector<char> buffer(static_cast<size_t>(length) + 1, '\0');
    GLsizei written = 0;
    read(static_cast<GLsizei>(buffer.size()), &written, buffer.data());
    // A count that is negative or doesn't fit is cut to the last index, so the string is never
    // built from bytes past the buffer. With 11 bytes, a reported 11 becomes 10.
    if (written < 0 || static_cast<size_t>(written) >= buffer.size())
        written = static_cast<GLsizei>(buffer.size() - 1);
    return std::string(buffer.data(), static_cast<size_t>(written));
}
}

// Returns the shader name without looking at the result. CheckShader reads the compile status and
// must be called before the shader is relied on.
uint32_t GLCallLayer::CompileShader(int stage, const char* source)
{
    AssertOwningThread();
    const GLuint shader = gl.glCreateShader(GLESConstantTables::ShaderStage(stage));
    // The null length array tells GL that the source is null-terminated.
    gl.glShaderSource(shader, 1, &source, nullptr);
    gl.glCompileShader(shader);
    return shader;
}

// On failure the shader is deleted and the caller's variable becomes kInvalid, so the name must
// not be used after a false result.
bool GLCallLayer::CheckShader(uint32_t& shader)
{
    AssertOwningThread();
    GLint status = 0;
    gl.glGetShaderiv(shader, GL_COMPILE_STATUS, &status);
    if (status == GL_TRUE)
        return true;

    GLint logLength = 0;
    gl.glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &logLength);
    if (logLength == 0)
    {
        ErrorStringF("GLSL compilation failed, no infolog provided");
    }
    else
    {
        GLint sourceLength = 0;
        gl.glGetShaderiv(shader, GL_SHADER_SOURCE_LENGTH, &sourceLength);
        if (sourceLength >= 1)
        {
            const std::string source = ReadDriverText(sourceLength, [&](GLsizei size, GLsizei* written, char* text) {
                gl.glGetShaderSource(shader, size, written, text);
            });
            GLint type = 0;
            gl.glGetShaderiv(shader, GL_SHADER_TYPE, &type);
            const uint32_t stage = GetShaderStageFromGLType(static_cast<uint32_t>(type));
            PrintConsole("-------- Shader compilation failed\n");
            PrintLongText(source.c_str());
            PrintConsole("-------- failed compiling:\n");
            // A type that maps to no stage prints an empty name, because GetShaderStageName is
            // given real stages only.
            PrintLongText(stage == kGLNoValue ? "" : GetShaderStageName(static_cast<int>(stage)));
            // The driver's own reason follows, so that the failing line can be found.
            const std::string log = ReadDriverText(logLength, [&](GLsizei size, GLsizei* written, char* text) {
                gl.glGetShaderInfoLog(shader, size, written, text);
            });
            PrintLongText(log.c_str());
        }
    }
    // Deletion comes last because the source, type and log are all read from the shader object.
    DeleteShader(shader);
    return false;
}

void GLCallLayer::DeleteShader(uint32_t& shader)
{
    AssertOwningThread();
    if (!IsDeletableName(shader))
        return;
    gl.glDeleteShader(shader);
    shader = kInvalid;
}

// Attaches the stages but doesn't link. LinkProgram and then CheckProgram have to follow before
// the program can be used.
uint32_t GLCallLayer::CreateProgram(uint32_t vertex, uint32_t hull, uint32_t domain, uint32_t geometry,
                                    uint32_t fragment)
{
    AssertOwningThread();
    const GLuint program = gl.glCreateProgram();
    // The hint takes effect at the next link, so it has to be set before LinkProgram runs.
    if (GetGraphicsCaps().gles.hasProgramBinaryRetrievableHint)
        gl.glProgramParameteri(program, GL_PROGRAM_BINARY_RETRIEVABLE_HINT, GL_TRUE);
    for (const uint32_t shader : {vertex, hull, domain, geometry, fragment})
    {
        // 0 stands for an absent stage and is the one value skipped here; an unused stage has to
        // be passed as 0.
        if (shader != 0)
            gl.glAttachShader(program, shader);
    }
    return program;
}

// Links at once, unlike CreateProgram, so the caller goes straight on to CheckProgram.
uint32_t GLCallLayer::CreateComputeProgram(uint32_t compute)
{
    AssertOwningThread();
    const GLuint program = gl.glCreateProgram();
    gl.glAttachShader(program, compute);
    gl.glLinkProgram(program);
    return program;
}

void GLCallLayer::LinkProgram(uint32_t program)
{
    AssertOwningThread();
    gl.glLinkProgram(program);
}

// Works like CheckShader: on failure it logs the driver's text, deletes the program and leaves
// kInvalid in the caller's variable.
bool GLCallLayer::CheckProgram(uint32_t& program)
{
    AssertOwningThread();
    GLint status = 0;
    gl.glGetProgramiv(program, GL_LINK_STATUS, &status);
    if (status == GL_TRUE)
        return true;

    GLint logLength = 0;
    gl.glGetProgramiv(program, GL_INFO_LOG_LENGTH, &logLength);
    if (logLength != 0)
    {
        const std::string log = ReadDriverText(logLength, [&](GLsizei size, GLsizei* written, char* text) {
            gl.glGetProgramInfoLog(program, size, written, text);
        });
        ErrorStringF("-------- GLSL link error: %s\n\n", log.c_str());
    }
    else
    {
        ErrorStringF("-------- GLSL link failed, no info log provided.");
    }
    DeleteProgram(program);
    return false;
}

void GLCallLayer::DeleteProgram(uint32_t& program)
{
    AssertOwningThread();
    if (!IsDeletableName(program))
        return;
    // GL keeps a program alive while it is current and only flags it for deletion. Unbinding it
    // first frees it now, and clearing the cached name stops a later program that gets the same
    // number from being taken for the bound one.
    if (m_CurrentProgram == program)
    {
        m_CurrentProgram = 0;
        gl.glUseProgram(0);
    }
    gl.glDeleteProgram(program);
    program = kInvalid;
}
