#pragma once

#include "Runtime/CoreServices/Memory/MemoryLabel.h"

class FileEntry;
class IFile;

// Binds the entry to a new adapter whose file operations go to the file. The entry is meant for
// exactly one FileAccessor: opening it binds the accessor's copy to the file; closing that copy
// destroys the adapter and, when the entry owns the file, closes the file and frees it with the
// label. Until that close the file (when not owned) must outlive the accessor.
void CreateIFileEntry(MemoryLabel label, IFile* file, bool takeOwnership, FileEntry& entry);
