/*
 * Turns one text that holds every stage into a linked GL program. CompileGlslProgram splits the
 * text, then either takes the program from the binary cache or compiles the stages with
 * device-specific patches, binds the vertex attributes and links. Both paths end in
 * RecordStageOutputs, which reads back what the engine must know of the geometry and tessellation
 * stages. Attribute binding searches the vertex source for known names and fills the channel map
 * as it goes, so the cached path runs it too.
 */
#include "Runtime/GraphicsDevice/GLES/GlslProgramCompiler.h"

#include "Runtime/CoreServices/Logging/LogSink.h"
#include "Runtime/GraphicsDevice/GLES/GLCallLayer.h"
#include "Runtime/GraphicsDevice/GLES/GlslProgramBinaryCache.h"
#include "Runtime/GraphicsDevice/GpuProgram.h"
#include "Runtime/GraphicsDevice/GraphicsCaps.h"
#include "Runtime/GraphicsDevice/ShaderChannelAssignments.h"

#include <cstring>

namespace
{
// Stage indices of the call layer.
constexpr int kStageVertex = 0;
constexpr int kStageHull = 1;
constexpr int kStageDomain = 2;
constexpr int kStageGeometry = 3;
// These indices are not the ShaderSlot values: the fragment stage is 4 here but sits in slot 2, so
// the two must not be swapped.
constexpr int kStageFragment = 4;

// Engine topologies a geometry stage may take as input.
constexpr int32_t kTopologyTriangles = 0;
constexpr int32_t kTopologyTriangleStrip = 1;
constexpr int32_t kTopologyLines = 3;
constexpr int32_t kTopologyLineStrip = 4;
constexpr int32_t kTopologyPoints = 5;

// The vertex inputs a program may name, with the location each is bound to (-1: none), the vertex
// component that feeds it and the channel name the shader library knows it by.
struct VertexAttribute
{
    // A source may use either spelling; both are searched for and lead to the same location.
    const char* oldName;
    const char* newName;
    int location;
    int component;
    const char* semantic;
};
// Component 3 belongs to a row without a location, so from there on a location is one less than
// its component: in_TEXCOORD0 is fed by component 4 at location 3. The tangent binding relies on
// this offset.
constexpr VertexAttribute kVertexAttributes[] = {
    {"_glesVertex", "in_POSITION0", 0, 0, "Vertex"},
    {"_glesColor", "in_COLOR0", 1, 1, "Color"},
    {"_glesNormal", "in_NORMAL0", 2, 2, "Normal"},
    {"_gles_unused__", "_gles_unused__", -1, 3, ""},
    {"_glesMultiTexCoord0", "in_TEXCOORD0", 3, 4, "TexCoord"},
    {"_glesMultiTexCoord1", "in_TEXCOORD1", 4, 5, "TexCoord1"},
    {"_glesMultiTexCoord2", "in_TEXCOORD2", 5, 6, "TexCoord2"},
    {"_glesMultiTexCoord3", "in_TEXCOORD3", 6, 7, "TexCoord3"},
    {"_glesMultiTexCoord4", "in_TEXCOORD4", 7, 8, "TexCoord4"},
    {"_glesMultiTexCoord5", "in_TEXCOORD5", 8, 9, "TexCoord5"},
    {"_glesMultiTexCoord6", "in_TEXCOORD6", 9, 10, "TexCoord6"},
    {"_glesMultiTexCoord7", "in_TEXCOORD7", 10, 11, "TexCoord7"},
};

// The tangent takes the first free component from here on, up to the last one checked.
constexpr int kFirstTangentComponent = 6;
constexpr int kLastTangentComponent = 26;

bool Contains(const std::string& text, const char* what)
{
    return text.find(what) != std::string::npos;
}

int CountOccurrences(const std::string& text, const char* what)
{
    // Matches do not overlap, since the search resumes behind the last one. The searched text must
    // not be empty, or the search would stay at the same place forever.
    int count = 0;
    const size_t length = strlen(what);
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + length))
        ++count;
    return count;
}

std::string Trim(const std::string& text)
{
    const char* const blanks = " \n\t";
    const size_t first = text.find_first_not_of(blanks);
    if (first == std::string::npos)
        return std::string();
    const size_t last = text.find_last_not_of(blanks);
    return text.substr(first, last - first + 1);
}

