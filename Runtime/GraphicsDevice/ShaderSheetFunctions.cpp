#include "Runtime/GraphicsDevice/ShaderSheetFunctions.h"

namespace
{
// Constant-initialised, so a static initialiser of another file may install the functions.
ShaderSheetFunctions s_Functions;
}

ShaderSheetFunctions SetShaderSheetFunctions(const ShaderSheetFunctions& functions)
{
    const ShaderSheetFunctions replaced = s_Functions;
    s_Functions = functions;
    return replaced;
}

const ShaderSheetFunctions& GetShaderSheetFunctions()
{
    return s_Functions;
}
