/*
 * Creates the class records at the root of the type system: the built-in value types, Void,
 * Object, and the abstract bases ValueType, Enum and Attribute. Each built-in type gets a
 * CorvaneClassOf overload chosen by a pointer to the C++ type, which builds its record on the
 * first call and returns the same one afterwards. Registration goes through those same functions,
 * so a lookup and the registry share one record.
 */
#include "Platform/Corvane/System/BaseTypes.h"

#include <cstring>

namespace corvane
{
namespace
{
// A built-in value type of the core library: no fields of its own, its value is the data.
Class& BuiltInValueType(const char* name, uint32_t size, TypeKind kind)
{
    // Asking for ValueType's class here makes its record available as the base, whichever type is
    // requested first.
    Class& klass = detail::NewClassRecord(&CoreLibrary().GetImage(), "System", name, &ClassOf<System::ValueType>(),
                                          kClassPublic | kClassSealed | kClassSerializable, true);
    klass.SetValueType(size, kind);
    return klass;
}
}

// The pointer parameter only selects the overload and is never read, which is why the registration
// passes null. The function-local static lets static initializers in other source files ask for a
// class in any order. The array constructor is set before the record is handed out, so no caller
// sees it without one.
#define CORVANE_BUILT_IN(CppType, name, kind)                                                                          \
    const Class& CorvaneClassOf(CppType*)                                                                              \
    {                                                                                                                  \
        static const Class& klass = []() -> const Class& {                                                             \
            Class& record = BuiltInValueType(name, sizeof(CppType), kind);                                             \
            record.SetArrayConstructor(&ConstructArray<CppType>);                                                      \
            return record;                                                                                             \
        }();                                                                                                           \
        return klass;                                                                                                  \
    }                                                                                                                  \
    CORVANE_REGISTER([]() -> const Class& { return CorvaneClassOf(static_cast<CppType*>(nullptr)); });

// The size comes from sizeof of the C++ type, so each row must pair a type with the kind of the
// same width.
CORVANE_BUILT_IN(bool, "Boolean", TypeKind::kBoolean)
CORVANE_BUILT_IN(char16_t, "Char", TypeKind::kChar)
CORVANE_BUILT_IN(int8_t, "SByte", TypeKind::kI1)
CORVANE_BUILT_IN(uint8_t, "Byte", TypeKind::kU1)
CORVANE_BUILT_IN(int16_t, "Int16", TypeKind::kI2)
CORVANE_BUILT_IN(uint16_t, "UInt16", TypeKind::kU2)
CORVANE_BUILT_IN(int32_t, "Int32", TypeKind::kI4)
CORVANE_BUILT_IN(uint32_t, "UInt32", TypeKind::kU4)
CORVANE_BUILT_IN(int64_t, "Int64", TypeKind::kI8)
CORVANE_BUILT_IN(uint64_t, "UInt64", TypeKind::kU8)
CORVANE_BUILT_IN(float, "Single", TypeKind::kR4)
CORVANE_BUILT_IN(double, "Double", TypeKind::kR8)
CORVANE_BUILT_IN(void*, "IntPtr", TypeKind::kIntPtr)

const Class& CorvaneClassOf(void*)
{
    // The parameter void* stands for void itself; IntPtr, whose C++ type is void*, is selected by
    // void**. Void has size 0 and gets no array constructor, since C++ has no arrays of void.
    static const Class& klass = BuiltInValueType("Void", 0, TypeKind::kVoid);
    return klass;
}
CORVANE_REGISTER([]() -> const Class& { return CorvaneClassOf(static_cast<void*>(nullptr)); });

const Class& Object::CorvaneStaticClass()
{
    static const Class& klass = []() -> const Class& {
        // The null base marks Object as the root of the hierarchy.
        Class& record = detail::NewClassRecord(&CoreLibrary().GetImage(), "System", "Object", nullptr,
                                               kClassPublic | kClassSerializable, true);
        record.SetKind(TypeKind::kObject);
        record.SetConstructor(&detail::ConstructObject<Object>);
        // Arrays of Object hold pointers to objects, whereas those of the built-in types above
        // hold the values themselves.
        record.SetArrayConstructor(&ConstructArray<Object*>);
        return record;
    }();
    return klass;
}
CORVANE_REGISTER(&Object::CorvaneStaticClass);
}

CORVANE_DEFINE_CLASS(System::ValueType, corvane::CoreLibrary, "System", "ValueType",
                     corvane::kClassPublic | corvane::kClassAbstract | corvane::kClassSerializable)
CORVANE_DEFINE_CLASS(System::Enum, corvane::CoreLibrary, "System", "Enum",
                     corvane::kClassPublic | corvane::kClassAbstract | corvane::kClassSerializable)
CORVANE_DEFINE_CLASS(System::Attribute, corvane::CoreLibrary, "System", "Attribute",
                     corvane::kClassPublic | corvane::kClassAbstract | corvane::kClassSerializable)