// Length of the leading directive block: leading white space and whole lines that begin with '#'.
size_t DirectiveBlockLength(const std::string& text)
{
    size_t at = 0;
    for (;;)
    {
        // Skipping white space before each test keeps indented directives and blank lines inside
        // the block. "#version 300 es\n\nin vec4 p;" gives 17: 16 characters for the first line
        // and 1 for the blank one. A comment line ends the block.
        while (at < text.size() && (text[at] == ' ' || text[at] == '\t' || text[at] == '\n' || text[at] == '\r'))
            ++at;
        if (at >= text.size() || text[at] != '#')
            return at;
        const size_t lineEnd = text.find('\n', at);
        if (lineEnd == std::string::npos)
            return text.size();
        at = lineEnd + 1;
    }
}

// Cuts the block out of the remainder; the text outside it stays as the new remainder.
std::string CutBlock(const char* name, std::string& remainder)
{
    // The rest goes to a separate string so that the remainder is not overwritten while the block
    // is still being read from it.
    std::string rest;
    std::string block = ExtractIfdefBlock(name, remainder, &rest);
    remainder = std::move(rest);
    return block;
}

// Renames the cube-map LOD calls that PowerVR drivers break on, keeping every other character
// where it was: textureCubeLodEXT loses its suffix to spaces, textureCubeGradEXT takes ARB.
void RenameCubeLodCalls(std::string& text)
{
    static const char kCall[] = "textureCube";
    const size_t callLength = sizeof(kCall) - 1;
    for (size_t at = text.find(kCall); at != std::string::npos; at = text.find(kCall, at + callLength))
    {
        // Both replacements swap three characters for three, so offsets and line numbers stay
        // valid and the search can go on in the same string. "textureCubeLodEXT(" becomes
        // "textureCubeLod   (", and "textureCubeGradEXT(" becomes "textureCubeGradARB(".
        const size_t suffix = at + callLength;
        if (text.compare(suffix, 6, "LodEXT") == 0)
            text.replace(suffix + 3, 3, "   ");
        else if (text.compare(suffix, 7, "GradEXT") == 0)
            text.replace(suffix + 4, 3, "ARB");
    }
}

// The engine topology of a geometry stage's GL input type; -1 for one the engine cannot feed.
int32_t TopologyFromGeometryInput(GLint input)
{
    switch (input)
    {
    case GL_POINTS: return kTopologyPoints;
    case GL_LINES: return kTopologyLines;
    case GL_LINE_STRIP: return kTopologyLineStrip;
    case GL_TRIANGLES: return kTopologyTriangles;
    case GL_TRIANGLE_STRIP: return kTopologyTriangleStrip;
    // GL's adjacency input types end up here as well.
    default: return -1;
    }
}

bool BindAttribute(GLCallLayer& layer, const char* name, int location, uint32_t program)
{
    // Locations count from 0, so the limit itself is already out of range. With a limit of 8,
    // in_TEXCOORD4 at location 7 passes and in_TEXCOORD5 at location 8 is refused, which also ends
    // the caller's pass over the table.
    if (location >= GetGraphicsCaps().gles.maxVertexAttribs)
    {
        ErrorStringF("Shader uses too many vertex attributes for this platform");
        return false;
    }
    layer.gl.glBindAttribLocation(program, static_cast<GLuint>(location), name);
    return true;
}

