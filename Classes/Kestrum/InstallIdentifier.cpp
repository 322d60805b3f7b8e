#include "Classes/Kestrum/InstallIdentifier.h"

#include "Classes/Kestrum/PlatformIdentifiers.h"
#include "Classes/Kestrum/PlatformPaths.h"
#include "Classes/Kestrum/ProcessText.h"
#include "Runtime/CoreServices/Logging/LogSink.h"

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
constexpr const char* kIdentifierFileName = "InstallIdentifier";
constexpr size_t kUUIDTextLength = 36;

std::string FormatUUID(const uint8_t (&bytes)[16])
{
    char text[kUUIDTextLength + 1];
    std::snprintf(text, sizeof(text), "%02X%02X%02X%02X-%02X%02X-%02X%02X-%02X%02X-%02X%02X%02X%02X%02X%02X", bytes[0],
                  bytes[1], bytes[2], bytes[3], bytes[4], bytes[5], bytes[6], bytes[7], bytes[8], bytes[9], bytes[10],
                  bytes[11], bytes[12], bytes[13], bytes[14], bytes[15]);
    return text;
}

std::string ReadIdentifierFile(const std::string& path)
{
    const int descriptor = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (descriptor < 0)
        return std::string();
    char text[kUUIDTextLength + 2] = {};
    const ssize_t got = read(descriptor, text, sizeof(text) - 1);
    close(descriptor);
    if (got < static_cast<ssize_t>(kUUIDTextLength))
        return std::string();
    return std::string(text, kUUIDTextLength);
}

// Writes the text to a fresh file made with mode 0600 and moves it over the path, so that a reader
// never sees half an identifier.
bool WriteIdentifierFile(const std::string& path, const std::string& text)
{
    const std::string temporary = path + ".tmp";
    unlink(temporary.c_str());
    const int descriptor = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (descriptor < 0)
        return false;
    const std::string line = text + "\n";
    const bool written =
        write(descriptor, line.data(), line.size()) == static_cast<ssize_t>(line.size()) && fsync(descriptor) == 0;
    close(descriptor);
    if (!written || rename(temporary.c_str(), path.c_str()) != 0)
    {
        unlink(temporary.c_str());
        return false;
    }
    return true;
}
}

bool IsUUIDText(const std::string& text)
{
    if (text.size() != kUUIDTextLength)
        return false;
    for (size_t i = 0; i < text.size(); ++i)
    {
        const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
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
    std::filesystem::create_directories(folder, error);
    if (!CreateGUID(bytes))
    {
        ErrorStringF("The installation identifier could not be made: the system gave no randomness");
        return std::string();
    }
    identifier = FormatUUID(bytes);
    if (!WriteIdentifierFile(path, identifier))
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
