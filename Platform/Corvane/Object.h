#pragma once

#include <cstddef>
#include <cstdint>
#include <new>

// Script objects live in the collector's heap. Every one starts with a 16-byte header: the C++
// virtual table pointer and the object's class. References between script objects are plain
// pointers in fields; the collector finds them by scanning the heap, the stacks of attached
// threads and the registers. A pointer in memory the collector does not scan (malloc, new,
// std containers with the standard allocator) does not keep its object alive: hold such
// references through a Handle (Handle.h) or a rooted container (RootedContainers.h).

namespace corvane
{
class Class;

class Object
{
public:
    using CorvaneSelf = Object;
    using Super = void;
    // System.Object.
    static const Class& CorvaneStaticClass();

    Object() = default;
    virtual ~Object() = default;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    const Class& GetClass() const { return *m_Class; }

    // Identity and hashing of the base library; strings and boxed values compare their contents.
    virtual bool Equals(Object* other) { return other == this; }
    virtual int32_t GetHashCode();
    // Runs when the collector has found the object unreachable, for classes declared with a
    // finalizer (on the thread that calls RunPendingFinalizers).
    virtual void Finalize() {}

    // The class pointer is written once, by the allocation functions.
    void InitializeClass(const Class& klass) { m_Class = &klass; }

private:
    const Class* m_Class = nullptr;
};

constexpr size_t kObjectHeaderSize = 16;
static_assert(sizeof(Object) == kObjectHeaderSize, "script objects start with a 16-byte header");

// Returns zeroed collector memory for an instance of the class (instance size or the given size)
// with its class set but nothing constructed; finalizers registered as the class asks.
// Throws std::bad_alloc when the heap is exhausted.
void* AllocateObjectMemory(const Class& klass, size_t size);

// A new instance of the class, default-constructed by the class's compiled constructor, after
// the class initialiser has run; no script constructor runs. Null for classes that cannot be
// instantiated (abstract, interface).
Object* NewObject(const Class& klass);

// The object's value data: the address just after the header.
inline void* ObjectData(Object* object)
{
    return reinterpret_cast<char*>(object) + kObjectHeaderSize;
}
}

namespace corvane
{
// A new boxed copy of a value of a value-type class (its value size in bytes read from value;
// a null value gives a zeroed box).
Object* Box(const Class& valueClass, const void* value);
// The address of a boxed value.
inline void* Unbox(Object* boxed)
{
    return ObjectData(boxed);
}
}
