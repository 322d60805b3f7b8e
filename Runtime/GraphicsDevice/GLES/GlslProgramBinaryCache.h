#pragma once

#include <cstdint>
#include <string>

class GLCallLayer;
struct GlslProgramBuild;
struct GlslStageSources;
struct ShaderChannelAssignments;

// Linked program binaries kept in files, one per set of stage sources: a 32-bit binary format in
// native byte order, then the driver's binary. Used only when the device says the cache is on and
// a folder has been given. A file that is short or that the driver refuses is ignored.
class GlslProgramBinaryCache
{
public:
    GlslProgramBinaryCache(GLCallLayer& layer, const GlslStageSources& sources);

    bool IsUsable() const { return !m_Path.empty(); }
    // Makes a program from the stored binary, with the attributes bound; false (nothing left
    // behind) when there is no usable binary.
    bool Load(GlslProgramBuild& build, ShaderChannelAssignments& channels);
    // Writes the linked program's binary through a temporary file, so that a reader never sees a
    // partial one.
    bool Store(uint32_t program);

private:
    GLCallLayer& m_Layer;
    const GlslStageSources& m_Sources;
    std::string m_Path;
};

// The folder of the cache files; empty (the default) keeps the cache off.
void SetGlslProgramBinaryCacheFolder(const std::string& folder);
