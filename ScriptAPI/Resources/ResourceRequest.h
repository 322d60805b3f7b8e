#pragma once

#include "ScriptAPI/Coroutines/AsyncOperation.h"

namespace corvane
{
class String;
}

namespace System
{
class Type;
}

namespace KestrumEngine
{
class Object;

// An asynchronous load of a resource; it keeps the requested path and type, so it is never passed
// by value to native code.
class ResourceRequest : public AsyncOperation
{
    CORVANE_CLASS(ResourceRequest, AsyncOperation)
    // Loaded by path and type at every read: the request keeps no asset of its own.
    KestrumEngine::Object* get_asset();

    corvane::String* m_Path = nullptr;
    System::Type* m_Type = nullptr;
};
}
