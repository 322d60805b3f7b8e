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

void RememberMaterialSetPass(int32_t shaderInstanceID, bool applied)
{
    s_Record.shaderInstanceID = shaderInstanceID;
    s_Record.applied = applied;
}

void ForgetMaterialSetPassOfShader(int32_t shaderInstanceID)
{
    if (s_Record.shaderInstanceID == shaderInstanceID)
        s_Record = MaterialSetPassRecord();
}
