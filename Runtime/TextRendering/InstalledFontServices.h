#pragma once

#include <string>

// What the platform answers for an installed font asked for by family and traits.
struct InstalledFontMatch
{
    std::string familyName;
    // Empty when no installed font matches.
    std::string filePath;
    bool bold = false;
    bool italic = false;
};

// The platform's font services that dynamic fonts search after their own faces. The platform layer
// installs them at start-up; without them no installed font is found and no platform fallback
// name is listed.
struct InstalledFontServices
{
    InstalledFontMatch (*findInstalledFont)(const char* familyName, bool bold, bool italic) = nullptr;
    // Null-terminated.
    const char* const* (*fallbackFontNames)() = nullptr;
};

void SetInstalledFontServices(const InstalledFontServices* services);
// Null while none are installed.
const InstalledFontServices* GetInstalledFontServices();