// Compiles the stages the sources hold and checks them; false when any of them failed.
bool CompileStages(GLCallLayer& layer, GlslProgramBuild& build, const GlslStageSources& sources)
{
    const GraphicsCapsGLES& caps = GetGraphicsCaps().gles;
    uint32_t* const shaders = build.shaders;
    if (!sources.vertex.empty())
    {
        if (caps.hasVertexTextures == 0 && (Contains(sources.vertex, "texture2D") || Contains(sources.vertex, "tex2D")))
        {
            ErrorStringF("GLES20: vprog textures are used, but not supported.\n");
        }
        else
        {
            // The define goes into a copy, because the sources are const and the attribute search
            // later reads the original text.
            std::string vertex = sources.vertex;
            InsertGpuDefines(vertex);
            shaders[GlslProgramBuild::kSlotVertex] = layer.CompileShader(kStageVertex, vertex.c_str());
        }
    }
    if (!sources.fragment.empty())
        shaders[GlslProgramBuild::kSlotFragment] =
            layer.CompileShader(kStageFragment, PatchFragmentSource(sources.fragment, false).c_str());
    if (!sources.geometry.empty() && caps.hasGeometryShaders)
        shaders[GlslProgramBuild::kSlotGeometry] = layer.CompileShader(kStageGeometry, sources.geometry.c_str());
    if (caps.hasTessellationShaders)
    {
        if (!sources.hull.empty())
            shaders[GlslProgramBuild::kSlotHull] = layer.CompileShader(kStageHull, sources.hull.c_str());
        if (!sources.domain.empty())
            shaders[GlslProgramBuild::kSlotDomain] = layer.CompileShader(kStageDomain, sources.domain.c_str());
    }

    bool compiled = true;
    for (int slot = GlslProgramBuild::kSlotVertex; slot < GlslProgramBuild::kSlotCount; ++slot)
    {
        // A slot still at 0 has no shader to check. The loop goes on after a failure so that the
        // remaining stages are checked too.
        if (shaders[slot] == 0 || layer.CheckShader(shaders[slot]))
            continue;
        // The fragment text is first compiled with its LOD calls as written. When that fails on an
        // affected PowerVR device, it gets one more attempt with the calls renamed; a second
        // failure counts like that of another stage.
        if (slot == GlslProgramBuild::kSlotFragment && caps.hasPowerVRLodWorkaround)
        {
            shaders[slot] = layer.CompileShader(kStageFragment, PatchFragmentSource(sources.fragment, true).c_str());
            if (layer.CheckShader(shaders[slot]))
                continue;
        }
        compiled = false;
    }
    return compiled;
}

// Records which stages exist and what the tessellation and geometry stages take; false (with the
// program deleted) for a geometry input the engine cannot feed.
bool RecordStageOutputs(GLCallLayer& layer, GlslProgramBuild& build, const GlslStageSources& sources)
{
    // The flags come from the sources and not from the shader slots, which stay 0 when the program
    // was loaded from the cache. The two queries below need a program that has linked
    // successfully.
    build.hasGeometry = !sources.geometry.empty();
    build.hasHull = !sources.hull.empty();
    build.hasDomain = !sources.domain.empty();
    if (build.hasHull)
    {
        GLint vertices = 0;
        layer.gl.glGetProgramiv(build.program, GL_TESS_CONTROL_OUTPUT_VERTICES, &vertices);
        build.patchVertices = vertices;
    }
    if (build.hasGeometry)
    {
        GLint input = 0;
        layer.gl.glGetProgramiv(build.program, GL_GEOMETRY_INPUT_TYPE, &input);
        build.geometryInputTopology = TopologyFromGeometryInput(input);
        if (build.geometryInputTopology < 0)
        {
            ErrorStringF("GLSL shader program has a geometry shader with unsupported primitive input type");
            layer.DeleteProgram(build.program);
            return false;
        }
    }
    return true;
}
}

GlslStageSources SplitGlslStages(const std::string& text)
{
    // All five blocks are cut before a stage is put together, so that the shared text no longer
    // holds code of another stage.
    std::string common = text;
    const std::string vertex = CutBlock("VERTEX", common);
    const std::string fragment = CutBlock("FRAGMENT", common);
    const std::string geometry = CutBlock("GEOMETRY", common);
    const std::string domain = CutBlock("DOMAIN", common);
    const std::string hull = CutBlock("HULL", common);
    // A stage beyond vertex and fragment exists only when its block holds more than a line break.
    const auto optional = [&common](const std::string& block) {
        // The size test looks at the block alone; the shared text would otherwise give an absent
        // stage a source of its own.
        return block.size() > 2 ? Trim(common + block) : std::string();
    };
    GlslStageSources sources;
    sources.vertex = Trim(common + vertex);
    sources.fragment = Trim(common + fragment);
    sources.geometry = optional(geometry);
    sources.domain = optional(domain);
    sources.hull = optional(hull);
    return sources;
}

bool InsertGpuDefines(std::string& text)
{
    if (!GetGraphicsCaps().gles.isAdreno)
        return false;
    text.insert(DirectiveBlockLength(text), "#define KESTRUM_ADRENO_ES3 1\n");
    return true;
}

