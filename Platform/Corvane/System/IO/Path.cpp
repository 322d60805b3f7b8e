#include "Platform/Corvane/System/IO/Path.h"

#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/String.h"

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
    if (first->GetLength() == 0 || second->GetChars()[0] == u'/')
        return second;
    if (first->GetChars()[first->GetLength() - 1] == u'/')
        return corvane::String::Concat(first, second);
    return corvane::String::Concat(first, corvane::String::New("/"), second);
}
}
