#include "ScriptAPI/KestrumEngineAssembly.h"

#include "Platform/Corvane/Assembly.h"

namespace KestrumEngine
{
CORVANE_ASSEMBLY(KestrumEngineAssembly, "KestrumEngine.dll")
}
