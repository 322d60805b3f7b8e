#pragma once

#include <cstdint>
#include <string>

class GLCallLayer;
struct ShaderChannelAssignments;

// A GLSL program being built from one text that holds every stage.
struct GlslProgramBuild
{
    // Index 0 stays 0; 1 vertex, 2 fragment, 3 geometry, 4 hull, 5 domain.
    enum ShaderSlot
    {
        kSlotVertex = 1,
        kSlotFragment = 2,
        kSlotGeometry = 3,
        kSlotHull = 4,
        kSlotDomain = 5,
        kSlotCount = 6,
    };
    uint32_t shaders[kSlotCount] = {};
    uint32_t program = 0;
    bool hasGeometry = false;
    bool hasHull = false;
    bool hasDomain = false;
    // Engine topology of the geometry stage's input.
    int32_t geometryInputTopology = 0;
    int32_t patchVertices = 0;
};

// The per-stage sources cut out of a program text; a stage that is absent is empty.
struct GlslStageSources
{
    std::string vertex;
    std::string fragment;
    std::string geometry;
    std::string hull;
    std::string domain;
};

// Cuts the VERTEX, FRAGMENT, GEOMETRY, DOMAIN and HULL blocks out of the text; each stage gets the
// shared text in front of its block. Every source is trimmed of blanks at both ends.
GlslStageSources SplitGlslStages(const std::string& text);

// Splits, patches, compiles, binds the vertex attributes and links; on failure the program is 0 or
// -1 and the reasons are logged.
bool CompileGlslProgram(GLCallLayer& layer, GlslProgramBuild& build, const std::string& text,
                        ShaderChannelAssignments& channels);

// Binds every vertex attribute the source names to its fixed location and records which vertex
// component feeds it; false when a location is beyond the device's attribute count.
bool BindVertexAttributeLocations(GLCallLayer& layer, const std::string& vertexSource,
                                  ShaderChannelAssignments& channels, uint32_t program);

// The fragment source for the device: a default float precision on ES levels and the GPU define;
// with the retry on PowerVR, the buggy cube-map LOD calls renamed in place.
std::string PatchFragmentSource(const std::string& text, bool retry);
// Adds the Adreno define after the leading directives; false when nothing changed.
bool InsertGpuDefines(std::string& text);
