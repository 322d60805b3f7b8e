#pragma once

namespace corvane
{
class String;
}

namespace System::IO
{
// System.IO.Path, the part script code uses here.
struct Path
{
    // The two parts joined with '/': an empty part gives the other unchanged, a second part that
    // is absolute replaces the first. A null part raises System.ArgumentNullException.
    static corvane::String* Combine(corvane::String* first, corvane::String* second);
    // A name of eight and three characters (lower-case letters and digits) from the system's
    // random source, for a file or folder that must not be guessed.
    static corvane::String* GetRandomFileName();
};
}
