/*
 * Adapts the host's font lookup and fallback names to the function table the runtime takes,
 * converting each lookup result field by field.
 */
#include "Classes/Kestrum/HostFontServices.h"

#include "Classes/Kestrum/DeviceFacts.h"
#include "Classes/Kestrum/SystemFontLookup.h"
#include "Runtime/TextRendering/InstalledFontServices.h"

namespace
{
InstalledFontMatch FindHostFont(const char* familyName, bool bold, bool italic)
{
    SystemFontInfo found = FindSystemFont(familyName, bold, italic);
    InstalledFontMatch match;
    match.familyName = std::move(found.familyName);
    match.filePath = std::move(found.filePath);
    match.bold = found.bold;
    match.italic = found.italic;
    return match;
}

// Filled by position, so the pointers must keep the member order of InstalledFontServices.
const InstalledFontServices kHostFontServices = {&FindHostFont, &GetFallbackFontNames};
}

// The table has static storage, so callers may keep the reference.
const InstalledFontServices& GetHostFontServices()
{
    return kHostFontServices;
}
