#pragma once

#include "Runtime/CoreServices/Containers/LabelledAllocator.h"
#include "Runtime/CoreServices/Utilities/FileTimeStamp.h"
#include "Runtime/FileSystems/FileEntry.h"

#include <cstdint>
#include <vector>

// One record of a folder listing: only the entry's path is filled.
struct FileEntryInfo
{
    FileEntry entry;
    FileTimeStamp lastModified;
    bool isDirectory;
    bool isSymLink;
    bool isHidden;
};

// A folder listing: a class rather than a typedef, so that the file system's headers can declare it
// without <vector>.
class FileEntryInfoList : public std::vector<FileEntryInfo, stl_allocator<FileEntryInfo, MemoryLabel::DynamicArray>>
{
    typedef std::vector<FileEntryInfo, stl_allocator<FileEntryInfo, MemoryLabel::DynamicArray>> Base;

public:
    using Base::Base;
};

// Whether a listing keeps the record under the filter flags: the type flags first, the name
// flags only for records the type flags kept.
bool PassesEnumerationFilter(const FileEntryInfo& info, uint32_t flags);
