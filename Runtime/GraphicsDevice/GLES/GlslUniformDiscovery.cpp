// Registration of a linked GLSL program's uniforms, blocks, samplers and buffers as parameters.

#include "Runtime/CoreServices/Logging/LogSink.h"
#include "Runtime/GraphicsDevice/GLES/GLCallLayer.h"
#include "Runtime/GraphicsDevice/GLES/GlslGpuProgramGLES.h"
#include "Runtime/GraphicsDevice/GpuProgramParameters.h"
#include "Runtime/GraphicsDevice/GraphicsCaps.h"

#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace
{
// Value types and texture dimensions of the shader library.
constexpr int32_t kValueFloat = 0;
constexpr int32_t kValueInt = 1;
constexpr int32_t kValueBool = 2;
constexpr int32_t kValueUnsigned = 5;
constexpr int32_t kDimension2D = 2;
constexpr int32_t kDimension3D = 3;
constexpr int32_t kDimensionCube = 4;

// Array uniforms beyond this many elements are cut to it.
constexpr int32_t kMaxArraySize = 99;
// Members of a uniform block lie this many bytes apart per array element.
constexpr int32_t kBlockElementStride = 16;
constexpr char kComparisonPrefix[] = "hlslcc_zcmp";
constexpr size_t kComparisonPrefixLength = sizeof(kComparisonPrefix) - 1;
constexpr char kCounterSuffix[] = "_counter";
constexpr size_t kCounterSuffixLength = sizeof(kCounterSuffix) - 1;

// Null until InitBuiltinUniformNames has filled the map; it then points at a map that lives until
// the process exits and is not changed again.
std::map<std::string, std::string>* s_BuiltinNames = nullptr;

// How a GL uniform type is registered.
struct UniformKind
{
    // DiscoverUniform registers nothing for kNone and kImage, and holds kAtomicCounter back until
    // the storage blocks are read.
    enum Kind
    {
        kNone,
        kValue,
        kMatrix,
        kTexture,
        kImage,
        kAtomicCounter,
    } kind;
    // Used by values and matrices, as is columns; textures leave both at 0 and fill dimension
    // instead.
    int32_t valueType;
    int32_t columns;
    int32_t dimension;
};

// Sorts a GL uniform type into a kind. A type without a case here, such as GL_FLOAT_MAT2, becomes
// kNone and gets no parameter. One columns number is enough for a matrix because the listed ones
// are square; RegisterValue passes it twice.
UniformKind KindOf(GLenum type)
{
    switch (type)
    {
    case GL_FLOAT: return {UniformKind::kValue, kValueFloat, 1, 0};
    case GL_FLOAT_VEC2: return {UniformKind::kValue, kValueFloat, 2, 0};
    case GL_FLOAT_VEC3: return {UniformKind::kValue, kValueFloat, 3, 0};
    case GL_FLOAT_VEC4: return {UniformKind::kValue, kValueFloat, 4, 0};
    case GL_INT: return {UniformKind::kValue, kValueInt, 1, 0};
    case GL_INT_VEC2: return {UniformKind::kValue, kValueInt, 2, 0};
    case GL_INT_VEC3: return {UniformKind::kValue, kValueInt, 3, 0};
    case GL_INT_VEC4: return {UniformKind::kValue, kValueInt, 4, 0};
    case GL_BOOL: return {UniformKind::kValue, kValueBool, 1, 0};
    case GL_BOOL_VEC2: return {UniformKind::kValue, kValueBool, 2, 0};
    case GL_BOOL_VEC3: return {UniformKind::kValue, kValueBool, 3, 0};
    case GL_BOOL_VEC4: return {UniformKind::kValue, kValueBool, 4, 0};
    case GL_UNSIGNED_INT: return {UniformKind::kValue, kValueUnsigned, 1, 0};
    case GL_UNSIGNED_INT_VEC2: return {UniformKind::kValue, kValueUnsigned, 2, 0};
    case GL_UNSIGNED_INT_VEC3: return {UniformKind::kValue, kValueUnsigned, 3, 0};
    case GL_UNSIGNED_INT_VEC4: return {UniformKind::kValue, kValueUnsigned, 4, 0};
    case GL_FLOAT_MAT3: return {UniformKind::kMatrix, kValueFloat, 3, 0};
    case GL_FLOAT_MAT4: return {UniformKind::kMatrix, kValueFloat, 4, 0};
    case GL_SAMPLER_2D:
    case GL_SAMPLER_2D_SHADOW:
    case GL_INT_SAMPLER_2D:
    case GL_UNSIGNED_INT_SAMPLER_2D: return {UniformKind::kTexture, 0, 0, kDimension2D};
    case GL_SAMPLER_3D:
    case GL_INT_SAMPLER_3D:
    case GL_UNSIGNED_INT_SAMPLER_3D: return {UniformKind::kTexture, 0, 0, kDimension3D};
    case GL_SAMPLER_CUBE:
    case GL_SAMPLER_CUBE_SHADOW:
    case GL_INT_SAMPLER_CUBE:
    case GL_UNSIGNED_INT_SAMPLER_CUBE: return {UniformKind::kTexture, 0, 0, kDimensionCube};
    case GL_IMAGE_2D:
    case GL_IMAGE_3D:
    case GL_IMAGE_CUBE:
    case GL_IMAGE_2D_ARRAY:
    case GL_INT_IMAGE_2D:
    case GL_INT_IMAGE_3D:
    case GL_INT_IMAGE_CUBE:
    case GL_INT_IMAGE_2D_ARRAY:
    case GL_UNSIGNED_INT_IMAGE_2D:
    case GL_UNSIGNED_INT_IMAGE_3D:
    case GL_UNSIGNED_INT_IMAGE_CUBE:
    case GL_UNSIGNED_INT_IMAGE_2D_ARRAY: return {UniformKind::kImage, 0, 0, 0};
    case GL_UNSIGNED_INT_ATOMIC_COUNTER: return {UniformKind::kAtomicCounter, 0, 0, 0};
    default: return {UniformKind::kNone, 0, 0, 0};
    }
}

bool EndsWith(const std::string& text, const char* suffix, size_t length)
{
    // The size test must come first: for a text shorter than the suffix the subtraction would wrap
    // around.
    return text.size() >= length && text.compare(text.size() - length, length, suffix) == 0;
}

// A name buffer as long as the driver's longest name of the kind, at least one byte.
std::vector<char> NameBuffer(GLCallLayer& layer, uint32_t program, GLenum maxLengthQuery)
{
    // Stays 0 if the query writes nothing. The extra zeroed byte then still makes the buffer a
    // valid empty string.
    GLint length = 0;
    layer.gl.glGetProgramiv(program, maxLengthQuery, &length);
    return std::vector<char>(static_cast<size_t>(length > 0 ? length : 0) + 1, '\0');
}

struct AtomicCounter
{
    // The counter's GL name without the "_counter" suffix, which is the name of the storage block
    // it is matched with.
    std::string name;
    int32_t binding;
    // Byte offset of the counter inside its atomic counter buffer.
    int32_t offset;
};

// Carries what one discovery pass gathers between its steps. The counter bindings are read before
// the uniforms, the uniforms fill the counter list, and the storage blocks use it up.
struct DiscoveryState
{
    GLCallLayer& layer;
    uint32_t program;
    GpuProgramParameters& parameters;
    dynamic_array<int32_t>* usedNames;
    // Indexed by the program's atomic counter buffer index; the value is the binding point, or -1
    // when unknown.
    std::vector<int32_t> counterBindings;
    std::vector<AtomicCounter> counters;
    // The next free texture unit; units are handed out in the order in which GL lists the
    // samplers.
    int32_t textureCount = 0;
};

void DiscoverUniformBlocks(DiscoveryState& state)
{
    GLCallLayer& layer = state.layer;
    state.parameters.ClearConstantBuffers();
    GLint count = 0;
    layer.gl.glGetProgramiv(state.program, GL_ACTIVE_UNIFORM_BLOCKS, &count);
    std::vector<char> name = NameBuffer(layer, state.program, GL_ACTIVE_UNIFORM_BLOCK_MAX_NAME_LENGTH);
    for (GLint block = 0; block < count; ++block)
    {
        GLsizei length = 0;
        layer.gl.glGetActiveUniformBlockName(state.program, static_cast<GLuint>(block),
                                             static_cast<GLsizei>(name.size()), &length, name.data());
        GLint size = 0;
        layer.gl.glGetActiveUniformBlockiv(state.program, static_cast<GLuint>(block), GL_UNIFORM_BLOCK_DATA_SIZE,
                                           &size);
        state.parameters.AddConstantBuffer(name.data(), static_cast<uint32_t>(size), block);
        // Blocks without a layout binding all start at binding point 0. Giving each one its own
        // index keeps them apart and lets the index registered above serve as the binding point
        // too.
        layer.gl.glUniformBlockBinding(state.program, static_cast<GLuint>(block), static_cast<GLuint>(block));
    }
}

void DiscoverCounterBindings(DiscoveryState& state)
{
    GLint count = 0;
    state.layer.gl.glGetProgramInterfaceiv(state.program, GL_ATOMIC_COUNTER_BUFFER, GL_ACTIVE_RESOURCES, &count);
    // Starting at -1 makes a buffer whose query writes nothing read as having no binding.
    state.counterBindings.assign(static_cast<size_t>(count > 0 ? count : 0), -1);
    const GLenum property = GL_BUFFER_BINDING;
    for (GLint buffer = 0; buffer < count; ++buffer)
    {
        state.layer.gl.glGetProgramResourceiv(state.program, GL_ATOMIC_COUNTER_BUFFER, static_cast<GLuint>(buffer), 1,
                                              &property, 1, nullptr, &state.counterBindings[size_t(buffer)]);
    }
}

// Registers a value or matrix (an element, a single value or an array's bare name).
void RegisterValue(DiscoveryState& state, const UniformKind& kind, int32_t location, const char* name, int32_t columns,
                   int32_t block)
{
    if (kind.kind == UniformKind::kMatrix)
        state.parameters.AddMatrixParam(location, kind.valueType, name, kind.columns, kind.columns, block,
                                        state.usedNames);
    else
        state.parameters.AddVectorParam(location, kind.valueType, columns, name, block, state.usedNames);
}

// Arrays of more than one value: the bare name with no columns, then each element as name + i.
void RegisterArray(DiscoveryState& state, const UniformKind& kind, const std::string& base, int32_t firstLocation,
                   int32_t size, int32_t block)
{
    GLCallLayer& layer = state.layer;
    // Gives -1 for a member of a uniform block, which has no location. firstLocation is then a
    // byte offset, and the elements' offsets are computed from it instead of being asked for by
    // name.
    const GLint baseLocation = layer.gl.glGetUniformLocation(state.program, base.c_str());
    RegisterValue(state, kind, baseLocation != -1 ? baseLocation : firstLocation, base.c_str(), 0, block);
    for (int32_t i = 0; i < size; ++i)
    {
        // GL and the parameters spell elements differently. For "_Colors" with 3 elements, GL is
        // asked for "_Colors[0]" to "_Colors[2]", while "_Colors0" to "_Colors2" are registered
        // beside the bare "_Colors".
        const std::string element = base + std::to_string(i);
        const std::string indexed = base + "[" + std::to_string(i) + "]";
        const int32_t location = baseLocation != -1 ? layer.gl.glGetUniformLocation(state.program, indexed.c_str())
                                                    : firstLocation + kBlockElementStride * i;
        RegisterValue(state, kind, location, element.c_str(), kind.columns, block);
    }
}

// Reads one active uniform, works out its engine name and its place, and registers it by kind. The
// name passes through several steps whose order matters: built-in lookup, array suffix, then
// comparison prefix. Atomic counters are only collected here, since their storage block is not
// known yet.
void DiscoverUniform(DiscoveryState& state, GLuint index, std::vector<char>& nameBuffer)
{
    GLCallLayer& layer = state.layer;
    const GraphicsCapabilities& caps = GetGraphicsCaps();
    GLsizei length = 0;
    GLint size = 0;
    GLenum type = 0;
    layer.gl.glGetActiveUniform(state.program, index, static_cast<GLsizei>(nameBuffer.size()), &length, &size, &type,
                                nameBuffer.data());
    std::string name(nameBuffer.data(), static_cast<size_t>(length > 0 ? length : 0));
    // Looked up before the array suffix is cut, with the full name as GL reports it, because the
    // light names in the map contain an index themselves.
    if (const char* builtin = LookupBuiltinUniformName(name.c_str()))
        name = builtin;
    // Names with this prefix are GLSL's own; GL gives them no location that could be set.
    if (name.compare(0, 3, "gl_") == 0)
        return;

    // Asked with the buffer, which still holds GL's spelling; name may have become an engine name
    // that GL does not know.
    GLint location = layer.gl.glGetUniformLocation(state.program, nameBuffer.data());
    GLint block = -1;
    // Without a location, the uniform is a block member or an atomic counter. From here on
    // location holds a byte offset, and block the index of its uniform block or, if it is in none,
    // of its atomic counter buffer.
    if (location == -1 && caps.gles.hasUniformBuffers)
    {
        layer.gl.glGetActiveUniformsiv(state.program, 1, &index, GL_UNIFORM_OFFSET, &location);
        layer.gl.glGetActiveUniformsiv(state.program, 1, &index, GL_UNIFORM_BLOCK_INDEX, &block);
        if (block < 0 && caps.hasComputeShaders)
            layer.gl.glGetActiveUniformsiv(state.program, 1, &index, GL_ATOMIC_COUNTER_BUFFER_INDEX, &block);
    }

    // GL reports an array under the name of its first element, so "_Weights[0]" with size 1 is
    // still an array, though its size alone would not show it.
    const bool endsWithIndex = EndsWith(name, "[0]", 3);
    const bool isArray = endsWithIndex || size > 1;
    // An array of 120 elements is registered with elements 0 to 98; the rest get no parameter.
    if (size > kMaxArraySize)
    {
        ErrorStringF("GLSL: array sizes larger than 99 not supported");
        size = kMaxArraySize;
    }
    if (endsWithIndex)
        name.erase(name.size() - 3);
    // Comparison samplers carry the property's name after the prefix; the prefix alone names none.
    if (name.size() > kComparisonPrefixLength && name.compare(0, kComparisonPrefixLength, kComparisonPrefix) == 0)
        name.erase(0, kComparisonPrefixLength);

    const UniformKind kind = KindOf(type);
    switch (kind.kind)
    {
    case UniformKind::kValue:
    case UniformKind::kMatrix:
        // An array of one value skips RegisterArray and gets a single entry with the index
        // attached: "_Weights[0]" with size 1 becomes "_Weights0", without an entry for the bare
        // name.
        if (isArray && size > 1)
            RegisterArray(state, kind, name, location, size, block);
        else
            RegisterValue(state, kind, location, (isArray ? name + "0" : name).c_str(), kind.columns, block);
        break;
    case UniformKind::kTexture:
    {
        const int32_t unit = state.textureCount++;
        // glUniform1i writes to the program in use, so the caller must have made this program
        // current before discovery starts.
        layer.gl.glUniform1i(location, unit);
        state.parameters.AddTextureParam(unit, unit, name.c_str(), kind.dimension, state.usedNames);
        break;
    }
    case UniformKind::kAtomicCounter:
        // A counter without the suffix cannot be matched to a buffer by name and is left out.
        // "_Points_counter" is kept as "_Points", with the binding of its counter buffer and, in
        // location, its offset there.
        if (caps.hasComputeShaders && EndsWith(name, kCounterSuffix, kCounterSuffixLength))
        {
            name.erase(name.size() - kCounterSuffixLength);
            const int32_t binding =
                block >= 0 && size_t(block) < state.counterBindings.size() ? state.counterBindings[size_t(block)] : -1;
            state.counters.push_back(AtomicCounter{name, binding, location});
        }
        break;
    case UniformKind::kImage:
    case UniformKind::kNone: break;
    }
}

void DiscoverStorageBlocks(DiscoveryState& state)
{
    GLCallLayer& layer = state.layer;
    GLint count = 0;
    layer.gl.glGetProgramInterfaceiv(state.program, GL_SHADER_STORAGE_BLOCK, GL_ACTIVE_RESOURCES, &count);
    GLint maxLength = 0;
    layer.gl.glGetProgramInterfaceiv(state.program, GL_SHADER_STORAGE_BLOCK, GL_MAX_NAME_LENGTH, &maxLength);
    std::vector<char> name(static_cast<size_t>(maxLength > 0 ? maxLength : 0) + 1, '\0');
    const GLenum property = GL_BUFFER_BINDING;
    for (GLint block = 0; block < count; ++block)
    {
        GLsizei length = 0;
        layer.gl.glGetProgramResourceName(state.program, GL_SHADER_STORAGE_BLOCK, static_cast<GLuint>(block),
                                          static_cast<GLsizei>(name.size()), &length, name.data());
        GLint binding = 0;
        layer.gl.glGetProgramResourceiv(state.program, GL_SHADER_STORAGE_BLOCK, static_cast<GLuint>(block), 1,
                                        &property, 1, nullptr, &binding);
        // Passed on unchanged when no counter carries the block's name, which marks a buffer
        // without a counter.
        int32_t counterBinding = -1;
        int32_t counterOffset = 0;
        for (auto it = state.counters.begin(); it != state.counters.end(); ++it)
        {
            if (it->name == name.data())
            {
                counterBinding = it->binding;
                counterOffset = it->offset;
                // Removing the match keeps it out of the loop over leftover counters below. The
                // erase invalidates the iterator, so the loop has to end right here.
                state.counters.erase(it);
                break;
            }
        }
        state.parameters.AddBufferParam(binding, name.data(), state.usedNames, counterBinding, counterOffset);
    }
    // What remains are counters whose buffer is not among this program's storage blocks. They are
    // registered with buffer binding -1, so that the counter's own binding and offset are still
    // recorded.
    for (const AtomicCounter& counter : state.counters)
        state.parameters.AddBufferParam(-1, counter.name.c_str(), state.usedNames, counter.binding, counter.offset);
}
}

