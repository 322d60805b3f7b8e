#pragma once

namespace corvane
{
class Assembly;
}

namespace KestrumEngine
{
// The script API's assembly, "KestrumEngine.dll": every engine-facing script class registers here.
corvane::Assembly& KestrumEngineAssembly();
}
