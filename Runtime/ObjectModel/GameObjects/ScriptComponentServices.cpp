/*
 * Keeps the process-wide services pointer as given; setting a new one deletes nothing.
 */
#include "Runtime/ObjectModel/GameObjects/ScriptComponentServices.h"

namespace
{
IScriptComponentServices* s_Services = nullptr;
}

void SetScriptComponentServices(IScriptComponentServices* services)
{
    s_Services = services;
}

IScriptComponentServices* GetScriptComponentServices()
{
    return s_Services;
}
