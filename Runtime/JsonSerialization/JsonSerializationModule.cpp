#include "Runtime/CoreServices/Initialization/RuntimeInitialization.h"
#include "Runtime/JsonSerialization/JsonFieldCommands.h"

// The JSON kinds join the script field command lists while the engine runs.
namespace
{
void InstallJsonFieldCommands(void*)
{
    RegisterJsonFieldCommands();
}

void RemoveJsonFieldCommands(void*)
{
    UnregisterJsonFieldCommands();
}

const int s_JsonModuleRegistered =
    RegisterRuntimeInitializeAndCleanupAt<int>(0, &InstallJsonFieldCommands, &RemoveJsonFieldCommands);
}
