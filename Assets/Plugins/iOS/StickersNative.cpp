/*
 * Collects sticker entries and exports them as a JSON file in an app group's container.
 * StickersBegin empties the list, StickersAdd appends to it, and StickersWrite renders it and
 * replaces the file. Writing does not empty the list, so a second write without StickersBegin
 * repeats the same entries. One lock guards the list, its counter and the version override.
 */
#include "Assets/Plugins/iOS/StickersNative.h"

#include "Platform/Corvane/String.h"
#include "Platform/Services/AppGroupContainer.h"
#include "Platform/Shell/DeviceProfile.h"
#include "ScriptAPI/Logging/Debug.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <optional>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

namespace
{
std::mutex s_StickerLock;
std::string s_StickerSystemVersion;
// The pending list in the order of adding: member name, then (name, file name).
std::vector<std::pair<std::string, std::pair<std::string, std::string>>> s_PendingStickers;
// Returns to 0 together with the list, so member names start at sticker_0 and do not repeat within
// one list.
int s_StickerCounter = 0;

std::string StickerText(const char* text)
{
    return text != nullptr ? std::string(text) : std::string();
}

std::string StickerJsonString(const std::string& text)
{
    std::string quoted = "\"";
    for (const char c : text)
    {
        switch (c)
        {
        case '"': quoted += "\\\""; break;
        case '\\': quoted += "\\\\"; break;
        case '/': quoted += "\\/"; break;
        case '\n': quoted += "\\n"; break;
        case '\r': quoted += "\\r"; break;
        case '\t': quoted += "\\t"; break;
        case '\b': quoted += "\\b"; break;
        case '\f': quoted += "\\f"; break;
        default:
            // char may be signed, and without the cast the bytes of multi-byte UTF-8 characters
            // would compare below 0x20 and be escaped. With it they pass through unchanged.
            if (static_cast<unsigned char>(c) < 0x20)
            {
                // Holds a backslash, the letter u, four hex digits and the NUL, seven bytes in
                // all. Byte 0x01, for example, ends in 0001.
                char escape[8];
                std::snprintf(escape, sizeof escape, "\\u%04x", static_cast<unsigned>(static_cast<unsigned char>(c)));
                quoted += escape;
            }
            else
                quoted += c;
        }
    }
    return quoted + "\"";
}

// Reads the shared list without locking, so the caller must hold s_StickerLock. The array has a
// single object whose members are the stickers; with no stickers that object is empty.
std::string StickerStateText()
{
    std::string text = "{\n  \"stickers\" : [\n    {\n";
    for (size_t i = 0; i < s_PendingStickers.size(); ++i)
    {
        const auto& [member, sticker] = s_PendingStickers[i];
        text += "      " + StickerJsonString(member) + " : {\n";
        text += "        \"name\" : " + StickerJsonString(sticker.first) + ",\n";
        text += "        \"filename\" : " + StickerJsonString(sticker.second) + "\n";
        // A comma follows each sticker but the last, since JSON allows no trailing one.
        text += i + 1 < s_PendingStickers.size() ? "      },\n" : "      }\n";
    }
    return text + "    }\n  ]\n}";
}
}

extern "C" bool StickersIsOsSupported()
{
    std::string version;
    {
        std::lock_guard<std::mutex> lock(s_StickerLock);
        version = s_StickerSystemVersion;
    }
    if (version.empty())
        version = shell::GetDeviceProfile().systemVersion;
    // Compared as numbers: "9.3" is below 10.0, though as text it would sort after it.
    return std::strtod(version.c_str(), nullptr) >= kFirstStickerSystemVersion;
}

extern "C" void StickersBegin()
{
    std::lock_guard<std::mutex> lock(s_StickerLock);
    s_PendingStickers.clear();
    s_StickerCounter = 0;
}

extern "C" void StickersAdd(const char* name, const char* fileName)
{
    std::lock_guard<std::mutex> lock(s_StickerLock);
    const std::string member = "sticker_" + std::to_string(s_StickerCounter++);
    s_PendingStickers.push_back({member, {StickerText(name), StickerText(fileName)}});
}

extern "C" void StickersWrite(const char* groupId)
{
    const std::optional<std::string> container = services::ContainerPathForGroup(StickerText(groupId));
    if (!container.has_value())
    {
        StickersLog(("Stickers: the group '" + StickerText(groupId) + "' has no container").c_str());
        return;
    }
    std::string text;
    {
        // The lock covers just the rendering, so the slow file work below does not hold up other
        // callers.
        std::lock_guard<std::mutex> lock(s_StickerLock);
        text = StickerStateText();
    }
    const std::string path = *container + kStickerStateFile;
    // Placed beside the target, so the rename stays within one directory and replaces the old file
    // in one step. A reader finds the old list or the new one, not half of either.
    const std::string temporary = path + ".tmp";
    FILE* file = std::fopen(temporary.c_str(), "wb");
    bool written = file != nullptr;
    if (written)
    {
        written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
        // The call stands before "&& written" here and below so that it runs even after an earlier
        // step failed; otherwise a failed write would skip fclose and leak the file.
        written = std::fflush(file) == 0 && written;
        // Forces the data to storage before the rename puts the new file in the old one's place.
        written = ::fsync(fileno(file)) == 0 && written;
        written = std::fclose(file) == 0 && written;
    }
    if (!written || std::rename(temporary.c_str(), path.c_str()) != 0)
    {
        // Clears away a partial temporary file, while an earlier state file keeps its contents.
        std::remove(temporary.c_str());
        StickersLog(("Stickers: " + path + " could not be written").c_str());
    }
}

extern "C" char* StickersContainerPath(const char* groupId)
{
    const std::string path = services::ContainerPathForGroup(StickerText(groupId)).value_or(std::string());
    auto* copy = static_cast<char*>(std::malloc(path.size() + 1));
    if (copy != nullptr)
        std::memcpy(copy, path.c_str(), path.size() + 1);
    return copy;
}

extern "C" void StickersLog(const char* text)
{
    KestrumEngine::Debug::Log(corvane::String::New(StickerText(text).c_str()));
}

void SetStickersSystemVersion(const char* version)
{
    std::lock_guard<std::mutex> lock(s_StickerLock);
    s_StickerSystemVersion = version != nullptr ? version : "";
}
