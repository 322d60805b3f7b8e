/*
 * Keeps linked GLSL programs on disk as driver binaries, so that a later build of the same sources
 * can skip compiling. The constructor turns the sources into a file path, or leaves the path empty
 * when the device or the missing folder rules the cache out; Load and Store do not test for that,
 * so callers ask IsUsable first. Load makes a program from the file and deletes it again if the
 * driver refuses the binary, while Store replaces the file in a single step.
 */
#include "Runtime/GraphicsDevice/GLES/GlslProgramBinaryCache.h"

#include "Runtime/CoreServices/Logging/LogSink.h"
#include "Runtime/GraphicsDevice/GLES/GLCallLayer.h"
#include "Runtime/GraphicsDevice/GLES/GlslProgramCompiler.h"
#include "Runtime/GraphicsDevice/GraphicsCaps.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <vector>

namespace
{
// Read when a cache object is constructed, so a new folder affects objects made afterwards and not
// those that already hold a path.
std::string s_Folder;

// FNV-1a over the five sources, each closed by a NUL so that moving text between stages changes
// the name.
uint64_t HashSources(const GlslStageSources& sources)
{
    uint64_t hash = 14695981039346656037ull;
    for (const std::string* text :
         {&sources.vertex, &sources.fragment, &sources.geometry, &sources.hull, &sources.domain})
    {
        // The loop runs one step past the end to hash the closing NUL. Vertex "ab" with fragment
        // "c" hashes a b 0 c 0, while "a" with "bc" hashes a 0 b c 0.
        for (size_t i = 0; i <= text->size(); ++i)
        {
            hash ^= static_cast<uint8_t>(i < text->size() ? (*text)[i] : '\0');
            hash *= 1099511628211ull;
        }
    }
    return hash;
}

bool ReadWholeFile(const std::string& path, std::vector<uint8_t>& bytes)
{
    const int file = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (file < 0)
        return false;
    struct stat status;
    bool read = fstat(file, &status) == 0 && status.st_size >= 0;
    if (read)
    {
        bytes.resize(static_cast<size_t>(status.st_size));
        size_t done = 0;
        while (read && done < bytes.size())
        {
            const ssize_t got = ::read(file, bytes.data() + done, bytes.size() - done);
            // A read may return fewer bytes than asked, hence the loop; 0 means the file ended
            // before the size fstat gave, which counts as a failure.
            read = got > 0;
            done += read ? static_cast<size_t>(got) : 0;
        }
    }
    close(file);
    return read;
}

bool WriteAll(int file, const void* data, size_t size)
{
    const uint8_t* bytes = static_cast<const uint8_t*>(data);
    while (size > 0)
    {
        const ssize_t written = write(file, bytes, size);
        if (written <= 0)
            return false;
        bytes += written;
        size -= static_cast<size_t>(written);
    }
    return true;
}

bool IsDriverFormat(GLCallLayer& layer, uint32_t format)
{
    GLint count = 0;
    layer.gl.glGetIntegerv(GL_NUM_PROGRAM_BINARY_FORMATS, &count);
    if (count <= 0)
        return false;
    std::vector<GLint> formats(static_cast<size_t>(count));
    layer.gl.glGetIntegerv(GL_PROGRAM_BINARY_FORMATS, formats.data());
    for (const GLint known : formats)
    {
        if (static_cast<uint32_t>(known) == format)
            return true;
    }
    return false;
}
}

void SetGlslProgramBinaryCacheFolder(const std::string& folder)
{
    s_Folder = folder;
}

GlslProgramBinaryCache::GlslProgramBinaryCache(GLCallLayer& layer, const GlslStageSources& sources)
    : m_Layer(layer),
      m_Sources(sources)
{
    const GraphicsCapsGLES& caps = GetGraphicsCaps().gles;
    if (!caps.hasProgramBinaryCache || s_Folder.empty())
        return;
    if (caps.skipBinaryCacheWithGeometry && !sources.geometry.empty())
        return;
    char name[32];
    snprintf(name, sizeof(name), "/%016" PRIx64 ".glslbin", HashSources(sources));
    m_Path = s_Folder + name;
}

bool GlslProgramBinaryCache::Load(GlslProgramBuild& build, ShaderChannelAssignments& channels)
{
    std::vector<uint8_t> bytes;
    if (!ReadWholeFile(m_Path, bytes) || bytes.size() < sizeof(uint32_t))
        return false;
    uint32_t format = 0;
    memcpy(&format, bytes.data(), sizeof(format));
    // A driver update can drop a format. Testing here avoids the GL error that glProgramBinary
    // raises for an unknown one.
    if (!IsDriverFormat(m_Layer, format))
        return false;

    build.program = m_Layer.CreateProgram(0, 0, 0, 0, 0);
    // The channel map is filled from the vertex source and is not part of the binary, so this pass
    // is needed even though nothing is compiled.
    if (BindVertexAttributeLocations(m_Layer, m_Sources.vertex, channels, build.program))
    {
        m_Layer.gl.glProgramBinary(build.program, format, bytes.data() + sizeof(format),
                                   static_cast<GLsizei>(bytes.size() - sizeof(format)));
        GLint linked = 0;
        m_Layer.gl.glGetProgramiv(build.program, GL_LINK_STATUS, &linked);
        if (linked == GL_TRUE)
            return true;
    }
    m_Layer.DeleteProgram(build.program);
    build.program = 0;
    return false;
}

bool GlslProgramBinaryCache::Store(uint32_t program)
{
    GLint length = 0;
    m_Layer.gl.glGetProgramiv(program, GL_PROGRAM_BINARY_LENGTH, &length);
    if (length <= 0)
        return false;
    std::vector<uint8_t> binary(static_cast<size_t>(length));
    GLsizei written = 0;
    GLenum format = 0;
    m_Layer.gl.glGetProgramBinary(program, length, &written, &format, binary.data());
    if (written <= 0 || written > length)
        return false;

    const std::string temporary = m_Path + ".tmp";
    const int file = open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (file < 0)
        return false;
    const uint32_t storedFormat = format;
    // The data must reach the disk before the rename, or a crash could leave the final name on an
    // incomplete file.
    bool stored = WriteAll(file, &storedFormat, sizeof(storedFormat)) &&
                  WriteAll(file, binary.data(), static_cast<size_t>(written)) && fsync(file) == 0;
    // close comes first in the expression so that the file is closed even after a failed write.
    stored = close(file) == 0 && stored;
    if (stored && rename(temporary.c_str(), m_Path.c_str()) == 0)
        return true;
    unlink(temporary.c_str());
    ErrorStringF("Could not store the program binary in '%s'", m_Path.c_str());
    return false;
}
