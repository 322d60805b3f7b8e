#pragma once

#include "Platform/Corvane/Array.h"

namespace corvane
{
class String;
}

namespace System::IO
{
// System.IO.Directory, the part script code uses here.
struct Directory
{
    // Whether a directory exists at the path; false for null, empty, a plain file or a path that
    // cannot be inspected.
    static bool Exists(corvane::String* path);
    // Makes the directory and the missing folders above it; one that exists already is no error.
    // Each folder made is flushed into its parent, so it survives a crash once this returns.
    // Null raises System.ArgumentNullException, an empty path System.ArgumentException, a file in
    // the way or another failure System.IO.IOException (no permission:
    // System.UnauthorizedAccessException), with the host's reason.
    static void CreateDirectory(corvane::String* path);
    // The paths (the folder joined with the name) of the plain files directly in the folder whose
    // names match the pattern ('*' any run of characters, '?' one), sorted by name. A missing folder
    // raises System.IO.DirectoryNotFoundException; null arguments System.ArgumentNullException.
    static corvane::Array<corvane::String*>* GetFiles(corvane::String* path, corvane::String* searchPattern);
};
}
