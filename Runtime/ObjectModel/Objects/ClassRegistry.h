#pragma once

#include "Runtime/CoreServices/Memory/MemoryAllocation.h"
#include "Runtime/CoreServices/Strings/CoreString.h"
#include "Runtime/ObjectModel/Objects/Object.h"

#include <cstdint>
#include <new>
#include <type_traits>

template<class T>
class dynamic_array;

// Allocates an instance with the label and constructs it; null when the class cannot be created.
typedef Object* (*ObjectFactoryFunction)(MemoryLabel label, ObjectCreationMode mode);
// A class's registration function, and its post-initialisation, graphics-initialisation and
// clean-up callbacks.
typedef void (*RegisterClassFunction)();
typedef void (*ClassCallbackFunction)();

// The callbacks a class may add to its declaration.
struct ClassCallbacks
{
    ClassCallbackFunction postInitialize = nullptr;
    ClassCallbackFunction graphicsInitialize = nullptr;
    ClassCallbackFunction cleanup = nullptr;
};

// The factory of a concrete class T constructed as T(label, mode).
template<class T>
Object* ProduceObjectOfClass(MemoryLabel label, ObjectCreationMode mode)
{
    constexpr int alignment = alignof(T) > 16 ? static_cast<int>(alignof(T)) : 16;
    void* memory = AllocateWithLabel(sizeof(T), alignment, label, kAllocateOptionNone, __FILE__, __LINE__);
    if (memory == nullptr)
        return nullptr;
    try
    {
        return new (memory) T(label, mode);
    }
    catch (...)
    {
        FreeWithLabel(memory, label);
        throw;
    }
}

// The factory of an abstract class: it has no instances of its own.
Object* ProduceAbstractClass(MemoryLabel label, ObjectCreationMode mode);

// Which classes FindAllDerivedClasses lists.
enum class DerivedClasses
{
    kIncludingAbstract,
    kConcreteOnly,
};

// Class IDs, names, base classes and factories of every engine class. Filled once at start-up on
// the main thread (declarations, then Initialize) and read without locks afterwards.
class ClassRegistry
{
public:
    // The class-ID space: every registered ID is below this.
    static constexpr int32_t kClassCount = 327;

    struct ClassRecord
    {
        // Null for a class without a base or whose base is not registered.
        const ClassRecord* base;
        // Null for classes that cannot be created.
        ObjectFactoryFunction factory;
        int32_t classID;
        // Not copied: registered names are static texts.
        const char* name;
        int32_t instanceSize;
        bool isAbstract;
    };

    struct ClassDeclaration
    {
        RegisterClassFunction registerClass;
        ClassCallbackFunction postInitialize;
        ClassCallbackFunction graphicsInitialize;
        ClassCallbackFunction cleanup;
    };

    // Stores the class's four callbacks. A second declaration of an ID logs an error and replaces
    // the first.
    static void DeclareClass(int32_t classID, RegisterClassFunction registerClass, ClassCallbackFunction postInitialize,
                             ClassCallbackFunction graphicsInitialize, ClassCallbackFunction cleanup);
    // Records the class unless its ID is registered already. baseClassID -1: no base.
    static void RegisterClass(int32_t classID, int32_t baseClassID, const char* name, int32_t instanceSize,
                              ObjectFactoryFunction factory, bool isAbstract);
    static const ClassRecord* FindClass(int32_t classID);

    // Runs every declared registration function in ascending class-ID order, then builds the
    // registered-class set and the derivation matrix.
    static void Initialize();
    // Each non-null callback of the kind, in ascending class-ID order. The clean-up pass also frees
    // the declaration table.
    static void CallPostInitializeCallbacks();
    static void CallGraphicsInitializeCallbacks();
    static void CallCleanupCallbacks();

    // A new object of the class with the label. With an instance ID: mode 0 registers it under the
    // object lock, mode 2 without taking the lock (the caller holds it), mode 1 leaves it out of
    // the map. Without one (0): mode 2 allocates a run-time ID and registers without the lock,
    // every other mode registers with a new run-time ID under the lock. Null for an unregistered
    // or abstract class or one without factory.
    static Object* Produce(int32_t classID, int32_t instanceID, MemoryLabel label, ObjectCreationMode mode);

    // "" when the class is not registered.
    static const char* ClassIDToName(int32_t classID);
    // -1 when no class has the name.
    static int32_t NameToClassID(const char* name);
    static int32_t NameToClassID(const CoreString& name) { return NameToClassID(name.c_str()); }
    // 0 when the class has no base (or is not registered).
    static int32_t GetSuperClassID(int32_t classID);

    // True when base is the class itself or one of its ancestors: one bit of the derivation matrix.
    // False before Initialize and for IDs outside the class-ID space.
    static bool IsDerivedFrom(int32_t derivedClassID, int32_t baseClassID)
    {
        const uint32_t* matrix = s_DerivationMatrix;
        if (matrix == nullptr || static_cast<uint32_t>(derivedClassID) >= static_cast<uint32_t>(kClassCount) ||
            static_cast<uint32_t>(baseClassID) >= static_cast<uint32_t>(kClassCount))
            return false;
        const uint32_t bit = static_cast<uint32_t>(derivedClassID * kClassCount + baseClassID);
        return ((matrix[bit >> 5] >> (bit & 31)) & 1) != 0;
    }

    // Appends, in ascending ID order, every registered class that is the base or derives from it.
    static void FindAllDerivedClasses(int32_t baseClassID, dynamic_array<int32_t>& result, DerivedClasses which);

private:
    friend struct ClassRegistryData;
    static const uint32_t* s_DerivationMatrix;
};

// The registration function of a built class, taken from what its type says: T::kClassID,
// T::kClassName, T::Super (the base, registered first when it is not yet) and sizeof(T); a factory
// constructing T unless kIsAbstractClass<T>. The root class names no Super and has no factory.
template<class T>
void RegisterClassFromType()
{
    int32_t baseClassID = -1;
    ObjectFactoryFunction factory = nullptr;
    if constexpr (requires { typename T::Super; })
    {
        typedef typename T::Super Super;
        static_assert(std::is_base_of_v<Super, T> && !std::is_same_v<Super, T>, "Super names a base class of T");
        static_assert(T::kClassID != Super::kClassID, "a registered class names its own class ID");
        baseClassID = Super::kClassID;
        if (ClassRegistry::FindClass(baseClassID) == nullptr)
            RegisterClassFromType<Super>();
        if constexpr (kIsAbstractClass<T>)
            factory = &ProduceAbstractClass;
        else
            factory = &ProduceObjectOfClass<T>;
    }
    ClassRegistry::RegisterClass(T::kClassID, baseClassID, T::kClassName, static_cast<int32_t>(sizeof(T)), factory,
                                 kIsAbstractClass<T>);
}
