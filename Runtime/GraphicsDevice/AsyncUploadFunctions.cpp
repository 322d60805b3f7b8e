#include "Runtime/GraphicsDevice/AsyncUploadFunctions.h"

namespace
{
// Constant-initialised, so a static initialiser of another file may install the functions.
AsyncUploadFunctions s_Functions;
}

AsyncUploadFunctions SetAsyncUploadFunctions(const AsyncUploadFunctions& functions)
{
    const AsyncUploadFunctions replaced = s_Functions;
    s_Functions = functions;
    return replaced;
}

const AsyncUploadFunctions& GetAsyncUploadFunctions()
{
    return s_Functions;
}
