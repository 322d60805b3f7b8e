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
};
}
