/*
 * Raises the class library's InvalidCastException for AsHandlerChain, which keeps Exceptions.h out
 * of that header's includes.
 */
#include "ScriptAPI/Bindings/HandlerChain.h"

#include "Platform/Corvane/Exceptions.h"

namespace KestrumEngine::detail
{
void RaiseInvalidHandlerCast()
{
    corvane::RaiseException(corvane::CoreLibrary().GetImage(), "System", "InvalidCastException",
                            "Specified cast is not valid.");
}
}
