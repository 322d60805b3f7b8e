#include "Runtime/GraphicsDevice/Threaded/GfxWorkerSheetFunctions.h"

namespace
{
GfxWorkerSheetFunctions& WorkerSheetFunctions()
{
    // Made on first use: installers run before main, in any order.
    static GfxWorkerSheetFunctions functions;
    return functions;
}
}

GfxWorkerSheetFunctions SetGfxWorkerSheetFunctions(const GfxWorkerSheetFunctions& functions)
{
    const GfxWorkerSheetFunctions replaced = WorkerSheetFunctions();
    WorkerSheetFunctions() = functions;
    return replaced;
}

const GfxWorkerSheetFunctions& GetGfxWorkerSheetFunctions()
{
    return WorkerSheetFunctions();
}
