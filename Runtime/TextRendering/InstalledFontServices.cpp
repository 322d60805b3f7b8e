/*
 * Holds the one program-wide pointer to the platform's font services, stored without copying the
 * structure.
 */
#include "Runtime/TextRendering/InstalledFontServices.h"

namespace
{
const InstalledFontServices* s_Services = nullptr;
}

void SetInstalledFontServices(const InstalledFontServices* services)
{
    s_Services = services;
}

const InstalledFontServices* GetInstalledFontServices()
{
    return s_Services;
}
