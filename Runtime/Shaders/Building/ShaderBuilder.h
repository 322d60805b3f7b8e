#pragma once

#include "Runtime/CoreServices/Containers/dynamic_array.h"

#include <cstddef>
#include <cstdint>
#include <memory>

class ShaderErrors;
struct ShaderAssetView;

namespace Vellumor
{
class Pass;
class RuntimeShader;
class ShaderState;
class SubShader;
class ParserGrabPass;
class ParserPass;
struct ParserShader;
struct ParserShaderState;
struct ParserSubShader;

// Build flag: the shader was baked with its dependency list, so other shaders are looked up only
// among those ids and the list is left as it is.
constexpr int32_t kShaderBuildBaked = 1;

// Turns shader text into a runtime shader the device can run: parses it, builds every subshader,
// attaches the fallback and drops what the device cannot use. Null when the text does not parse,
// has errors, or nothing of it (fallback included) can run. The parsed records go to parsed (null
// when the text did not parse). Builds one shader at a time; a build may build the shaders it names.
RuntimeShader* CreateShaderFromData(const char* text, size_t length, dynamic_array<int32_t>& dependencies,
                                    int32_t flags, std::unique_ptr<ParserShader>& parsed, ShaderErrors& errors,
                                    int32_t rendererId, const ShaderAssetView* shader);

RuntimeShader* BuildRuntimeShader(const ParserShader& parsed, dynamic_array<int32_t>& dependencies, int32_t flags,
                                  ShaderErrors& errors, const ShaderAssetView* shader);
SubShader* BuildSubShader(const ParserSubShader& parsed, dynamic_array<int32_t>& dependencies, int32_t flags,
                          ShaderErrors& errors, const ShaderAssetView* shader);
// Null for passes the device does not build (deferred lighting passes).
Pass* BuildPass(const ParserPass& parsed, const ShaderAssetView* shader);
Pass* BuildGrabPass(const ParserGrabPass& parsed);
// Copies the parsed render state (values and property bindings) into the pass's state and makes its
// device state objects; property names the state needs beyond its values go to the extra names.
void ConvertPassState(ShaderState& state, const ParserShaderState& parsed, dynamic_array<int32_t>& extraPropertyNames);
}
