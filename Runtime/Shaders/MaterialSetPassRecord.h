#pragma once

#include <cstdint>

struct ShaderChannelAssignments;

// What the script call that applies a material pass remembers of its last call: the shader it
// applied, whether a pass was applied and the vertex channels of that pass (which immediate-mode
// drawing from script code hands to the device). A shader that is parsed again, destroyed or moved to the
// error shader makes the record forget a result that was its own.
struct MaterialSetPassRecord
{
    int32_t shaderInstanceID = 0;
    bool applied = false;
    const ShaderChannelAssignments* channels = nullptr;
};

const MaterialSetPassRecord& GetMaterialSetPassRecord();
void RememberMaterialSetPass(int32_t shaderInstanceID, bool applied,
                             const ShaderChannelAssignments* channels = nullptr);
// Clears the record when it belongs to the shader.
void ForgetMaterialSetPassOfShader(int32_t shaderInstanceID);
