/*
 * Looks up environment variables and the program's arguments and turns the native strings into
 * runtime String objects; neither method keeps state, and the macro at the end registers both on a
 * class that is sealed and abstract at once.
 */
#include "Platform/Corvane/System/Environment.h"

#include "Platform/Corvane/Domain.h"
#include "Platform/Corvane/Exceptions.h"

#include <cstdlib>

namespace System
{
corvane::String* Environment::GetEnvironmentVariable(corvane::String* name)
{
    if (name == nullptr)
        corvane::Raise(corvane::CreateArgumentNullException("variable"));
    // The converted name is a temporary that lasts until this statement ends, which is long enough
    // for getenv to read it.
    const char* value = std::getenv(name->ToUtf8().c_str());
    // A variable that is set but empty gives an empty string, not null.
    return value != nullptr ? corvane::String::New(value) : nullptr;
}

corvane::Array<corvane::String*>* Environment::GetCommandLineArgs()
{
    const std::vector<std::string>& arguments = corvane::GetCommandLineArguments();
    auto* array = corvane::Array<corvane::String*>::New(static_cast<int64_t>(arguments.size()));
    for (size_t i = 0; i < arguments.size(); ++i)
        (*array)[i] = corvane::String::New(arguments[i].c_str());
    return array;
}
}

CORVANE_DEFINE_CLASS(System::Environment, corvane::CoreLibrary, "System", "Environment",
                     corvane::kClassPublic | corvane::kClassSealed | corvane::kClassAbstract,
                     CORVANE_METHOD(GetEnvironmentVariable), CORVANE_METHOD(GetCommandLineArgs))