void InitBuiltinUniformNames()
{
    // Makes repeated calls cheap, so LookupBuiltinUniformName can call this each time and needs no
    // setup by its callers.
    if (s_BuiltinNames != nullptr)
        return;
    static std::map<std::string, std::string> names;
    static const char* const kLightFields[][2] = {{"diffuse", "kestrum_LightColor"},
                                                  {"position", "kestrum_LightPosition"},
                                                  {"spotDirection", "kestrum_SpotDirection"},
                                                  {"atten", "kestrum_LightAtten"}};
    // Four fields for four lights give 16 entries. Field "diffuse" with light 2 maps
    // "_glesLightSource[2].diffuse" to "kestrum_LightColor2". The longest GL name has 33
    // characters and fits the buffer.
    for (const auto& field : kLightFields)
    {
        for (int light = 0; light < 4; ++light)
        {
            char glName[64];
            snprintf(glName, sizeof(glName), "_glesLightSource[%d].%s", light, field[0]);
            names[glName] = std::string(field[1]) + std::to_string(light);
        }
    }
    names["_glesLightModel.ambient"] = "glstate_lightmodel_ambient";
    s_BuiltinNames = &names;
}

const char* LookupBuiltinUniformName(const char* glName)
{
    InitBuiltinUniformNames();
    const auto found = s_BuiltinNames->find(glName);
    // The pointer refers to text inside the map and stays valid after the call, because entries
    // are neither changed nor removed once the map is filled.
    return found != s_BuiltinNames->end() ? found->second.c_str() : nullptr;
}

void DiscoverUniforms(GLCallLayer& layer, uint32_t program, GpuProgramParameters& parameters,
                      dynamic_array<int32_t>* usedNames)
{
    const GraphicsCapabilities& caps = GetGraphicsCaps();
    DiscoveryState state{layer, program, parameters, usedNames, {}, {}};
    if (caps.gles.hasUniformBuffers)
        DiscoverUniformBlocks(state);
    // Must run before the uniform loop, where each atomic counter looks up its binding in this
    // table.
    if (caps.hasComputeShaders)
        DiscoverCounterBindings(state);

    GLint count = 0;
    layer.gl.glGetProgramiv(program, GL_ACTIVE_UNIFORMS, &count);
    // One buffer serves all uniforms and is overwritten by each, so DiscoverUniform copies the
    // name before changing it.
    std::vector<char> name = NameBuffer(layer, program, GL_ACTIVE_UNIFORM_MAX_LENGTH);
    for (GLint index = 0; index < count; ++index)
        DiscoverUniform(state, static_cast<GLuint>(index), name);

    // Must run after the uniform loop, which collects the counters that are paired with the
    // storage blocks here.
    if (caps.hasComputeShaders)
        DiscoverStorageBlocks(state);
}
