#pragma once

#include <cstddef>
#include <cstdint>

// Handles of the script runtime as the engine sees them. The engine never looks inside a script
// object or class: it reaches them only through the scripting layer (ScriptingApi.h and its
// neighbours) and the installed runtime (ScriptingRuntime.h).
namespace corvane
{
class Object;
class Class;
class Type;
class Image;
class Domain;
class Thread;
class String;
class ArrayBase;
struct Field;
struct Method;
}
namespace System
{
class Exception;
}

typedef corvane::Object* ScriptingObjectPtr;
typedef const corvane::Class* ScriptingClassPtr;
typedef const corvane::Type* ScriptingTypePtr;
typedef const corvane::Field* ScriptingFieldPtr;
typedef const corvane::Image* ScriptingImagePtr;
typedef corvane::Domain* ScriptingDomainPtr;
typedef corvane::Thread* ScriptingThreadPtr;
typedef corvane::String* ScriptingStringPtr;
typedef corvane::ArrayBase* ScriptingArrayPtr;
typedef System::Exception* ScriptingExceptionPtr;

// A method handle: the method paired with a flag byte (0 for every handle made here).
struct ScriptingMethodPtr
{
    ScriptingMethodPtr() = default;
    ScriptingMethodPtr(std::nullptr_t) {}
    ScriptingMethodPtr(const corvane::Method* method, uint8_t flag = 0) : method(method), flag(flag) {}

    bool IsNull() const { return method == nullptr; }
    explicit operator bool() const { return method != nullptr; }
    bool operator==(const ScriptingMethodPtr& other) const { return method == other.method; }

    const corvane::Method* method = nullptr;
    uint8_t flag = 0;
};

// A garbage-collector handle that keeps a script object alive; 0 is no handle.
typedef uint32_t ScriptingGCHandle;

// What a new handle does beyond keeping its object alive.
enum class GCHandleKind
{
    kNormal,
    // The object also never moves.
    kPinned,
    // Does not keep the object alive: reads null once the object has been collected, so the
    // object's finalizer can run while the handle's owner still exists.
    kWeak,
};
