#pragma once

#include <cstdint>
#include <string>

// One process-wide id space for the texts of shader tags, keys and values alike. Texts compare
// ASCII case-insensitively; a new text gets the number of texts registered before it. The first
// twelve ids are the built-in tags below, registered by the shader module's start-up. Used by the
// thread that builds shaders.
namespace ShaderTagRegistry
{
enum BuiltinTag : int32_t
{
    kLightMode = 0,
    kShadowCaster = 1,
    kShadowCollector = 2,
    kVertex = 3,
    kVertexLM = 4,
    kVertexLMRGBM = 5,
    kTrue = 6,
    kQueue = 7,
    kRequireOptions = 8,
    kForceNoShadowCasting = 9,
    kIgnoreProjector = 10,
    kShadowSupport = 11,
};

// Registers the built-in tags in id order; a running registry is left as it is.
void Initialize();
// Forgets every text; the next use starts a fresh registry with the built-in tags.
void Cleanup();

// The text's id, registering it when new.
int32_t GetTagID(const char* text);
// The text registered with the id, or "<unknown tag>".
std::string GetTagName(int32_t id);
}
