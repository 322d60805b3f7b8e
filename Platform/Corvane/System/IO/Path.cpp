/*
 * Joins path parts as text, without touching the file system, and makes random file names.
 */
#include "Platform/Corvane/System/IO/Path.h"

#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/String.h"

#include <random>
#include <string>

namespace System::IO
{
corvane::String* Path::Combine(corvane::String* first, corvane::String* second)
{
    if (first == nullptr)
        corvane::Raise(corvane::CreateArgumentNullException("path1"));
    if (second == nullptr)
        corvane::Raise(corvane::CreateArgumentNullException("path2"));
    if (second->GetLength() == 0)
        return first;
    // "/a" with "/b" gives "/b"; the emptiness tests come first, so indexing the first and last
    // characters is valid.
    if (first->GetLength() == 0 || second->GetChars()[0] == u'/')
        return second;
    if (first->GetChars()[first->GetLength() - 1] == u'/')
        return corvane::String::Concat(first, second);
    return corvane::String::Concat(first, corvane::String::New("/"), second);
}

corvane::String* Path::GetRandomFileName()
{
    static constexpr char kAlphabet[] = "abcdefghijklmnopqrstuvwxyz012345";
    std::random_device source;
    std::string name;
    for (int i = 0; i < 11; ++i)
    {
        // The dot goes in before the ninth character, making 12 in total.
        if (i == 8)
            name += '.';
        // The alphabet has 32 characters, so the remainder is always a valid index.
        name += kAlphabet[source() % 32];
    }
    return corvane::String::New(name.c_str());
}
}
