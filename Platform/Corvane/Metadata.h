#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <vector>

// Class metadata of the script runtime: what message dispatch by name, script serialization and
// the engine's lookups read. Records are built once by the declaration kit (DeclarationKit.h) and
// never change afterwards, so they are read without locks.

namespace corvane
{
class Class;
class Object;
class Image;

// Element type codes of the common type system.
enum class TypeKind : uint8_t
{
    kVoid = 0x01,
    kBoolean = 0x02,
    kChar = 0x03,
    kI1 = 0x04,
    kU1 = 0x05,
    kI2 = 0x06,
    kU2 = 0x07,
    kI4 = 0x08,
    kU4 = 0x09,
    kI8 = 0x0a,
    kU8 = 0x0b,
    kR4 = 0x0c,
    kR8 = 0x0d,
    kString = 0x0e,
    kValueType = 0x11,
    kClass = 0x12,
    kGenericInstance = 0x15,
    kIntPtr = 0x18,
    kUIntPtr = 0x19,
    kObject = 0x1c,
    kSZArray = 0x1d,
};

// Type attribute bits.
enum ClassFlags : uint32_t
{
    kClassNotPublic = 0x0,
    kClassPublic = 0x1,
    kClassNestedPublic = 0x2,
    kClassNestedPrivate = 0x3,
    kClassInterface = 0x20,
    kClassAbstract = 0x80,
    kClassSealed = 0x100,
    kClassSerializable = 0x2000,
};

// Field attribute bits; the access level is the low bits.
enum FieldFlags : uint16_t
{
    kFieldPrivate = 0x1,
    kFieldFamily = 0x4,
    kFieldPublic = 0x6,
    kFieldAccessMask = 0x7,
    kFieldStatic = 0x10,
    kFieldInitOnly = 0x20,
    kFieldLiteral = 0x40,
    kFieldNotSerialized = 0x80,
};

// Method attribute bits.
enum MethodFlags : uint16_t
{
    kMethodPrivate = 0x1,
    kMethodFamily = 0x4,
    kMethodPublic = 0x6,
    kMethodStatic = 0x10,
    kMethodVirtual = 0x40,
    kMethodAbstract = 0x400,
};

// Resolves a class on first use; field, parameter and attribute types are held this way so that
// classes that name each other can be declared in any order.
typedef const Class& (*ClassResolver)();

// A type as fields, parameters and results use it: a class, by value or by reference.
class Type
{
public:
    Type(const Class& klass, bool byReference) : m_Class(&klass), m_ByReference(byReference) {}
    TypeKind GetKind() const;
    const Class& GetClass() const { return *m_Class; }
    bool IsByReference() const { return m_ByReference; }

private:
    const Class* m_Class;
    bool m_ByReference;
};

// A type named before its class is resolved.
struct TypeReference
{
    ClassResolver resolve;
    bool byReference;
    const Type& Resolve() const;
};

struct Field
{
    const char* name;
    TypeReference type;
    // Byte offset in the object, the 16-byte header counted (also for the fields of value types).
    uint32_t offset;
    uint16_t flags;
    std::vector<ClassResolver> attributes;
    // Static fields: where the value lives; literal fields: their constant value.
    void* staticAddress;
    int64_t literalValue;
    const Class* declaringClass;

    bool IsStatic() const { return (flags & (kFieldStatic | kFieldLiteral)) != 0; }
    const Type& GetType() const { return type.Resolve(); }
    bool HasAttribute(const Class& attribute) const;
};

// Calls the compiled method: the receiver (null for static methods) and one pointer per
// argument: the address of a value, or the object itself for a reference. Returns the result,
// values boxed, or null.
typedef Object* (*MethodInvoker)(Object* self, void** arguments);

struct Method
{
    const char* name;
    uint16_t flags;
    TypeReference returnType;
    std::vector<TypeReference> parameters;
    // Null for a generic method that is not instantiated: it cannot be called.
    MethodInvoker invoker;
    bool isGenericDefinition;
    bool isGenericInstance;
    std::vector<ClassResolver> attributes;
    const Class* declaringClass;

    bool IsStatic() const { return (flags & kMethodStatic) != 0; }
    int GetParameterCount() const { return static_cast<int>(parameters.size()); }
    bool HasAttribute(const Class& attribute) const;
};

// Places a new, default-initialised instance of the compiled class in zeroed memory.
typedef Object* (*ObjectConstructor)(void* memory);

class Class
{
public:
    Class(const char* namespaceName, const char* name, const Class* parent, Image* image, uint32_t flags);
    Class(const Class&) = delete;
    Class& operator=(const Class&) = delete;

    const char* GetNamespace() const { return m_Namespace; }
    const char* GetName() const { return m_Name; }
    const Class* GetParent() const { return m_Parent; }
    const Class* GetDeclaringClass() const;
    Image* GetImage() const { return m_Image; }
    uint32_t GetFlags() const { return m_Flags; }
    TypeKind GetKind() const { return m_Kind; }
    const Type& GetType() const { return m_ByValue; }
    const Type& GetByReferenceType() const { return m_ByReference; }

