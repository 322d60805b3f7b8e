#pragma once

#include "Platform/Corvane/Array.h"
#include "Platform/Corvane/DeclarationKit.h"

namespace System::IO
{
// System.IO.File: the whole-file operations the scripts use. Failures raise the IO exceptions
// with the host's reason (FileNotFoundException for a missing source, IOException for an existing
// destination that may not be overwritten); a null path ArgumentNullException.
class File : public corvane::Object
{
    CORVANE_CLASS(File, corvane::Object)

public:
    static corvane::Array<uint8_t>* ReadAllBytes(corvane::String* path);
    // Copies the file's bytes to a new file (mode 0644 less the process mask), or over an existing
    // one when overwrite is set; a destination left half written is removed.
    static void Copy(corvane::String* source, corvane::String* destination, bool overwrite);
    static bool Exists(corvane::String* path);
    // Removes the file; a file that is not there is no error, a directory raises IOException.
    static void Delete(corvane::String* path);
    // Writes the bytes to a file that must not exist yet, never through a link at the path, created
    // with the Unix permission bits (less the process mask): an existing path raises IOException and
    // is left alone; a file left half written is removed.
    static void WriteAllBytesExclusive(corvane::String* path, corvane::Array<uint8_t>* bytes, int32_t unixCreateMode);
};
}
