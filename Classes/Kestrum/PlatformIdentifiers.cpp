/*
 * Supplies the application's identifier from the environment or a fixed default, and random
 * identifiers from the kernel.
 */
#include "Classes/Kestrum/PlatformIdentifiers.h"

#include <cerrno>
#include <cstdlib>
#include <sys/random.h>

std::string GetConfiguredBundleIdentifier()
{
    const char* configured = getenv("KESTRUM_BUNDLE_IDENTIFIER");
    if (configured != nullptr && configured[0] != '\0')
        return configured;
    return "com.kestrum.player";
}

std::string GetBundleIdentifier(std::string& storedIdentifier)
{
    // A stored identifier wins over the environment, so later configuration changes do not alter
    // it.
    if (storedIdentifier.empty())
        storedIdentifier = GetConfiguredBundleIdentifier();
    return storedIdentifier;
}

bool QueryAdvertisingIdentifier(std::string& identifier, bool& trackingEnabled)
{
    identifier.clear();
    trackingEnabled = false;
    return true;
}

bool CreateGUID(uint8_t (&bytes)[16])
{
    size_t filled = 0;
    while (filled < sizeof(bytes))
    {
        // getrandom may deliver fewer bytes than asked, so the loop continues behind those already
        // filled; a signal's interruption is simply retried.
        const ssize_t got = getrandom(bytes + filled, sizeof(bytes) - filled, 0);
        if (got < 0)
        {
            if (errno == EINTR)
                continue;
            return false;
        }
        filled += static_cast<size_t>(got);
    }
    // Only the top four bits are replaced: 0xFF becomes 0x4F. The next line replaces two, giving
    // 0xBF.
    bytes[6] = static_cast<uint8_t>((bytes[6] & 0x0F) | 0x40); // version 4
    bytes[8] = static_cast<uint8_t>((bytes[8] & 0x3F) | 0x80); // RFC 4122 variant
    return true;
}
