/*
 * Passes composite formatting on to the runtime's string class for scripts to call.
 */
#include "ScriptAPI/Math/ScriptStringUtil.h"

#include "Platform/Corvane/ClassInitialization.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/KestrumEngineAssembly.h"

namespace KestrumEngine
{
corvane::String* ScriptStringUtil::Format(corvane::String* format, corvane::Array<corvane::Object*>* arguments)
{
    // Format is called directly as a native function, so String's class initialisation is
    // requested first.
    corvane::EnsureClassInitialized(corvane::ClassOf<corvane::String>());
    return corvane::String::Format(format, arguments);
}

CORVANE_DEFINE_CLASS(ScriptStringUtil, KestrumEngineAssembly, "KestrumEngine", "ScriptStringUtil",
                     corvane::kClassAbstract | corvane::kClassSealed, CORVANE_METHOD(Format))
}
