#include "Platform/Corvane/System/TypeObject.h"

#include "Platform/Corvane/GCHeap.h"
#include "Platform/Corvane/String.h"

#include <map>
#include <mutex>

namespace corvane
{
namespace
{
struct TypeObjects
{
    std::mutex mutex;
    // The values point into uncollectable memory, which the collector never frees.
    std::map<const Class*, Object*> objects;
};

TypeObjects& GetTypeObjects()
{
    // Never destroyed: type objects live as long as the process.
    static TypeObjects& typeObjects = *new TypeObjects;
    return typeObjects;
}
}

Object* NewTypeObject(const Class& klass)
{
    const Class& typeClass = ClassOf<System::Type>();
    void* memory = GC_MALLOC_UNCOLLECTABLE(typeClass.GetInstanceSize());
    if (memory == nullptr)
        throw std::bad_alloc();
    auto* type = new (memory) System::Type;
    type->InitializeClass(typeClass);
    type->m_Class = &klass;
    return type;
}

Object* GetTypeObject(const Class& klass)
{
    TypeObjects& typeObjects = GetTypeObjects();
    std::lock_guard<std::mutex> lock(typeObjects.mutex);
    Object*& object = typeObjects.objects[&klass];
    if (object == nullptr)
        object = NewTypeObject(klass);
    return object;
}

const Class* ClassFromTypeObject(Object* typeObject)
{
    if (typeObject == nullptr || !typeObject->GetClass().IsSubclassOf(ClassOf<System::Type>(), false))
        return nullptr;
    return static_cast<System::Type*>(typeObject)->GetDescribedClass();
}

std::string GetTypeName(const corvane::Type& type)
{
    std::string name = type.GetClass().GetFullName();
    if (type.IsByReference())
        name += '&';
    return name;
}
}

namespace System
{
corvane::String* Type::get_FullName()
{
    return corvane::String::New(m_Class->GetFullName());
}
}

CORVANE_DEFINE_CLASS(System::Type, corvane::CoreLibrary, "System", "Type",
                     corvane::kClassPublic | corvane::kClassSerializable, CORVANE_METHOD(get_FullName))
