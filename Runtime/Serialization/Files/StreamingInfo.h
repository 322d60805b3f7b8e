#pragma once

#include "Runtime/CoreServices/Strings/CoreString.h"

#include <cstddef>
#include <cstdint>

// A reference to data kept outside the object (a texture's pixels in a companion resource file):
// the byte offset and size in that file and the file's path as stored.
struct StreamingInfo
{
    uint32_t offset = 0;
    uint32_t size = 0;
    CoreString path;

    static const char* GetTypeString() { return "StreamingInfo"; }
    static constexpr size_t kMinimumStreamedSize = 12;
    static constexpr bool kMightContainReferences = false;

    // "offset" and "size" ("unsigned int"), then "path" ("string", aligned after its characters).
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(offset, "offset");
        transfer.Transfer(size, "size");
        transfer.Transfer(path, "path");
    }
};

// The file a stored streaming path names, resolved against the folder (or archive) of the
// serialized file that holds the reference. The stored path must stay inside that folder: a path
// that is absolute or names another archive or root, or that has a ".." component, is refused
// with an error, so data can only come from the owning file's companions. False (and resolved
// empty) for a refused or empty path.
bool ResolveStreamedDataPath(const char* owningFilePath, const char* storedPath, CoreString& resolved);