std::string PatchFragmentSource(const std::string& text, bool retry)
{
    const GraphicsCapabilities& caps = GetGraphicsCaps();
    if (IsGfxLevelDesktop(caps.gles.level))
        return text;

    std::string result = text;
    if (!Contains(text, "precision highp float") && !Contains(text, "precision mediump float"))
    {
        // GLSL ES has no default float precision in fragment shaders, so a text without one of
        // these two statements would fail on its first plain float. The statement goes behind the
        // directives because #version must come first and #extension before other code.
        const char* precision = caps.gles.hasFragmentHighp ? "precision highp float;\n" : "precision mediump float;\n";
        result.insert(DirectiveBlockLength(result), precision);
    }
    // The precision line now ends the directive block, so the define lands in front of it, still
    // below #version.
    InsertGpuDefines(result);

    if (caps.gles.hasPowerVRLodWorkaround && retry &&
        (Contains(result, "textureCubeLodEXT") || Contains(result, "textureCubeGradEXT")))
    {
        PrintConsole("textureCubeLodEXT or textureCubeGradEXT usage detected.\n");
        PrintConsole("GL_EXT_shader_texture_lod extension is buggy on PowerVR drivers.\n");
        PrintConsole("replacing textureCubeLodEXT->textureCubeLod and textureCubeGradEXT->textureCubeGradARB as a "
                     "workaround.\n");
        RenameCubeLodCalls(result);
    }
    return result;
}

bool BindVertexAttributeLocations(GLCallLayer& layer, const std::string& vertexSource,
                                  ShaderChannelAssignments& channels, uint32_t program)
{
    for (const VertexAttribute& attribute : kVertexAttributes)
    {
        if (attribute.location < 0)
            continue;
        for (const char* name : {attribute.oldName, attribute.newName})
        {
            if (!Contains(vertexSource, name))
                continue;
            if (!BindAttribute(layer, name, attribute.location, program))
                return false;
            const int32_t channel = GetShaderChannelFromName(attribute.semantic);
            if (channel >= 0)
                channels.Bind(channel, attribute.component);
        }
    }

    // One mention may be a mere declaration, so two are asked for. The input then takes location 0
    // and component 0, the same as the position in the table.
    if (CountOccurrences(vertexSource, "INTERNALTESSPOS") >= 2)
    {
        channels.Bind(0, 0);
        const char* name =
            Contains(vertexSource, "in_INTERNALTESSPOS0") ? "in_INTERNALTESSPOS0" : "_glesInternalTessPos";
        layer.gl.glBindAttribLocation(program, 0, name);
    }

    if (CountOccurrences(vertexSource, "TANGENT") >= 2)
    {
        int component = kFirstTangentComponent;
        // Runs after the table loop so that the components of the texture coordinates in use are
        // already marked. If in_TEXCOORD2 and in_TEXCOORD3 hold components 6 and 7, the tangent
        // gets component 8 and location 7. With no free component up to 26, it stays unbound.
        while (component <= kLastTangentComponent &&
               channels.channels[component] != ShaderChannelAssignments::kUnmapped)
            ++component;
        if (component <= kLastTangentComponent)
        {
            channels.Bind(GetShaderChannelFromName("TANGENT"), component);
            const char* name = Contains(vertexSource, "in_TANGENT0") ? "in_TANGENT0" : "_glesTANGENT";
            layer.gl.glBindAttribLocation(program, static_cast<GLuint>(component - 1), name);
        }
    }
    return true;
}

bool CompileGlslProgram(GLCallLayer& layer, GlslProgramBuild& build, const std::string& text,
                        ShaderChannelAssignments& channels)
{
    // Must outlive the cache object, which holds a reference to it.
    const GlslStageSources sources = SplitGlslStages(text);

    GlslProgramBinaryCache cache(layer, sources);
    if (cache.IsUsable() && cache.Load(build, channels))
        return RecordStageOutputs(layer, build, sources);

    if (!CompileStages(layer, build, sources))
        return false;

    uint32_t* const shaders = build.shaders;
    // Stages that are absent are passed as 0. Attribute locations take effect at the next link, so
    // they have to be bound between creating the program and linking it.
    build.program =
        layer.CreateProgram(shaders[GlslProgramBuild::kSlotVertex], shaders[GlslProgramBuild::kSlotHull],
                            shaders[GlslProgramBuild::kSlotDomain], shaders[GlslProgramBuild::kSlotGeometry],
                            shaders[GlslProgramBuild::kSlotFragment]);
    // A binding beyond the attribute count is logged; the link goes ahead with what was bound.
    BindVertexAttributeLocations(layer, sources.vertex, channels, build.program);
    layer.LinkProgram(build.program);
    if (!layer.CheckProgram(build.program))
        return false;

    // The result is ignored on purpose of the flow: a program that could not be stored still works
    // and is compiled again next time.
    if (cache.IsUsable())
        cache.Store(build.program);
    return RecordStageOutputs(layer, build, sources);
}
