#include "Platform/Corvane/System/Environment.h"

#include "Platform/Corvane/Exceptions.h"

#include <cstdlib>

namespace System
{
corvane::String* Environment::GetEnvironmentVariable(corvane::String* name)
{
    if (name == nullptr)
        corvane::Raise(corvane::CreateArgumentNullException("variable"));
    const char* value = std::getenv(name->ToUtf8().c_str());
    return value != nullptr ? corvane::String::New(value) : nullptr;
}
}

CORVANE_DEFINE_CLASS(System::Environment, corvane::CoreLibrary, "System", "Environment",
                     corvane::kClassPublic | corvane::kClassSealed | corvane::kClassAbstract,
                     CORVANE_METHOD(GetEnvironmentVariable))
