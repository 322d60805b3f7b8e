#pragma once

#include "Platform/Corvane/Array.h"
#include "Platform/Corvane/String.h"

#include <cstdint>
#include <string>

// Small files of the widget kit in one folder. Only a plain file name is accepted (no folder
// separator, not "." or "..", no NUL, at most 255 bytes), so a name from data can never reach a
// file outside the folder; a write goes to a temporary file that is renamed over the old one, so
// a failed write never leaves a truncated file.
class KitFiles
{
public:
    static constexpr size_t kLongestFileName = 255;

    // True for a name that stays inside the folder.
    static bool IsPlainFileName(corvane::String* fileName);
    // Null bytes delete the file (true when it is gone afterwards); otherwise the file holds
    // exactly the bytes. A refused name or a failed write logs an error and gives false.
    static bool SaveBytesIn(const std::string& folder, corvane::String* fileName, corvane::Array<uint8_t>* bytes);
    // The file's bytes; null when it does not exist, cannot be read or the name is refused.
    static corvane::Array<uint8_t>* LoadBytesFrom(const std::string& folder, corvane::String* fileName);
};
