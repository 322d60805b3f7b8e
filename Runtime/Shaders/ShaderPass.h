#pragma once

#include "Runtime/CoreServices/Containers/dynamic_array.h"
#include "Runtime/Shaders/ShaderState.h"

#include <cstdint>
#include <map>
#include <string>

struct GlobalShaderState;
struct ShaderChannelAssignments;
class ShaderPropertySheet;

namespace Vellumor
{
class RuntimeShader;
class SubProgram;

// Tag key id to tag value id (ids of the shader tag registry).
typedef std::map<int32_t, int32_t> TagMap;

// The value id of the key in the tags, or -1.
int32_t FindTag(const TagMap& tags, int32_t key);

enum PassKind : int32_t
{
    kPassNormal = 0,
    // Stands for passes of another shader while building; never in a finished shader.
    kPassUse = 1,
    kPassGrab = 2,
};

// One pass of a subshader: its render state and programs, or a grab of the screen. Passes are
// shared between subshaders (fallback copies, use-passes) and counted.
class Pass
{
public:
    explicit Pass(int32_t passKind);
    // Passes go through Release.
    ~Pass() = default;
    Pass(const Pass&) = delete;
    Pass& operator=(const Pass&) = delete;

    void AddRef() { ++m_RefCount; }
    // The last release destroys the pass.
    void Release();
    int32_t GetRefCount() const { return m_RefCount; }

    // The light mode from the "LIGHTMODE" tag (0 without one or for an unknown name, which is
    // logged) and the soft-vegetation option.
    void ResolveLightMode();
    // Whether the device can run the pass; reasons are printed to the console.
    bool IsSupported() const;
    int32_t GetTag(int32_t key) const { return FindTag(tags, key); }

    // Applies the pass for a draw: programs, parameters and render states, or the grab of a grab
    // pass. Answers the vertex channels of the vertex program, or null.
    const ShaderChannelAssignments* Apply(uint32_t stateKey, const ShaderPropertySheet* material,
                                          const GlobalShaderState& global, const RuntimeShader* shader);
    // Programs for the draw's keywords, one per stage; the error shader's when the pass cannot draw.
    void SelectPrograms(const RuntimeShader* shader, SubProgram* results[kShaderStageCount],
                        const GlobalShaderState& global);

    // A hash of the pass, the keywords and the parameter values of the chosen variants: shadow
    // casters with equal hashes can be drawn together.
    uint32_t ComputeShadowCasterHash(const ShaderKeywordMask& keywords, const ShaderPropertySheet* material,
                                     const ShaderPropertySheet* global);

    ShaderState state;
    std::string name;
    int32_t kind;
    int32_t softVegetation = 0;
    TagMap tags;
    // Grab passes: the texture property to bind, -1 for the shared "_GrabTexture".
    int32_t grabTextureName = -1;
    // Property names the builder attaches (the stencil reference's, among others).
    dynamic_array<int32_t> extraPropertyNames;

private:
    const ShaderChannelAssignments* ApplyProgramsAndStates(uint32_t stateKey, const ShaderPropertySheet* material,
                                                           const GlobalShaderState& global,
                                                           const RuntimeShader* shader);

    int32_t m_RefCount = 1;
};
}
