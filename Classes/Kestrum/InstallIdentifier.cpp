/*
 * Keeps one random UUID in a small file of a folder and serves it as both the vendor and the
 * device identifier. Loading accepts the file only when it holds UUID text; otherwise it makes a
 * new UUID and publishes it so that processes starting together end up with the same one. Failure
 * comes out as an empty string, or as null from the getters that return a C string.
 */
#include "Classes/Kestrum/InstallIdentifier.h"

#include "Classes/Kestrum/PlatformIdentifiers.h"
#include "Classes/Kestrum/PlatformPaths.h"
#include "Classes/Kestrum/ProcessText.h"
#include "Classes/Kestrum/WholeFileIO.h"
#include "Runtime/CoreServices/Logging/LogSink.h"

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <unistd.h>

namespace
{
constexpr const char* kIdentifierFileName = "InstallIdentifier";
constexpr size_t kUUIDTextLength = 36;

std::string FormatUUID(const uint8_t (&bytes)[16])
{
    // 16 bytes give 32 hexadecimal digits, and 4 dashes make 36 characters; the extra one is for
    // the terminator.
    char text[kUUIDTextLength + 1];
    std::snprintf(text, sizeof(text), "%02X%02X%02X%02X-%02X%02X-%02X%02X-%02X%02X-%02X%02X%02X%02X%02X%02X", bytes[0],
                  bytes[1], bytes[2], bytes[3], bytes[4], bytes[5], bytes[6], bytes[7], bytes[8], bytes[9], bytes[10],
                  bytes[11], bytes[12], bytes[13], bytes[14], bytes[15]);
    return text;
}

std::string ReadIdentifierFile(const std::string& path)
{
    // O_NOFOLLOW makes the open fail when the file name itself is a symbolic link, which then
    // counts as no identifier.
    const int descriptor = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (descriptor < 0)
        return std::string();
    // Room for the 36 characters, the newline and a terminator. At most 37 bytes are read, and
    // what follows the 36th is dropped.
    char text[kUUIDTextLength + 2] = {};
    const ssize_t got = read(descriptor, text, sizeof(text) - 1);
    close(descriptor);
    if (got < static_cast<ssize_t>(kUUIDTextLength))
        return std::string();
    return std::string(text, kUUIDTextLength);
}
}

bool IsUUIDText(const std::string& text)
{
    if (text.size() != kUUIDTextLength)
        return false;
    for (size_t i = 0; i < text.size(); ++i)
    {
        // The groups have 8, 4, 4, 4 and 12 digits, which puts the dashes at 8, 13, 18 and 23.
        const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
        // The cast keeps negative char values away from isxdigit, where they are undefined.
        // Lower-case digits pass too, although FormatUUID writes upper case.
        if (dash ? text[i] != '-' : !std::isxdigit(static_cast<unsigned char>(text[i])))
            return false;
    }
    return true;
}

std::string LoadOrCreateInstallIdentifier(const std::string& folder)
{
    if (folder.empty())
        return std::string();
    const std::string path = folder + "/" + kIdentifierFileName;
    std::string identifier = ReadIdentifierFile(path);
    if (IsUUIDText(identifier))
        return identifier;

    uint8_t bytes[16];
    std::error_code error;
    // The error is not looked at here: without the folder the store below fails, and that is what
    // gets logged.
    std::filesystem::create_directories(folder, error);
    if (!CreateGUID(bytes))
    {
        ErrorStringF("The installation identifier could not be made: the system gave no randomness");
        return std::string();
    }
    identifier = FormatUUID(bytes);
    // The first of several starting processes publishes its identifier and the others take it, so
    // all of them agree; only a damaged file is replaced.
    const std::string line = identifier + "\n";
    bool stored = CreateWholeFile(path, line);
    // errno must still be the one CreateWholeFile left, so no other call may come between the two.
    if (!stored && errno == EEXIST)
    {
        const std::string published = ReadIdentifierFile(path);
        if (IsUUIDText(published))
            return published;
        stored = ReplaceWholeFile(path, line);
    }
    if (!stored)
    {
        ErrorStringF("The installation identifier could not be stored in \"%s\" (errno %d)", path.c_str(), errno);
        return std::string();
    }
    return identifier;
}

const char* ShellVendorIdentifier()
{
    static ProcessText s_Identifier;
    return s_Identifier.Get([]() -> std::optional<std::string> {
        const char* library = GetLibraryFolderPath();
        // A missing Library path becomes an empty folder name, which the loader answers with an
        // empty text.
        std::string identifier = LoadOrCreateInstallIdentifier(library != nullptr ? library : "");
        if (identifier.empty())
            return std::nullopt;
        return identifier;
    });
}

const char* ShellDeviceUniqueIdentifier()
{
    return ShellVendorIdentifier();
}

std::string GetDeviceUniqueIdentifier()
{
    const char* identifier = ShellDeviceUniqueIdentifier();
    return identifier != nullptr ? std::string(identifier) : std::string();
}

const char* ShellAdvertisingIdentifier()
{
    return nullptr;
}

bool ShellAdvertisingTrackingEnabled()
{
    return false;
}