    // Bytes of an instance, the 16-byte header counted (value types: of their boxed form).
    uint32_t GetInstanceSize() const { return m_InstanceSize; }
    // Bytes of one element when the class is an array's element type.
    uint32_t GetArrayElementSize() const;
    bool IsValueType() const { return m_IsValueType; }
    bool IsEnum() const { return m_ElementClass != nullptr && m_IsValueType && m_Rank == 0; }
    bool IsInterface() const { return (m_Flags & kClassInterface) != 0; }
    bool IsAbstract() const { return (m_Flags & kClassAbstract) != 0; }
    bool IsGenericDefinition() const { return m_IsGenericDefinition; }
    bool IsGenericInstance() const { return m_GenericDefinition != nullptr; }
    const Class* GetGenericDefinition() const { return m_GenericDefinition; }
    bool IsArray() const { return m_Rank > 0; }
    int GetRank() const { return m_Rank; }
    // Arrays: the element class; enums: the underlying integer class.
    const Class* GetElementClass() const { return m_ElementClass; }
    bool HasFinalizer() const { return m_HasFinalizer; }
    // True when instances may hold references the collector must trace.
    bool HasReferences() const;

    // True when this class is the other one or derives from it; implemented interfaces count only
    // when countInterfaces is set.
    bool IsSubclassOf(const Class& other, bool countInterfaces) const;
    bool HasAttribute(const Class& attribute) const;

    const std::vector<Field>& GetFields() const { return m_Fields; }
    const std::vector<Method>& GetMethods() const { return m_Methods; }
    // Own field of that name, or null.
    const Field* FindField(const char* name) const;
    // Own method of that name and parameter count (-1: any), or null.
    const Method* FindMethod(const char* name, int parameterCount) const;
    // Follows the parents as well.
    const Method* FindMethodInHierarchy(const char* name, int parameterCount) const;

    ObjectConstructor GetConstructor() const { return m_Constructor; }
    // Places a new array whose elements are of this class, typed as the C++ code sees it.
    ObjectConstructor GetArrayConstructor() const { return m_ArrayConstructor.load(std::memory_order_acquire); }
    // The one-dimensional array class of this element class, once made (see ArrayClassOf).
    const Class* GetCachedArrayClass() const { return m_ArrayClass.load(std::memory_order_acquire); }
    void SetCachedArrayClass(const Class& arrayClass) const
    {
        m_ArrayClass.store(&arrayClass, std::memory_order_release);
    }
    // "Namespace.Name", with enclosing classes joined by '/'.
    const char* GetFullName() const;

    // Filled in by the declaration kit and the runtime while the class is built.
    void SetValueType(uint32_t valueSize, TypeKind kind);
    void SetKind(TypeKind kind);
    void SetInstanceSize(uint32_t size) { m_InstanceSize = size; }
    void SetConstructor(ObjectConstructor constructor) { m_Constructor = constructor; }
    void SetArrayConstructor(ObjectConstructor constructor)
    {
        m_ArrayConstructor.store(constructor, std::memory_order_release);
    }
    void SetElementClass(const Class* element, int rank);
    void SetGenericDefinition(const Class* definition) { m_GenericDefinition = definition; }
    void MarkGenericDefinition() { m_IsGenericDefinition = true; }
    void MarkHasFinalizer() { m_HasFinalizer = true; }
    void SetDeclaringClass(ClassResolver declaring) { m_DeclaringClass = declaring; }
    void AddField(Field field);
    void AddMethod(Method method);
    void AddInterface(ClassResolver interface) { m_Interfaces.push_back(interface); }
    void AddAttribute(ClassResolver attribute) { m_Attributes.push_back(attribute); }

private:
    const char* m_Namespace;
    const char* m_Name;
    const Class* m_Parent;
    Image* m_Image;
    uint32_t m_Flags;
    TypeKind m_Kind = TypeKind::kClass;
    Type m_ByValue;
    Type m_ByReference;
    uint32_t m_InstanceSize = 16;
    uint32_t m_ValueSize = 0;
    bool m_IsValueType = false;
    bool m_IsGenericDefinition = false;
    bool m_HasFinalizer = false;
    int m_Rank = 0;
    const Class* m_ElementClass = nullptr;
    const Class* m_GenericDefinition = nullptr;
    ClassResolver m_DeclaringClass = nullptr;
    ObjectConstructor m_Constructor = nullptr;
    // Array classes get theirs when C++ code first names an array of them, possibly later.
    std::atomic<ObjectConstructor> m_ArrayConstructor{nullptr};
    std::vector<Field> m_Fields;
    std::vector<Method> m_Methods;
    std::vector<ClassResolver> m_Interfaces;
    std::vector<ClassResolver> m_Attributes;
    mutable const char* m_FullName = nullptr;
    mutable std::atomic<const Class*> m_ArrayClass{nullptr};
};
}
