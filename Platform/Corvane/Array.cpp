#include "Platform/Corvane/Array.h"

#include "Platform/Corvane/Exceptions.h"

#include <cstring>
#include <map>
#include <mutex>
#include <string>
#include <utility>

namespace corvane
{
namespace
{
struct ArrayClasses
{
    std::mutex mutex;
    std::map<std::pair<const Class*, int>, Class*> classes;
};

ArrayClasses& GetArrayClasses()
{
    // Never destroyed: it outlives every static destructor that may still reach it at exit.
    static ArrayClasses& classes = *new ArrayClasses;
    return classes;
}
}

void* ArrayBase::GetElementAddress(size_t index)
{
    if (index >= m_Length)
        RaiseException(CoreLibrary().GetImage(), "System", "IndexOutOfRangeException",
                       "Index was outside the bounds of the array.");
    return static_cast<char*>(GetElements()) + index * GetElementSize();
}

const Class& ArrayClassOf(const Class& elementClass, int rank, ObjectConstructor arraysOfThisConstructor)
{
    // Every array allocation asks: the common case reads the element class's cache, lock-free.
    if (rank == 1)
    {
        const Class* cached = elementClass.GetCachedArrayClass();
        if (cached != nullptr && (arraysOfThisConstructor == nullptr || cached->GetArrayConstructor() != nullptr))
            return *cached;
    }
    ArrayClasses& arrays = GetArrayClasses();
    std::lock_guard<std::mutex> lock(arrays.mutex);
    Class*& klass = arrays.classes[{&elementClass, rank}];
    if (klass == nullptr)
    {
        // Array classes live for the process, like every class.
        std::string name =
            std::string(elementClass.GetName()).append("[").append(static_cast<size_t>(rank - 1), ',').append("]");
        klass = new Class(elementClass.GetNamespace(), strdup(name.c_str()), &ClassOf<ArrayBase>(),
                          elementClass.GetImage(), kClassPublic | kClassSealed | kClassSerializable);
        klass->SetKind(TypeKind::kSZArray);
        klass->SetElementClass(&elementClass, rank);
        klass->SetInstanceSize(ArrayBase::kElementsOffset);
        // What reflection lists as the array's constructor: it takes the length. Arrays are made
        // by NewArray; the record has no compiled body.
        Method constructor;
        constructor.name = ".ctor";
        constructor.flags = kMethodPublic;
        constructor.returnType = TypeOf<void>();
        constructor.parameters = {TypeOf<int32_t>()};
        klass->AddMethod(std::move(constructor));
    }
    if (arraysOfThisConstructor != nullptr && klass->GetArrayConstructor() == nullptr)
        klass->SetArrayConstructor(arraysOfThisConstructor);
    if (rank == 1)
        elementClass.SetCachedArrayClass(*klass);
    return *klass;
}

ArrayBase* NewArray(const Class& elementClass, int64_t length)
{
    if (length < 0)
        RaiseException(CoreLibrary().GetImage(), "System", "OverflowException",
                       "Arithmetic operation resulted in an overflow.");
    const Class& arrayClass = ArrayClassOf(elementClass);
    const size_t elementSize = elementClass.GetArrayElementSize();
    if (elementSize != 0 && static_cast<uint64_t>(length) > (SIZE_MAX - ArrayBase::kElementsOffset) / elementSize)
        throw std::bad_alloc();
    void* memory =
        AllocateObjectMemory(arrayClass, ArrayBase::kElementsOffset + static_cast<size_t>(length) * elementSize);
    // Typed as the C++ code that declared the element type sees it (Array<T>).
    ObjectConstructor construct = elementClass.GetArrayConstructor();
    ArrayBase* array = static_cast<ArrayBase*>(construct != nullptr ? construct(memory) : new (memory) ArrayBase);
    array->InitializeClass(arrayClass);
    array->m_Length = static_cast<size_t>(length);
    return array;
}
}

CORVANE_DEFINE_CLASS(corvane::ArrayBase, corvane::CoreLibrary, "System", "Array",
                     corvane::kClassPublic | corvane::kClassAbstract | corvane::kClassSerializable,
                     CORVANE_METHOD(get_Length), CORVANE_METHOD(IsReadOnly))
