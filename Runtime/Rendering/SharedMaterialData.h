#pragma once

#include "Runtime/CoreServices/Threads/ThreadSharedObject.h"
#include "Runtime/Shaders/ShaderKeywords.h"
#include "Runtime/Shaders/ShaderPropertySheet.h"

#include <cstdint>

class Shader;

// The render face of a material: what a draw needs, shared with render nodes that took a
// reference. The main thread copies it before any change while others hold it, so holders read
// an unchanging snapshot without locks.
class SharedMaterialData : public ThreadSharedObject
{
public:
    SharedMaterialData() : properties(MemoryLabel::Material) {}
    // A copy with its own reference count of 1.
    SharedMaterialData(const SharedMaterialData& other);
    SharedMaterialData& operator=(const SharedMaterialData&) = delete;

    Shader* shader = nullptr;
    ShaderPropertySheet properties;
    ShaderKeywordMask keywordMask;
    uint32_t shadowCasterHash = 0;
    uint32_t stateKey = 0;
    // A property changed since the pass cache was last cleared.
    bool propertiesChanged = false;
    // The sheet was built from the shader.
    bool propertiesBuilt = false;
    // The shadow-caster hash and the state key must be computed again.
    bool stateKeyDirty = false;
};
