#pragma once

#include "Runtime/CoreServices/Containers/dynamic_array.h"
#include "Runtime/Shaders/ShaderTags.h"

#include <cstdint>
#include <string>
#include <vector>

class ShaderPropertySheet;

namespace Vellumor
{
class RuntimeShader;
class SubShader;

// What the shader assets answer when a shader being built names another one (a fallback or a
// dependency): whether a shader of that name exists and, when it is built, its runtime shader.
// stillBuilding: the named shader is one whose build is in progress further out (so it has no
// runtime shader to lend): a fallback or use-pass that names it closes a cycle.
struct ShaderBuildLookupResult
{
    bool found;
    const RuntimeShader* runtimeShader;
    bool stillBuilding = false;
};
typedef ShaderBuildLookupResult (*ShaderBuildLookup)(const std::string& name, dynamic_array<int32_t>& buildList,
                                                     int32_t buildFlags);
// Installed by the shader assets; without one no other shader is found.
void SetShaderBuildLookup(ShaderBuildLookup lookup);
// Finds the named shader through the installed lookup (which builds it), keeping the name of the shader
// being built.
ShaderBuildLookupResult FindShaderForBuild(const std::string& name, dynamic_array<int32_t>& buildList,
                                           int32_t buildFlags);

// Marks one shader build for its lifetime; builds nest while a build builds the shaders it names
// (on the building thread, under the builder's lock).
class ShaderBuildScope
{
public:
    ShaderBuildScope();
    ~ShaderBuildScope();
    ShaderBuildScope(const ShaderBuildScope&) = delete;
    ShaderBuildScope& operator=(const ShaderBuildScope&) = delete;

    // True once the build was refused for naming a shader still being built.
    bool IsRefused() const { return m_Refused; }

private:
    friend void RefuseShaderBuildCycle(const std::string& kind, const std::string& name);
    ShaderBuildScope* m_Outer;
    bool m_Refused = false;
};
// The innermost build names, as its fallback or in a use-pass (kind), a shader still being built: the
// build is refused, with one logged error per build, so the shader ends on the error shader instead of
// building its own fallbacks without end.
void RefuseShaderBuildCycle(const std::string& kind, const std::string& name);

// A named shader that a shader needs loaded.
struct ShaderDependency
{
    std::string name;
    std::string shaderName;
};

// A built shader: its subshaders in order (its own, then copies of its fallback's), which one is
// active and which serves each render path, its queue and the tags renderers read.
class RuntimeShader
{
public:
    RuntimeShader();
    ~RuntimeShader();
    RuntimeShader(const RuntimeShader&) = delete;
    RuntimeShader& operator=(const RuntimeShader&) = delete;

    // Appends copies of the fallback shader's subshaders; a missing fallback is reported.
    void ApplyFallback(dynamic_array<int32_t>& buildList, int32_t buildFlags);
    // Loads the dependencies, drops what the device cannot run and collects the state properties.
    void ResolveDependencies(dynamic_array<int32_t>& buildList, int32_t buildFlags);
    void RemoveUnsupportedSubShaders();
    // Derives the active subshader, the subshader of each render path, the queue and the flags.
    void PostLoad();

    // The value id of the tag in the active subshader, or in the first subshader that has it.
    int32_t GetTag(int32_t key, bool activeOnly) const;
    int32_t GetSubShaderQueue(int32_t index) const;
    // Makes the state records of every pass for a material's state key.
    void CreateStateObjectsForKey(uint32_t stateKey, const ShaderPropertySheet* material,
                                  const ShaderPropertySheet* global);

    // Takes ownership.
    void AddSubShader(SubShader* subShader) { subShaders.push_back(subShader); }
    int32_t GetSubShaderCount() const { return static_cast<int32_t>(subShaders.size()); }
    SubShader& GetSubShader(int32_t index) const { return *subShaders[static_cast<size_t>(index)]; }
    // Takes a reference on the sheet (null for none); sheets handed here are made with the Shader label,
    // with which the last reference frees them.
    void SetDefaultProperties(ShaderPropertySheet* sheet);
    const ShaderPropertySheet* GetDefaultProperties() const { return m_DefaultProperties; }

    std::vector<SubShader*> subShaders;
    int32_t renderPathSubShader[kRenderPathCount];
    int32_t activeSubShader = -1;
    int32_t queue = 2000;
    int32_t maximumLOD = -1;
    bool ignoreProjector = false;
    // 1 when "DisableBatching" is "true", 2 when it is "LodFading".
    int32_t batchingMode = 0;
    bool lightingPass = false;
    dynamic_array<int32_t> statePropertyNames;
    std::string customEditorName;
    std::string fallbackName;
    std::vector<ShaderDependency> dependencies;

private:
    ShaderPropertySheet* m_DefaultProperties = nullptr;
};
}
