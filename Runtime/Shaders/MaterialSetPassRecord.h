#pragma once

#include <cstdint>

// What the script call that applies a material pass remembers of its last call: the shader it
// applied and whether a pass was applied. A shader that is parsed again, destroyed or moved to the
// error shader makes the record forget a result that was its own.
struct MaterialSetPassRecord
{
    int32_t shaderInstanceID = 0;
    bool applied = false;
};

const MaterialSetPassRecord& GetMaterialSetPassRecord();
void RememberMaterialSetPass(int32_t shaderInstanceID, bool applied);
// Clears the record when it belongs to the shader.
void ForgetMaterialSetPassOfShader(int32_t shaderInstanceID);
