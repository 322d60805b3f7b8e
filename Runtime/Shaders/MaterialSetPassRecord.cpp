/*
 * Keeps the result of the last script pass call in one static record that each new call
 * overwrites.
 */
#include "Runtime/Shaders/MaterialSetPassRecord.h"

namespace
{
// Script calls run on the main thread only.
MaterialSetPassRecord s_Record;
}

const MaterialSetPassRecord& GetMaterialSetPassRecord()
{
    return s_Record;
}

void RememberMaterialSetPass(int32_t shaderInstanceID, bool applied, const ShaderChannelAssignments* channels)
{
    s_Record.shaderInstanceID = shaderInstanceID;
    s_Record.applied = applied;
    // Without an applied pass the channels are dropped, whatever the caller gave.
    s_Record.channels = applied ? channels : nullptr;
}

void ForgetMaterialSetPassOfShader(int32_t shaderInstanceID)
{
    if (s_Record.shaderInstanceID == shaderInstanceID)
        s_Record = MaterialSetPassRecord();
}
