/*
 * Lets C++ code call a strategy without knowing its class, by finding the method on the interface
 * and invoking it on the receiver.
 */
#include "ScriptAPI/Json/IScriptJsonStrategy.h"

#include "Platform/Corvane/Invoke.h"
#include "ScriptAPI/KestrumEngineAssembly.h"

namespace KestrumEngine
{
using TryConvertSignature = bool(corvane::Object*, corvane::Object*&);

bool CallTryConvertForWriting(corvane::Object* strategy, corvane::Object* value, corvane::Object*& converted)
{
    // Looked up on the first call and kept for later ones.
    static const corvane::Method& tryConvert =
        *corvane::ClassOf<IScriptJsonStrategy>().FindMethod("TryConvertForWriting", 2);
    // Gives the caller null if the strategy declines without writing a result.
    converted = nullptr;
    // The out parameter goes in as an address, so the strategy writes straight into the caller's
    // variable.
    void* arguments[] = {value, &converted};
    bool accepted = false;
    corvane::InvokeMethod(tryConvert, strategy, arguments, &accepted);
    return accepted;
}

CORVANE_DEFINE_INTERFACE(IScriptJsonStrategy, KestrumEngineAssembly, "KestrumEngine", "IScriptJsonStrategy",
                         corvane::kClassPublic, corvane::AbstractMethod<TryConvertSignature>("TryConvertForWriting"))
}
