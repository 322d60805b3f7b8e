#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <utility>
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

// A type named before its class is resolved; the runtime's own records (classes and methods
// closed at run time) name an existing class directly instead.
struct TypeReference
{
    ClassResolver resolve = nullptr;
    bool byReference = false;
    const Class* known = nullptr;
    const Type& Resolve() const;
    const Class& ResolveClass() const { return known != nullptr ? *known : resolve(); }
};

// One constant a custom attribute is built with: a constructor argument or a field's value, as
// the compiler of attribute arguments allows them (numbers, enum values, text, a type, null).
struct AttributeValue
{
    enum class Kind : uint8_t
    {
        kNull,
        kBoolean,
        kInteger,
        kReal,
        kText,
        kType,
    };
    Kind kind = Kind::kNull;
    int64_t integer = 0;
    double real = 0.0;
    const char* text = nullptr;
    ClassResolver type = nullptr;
};

// A custom attribute on a class, field or method: its class, the arguments its constructor is
// run with and the fields set afterwards. Instances are made when asked for (CustomAttributes.h).
struct AttributeDescription
{
    ClassResolver attributeClass = nullptr;
    std::vector<AttributeValue> arguments;
    std::vector<std::pair<const char*, AttributeValue>> fields;
};

bool HasAttributeOfClass(const std::vector<AttributeDescription>& attributes, const Class& attribute);

struct Field
{
    const char* name = nullptr;
    TypeReference type{};
    // Byte offset in the object, the 16-byte header counted (also for the fields of value types).
    uint32_t offset = 0;
    uint16_t flags = 0;
    std::vector<AttributeDescription> attributes;
    // Static fields: where the value lives.
    void* staticAddress = nullptr;
    // Literal fields: the constant's bytes, as many as the field's type has (a float or double
    // constant keeps its exact bits).
    uint64_t literalBits = 0;
    const Class* declaringClass = nullptr;

    bool IsStatic() const { return (flags & (kFieldStatic | kFieldLiteral)) != 0; }
    bool IsLiteral() const { return (flags & kFieldLiteral) != 0; }
    const Type& GetType() const { return type.Resolve(); }
    bool HasAttribute(const Class& attribute) const { return HasAttributeOfClass(attributes, attribute); }
    // The address of a static field's value, or of a literal field's constant; null for instance
    // fields.
    const void* GetStaticValueAddress() const;
};

// Calls the compiled method: the receiver (null for static methods; a boxed value for methods of
// value types) and one pointer per argument: the address of a value, or the object itself for a
// reference. The result is written to *result when result is not null: the value's bytes, or
// the object pointer for a reference. The caller's slot must be as large as the result type's
// value (ResultSlot serves every type).
typedef void (*MethodInvoker)(Object* self, void** arguments, void* result);

// A slot large enough for any method result: a reference, a built-in value or a value type of up
// to 64 bytes. Results of larger value types are boxed by the invoke functions instead.
struct alignas(16) ResultSlot
{
    static constexpr size_t kSize = 64;
    unsigned char bytes[kSize];
};

// What a method hands back, known when it is declared: nothing, an object, or a value of the
// result type's class.
enum class ResultKind : uint8_t
{
    kVoid,
    kReference,
    kValue,
};

struct CallPlan;

// What the invoke functions work out about a method on its first call (CallPlan.h): kept with the
// method, so that later calls skip the work. A copy of a method starts without one.
class CallPlanSlot
{
public:
    CallPlanSlot() = default;
    CallPlanSlot(const CallPlanSlot&) {}
    CallPlanSlot& operator=(const CallPlanSlot&) { return *this; }
    ~CallPlanSlot();
    const CallPlan* Get() const { return m_Plan.load(std::memory_order_acquire); }
    // Keeps the plan unless another thread kept one first; returns the one kept.
    const CallPlan& Keep(CallPlan* plan) const;

private:
    mutable std::atomic<CallPlan*> m_Plan{nullptr};
};

struct Method
{
    const char* name = nullptr;
    uint16_t flags = 0;
    TypeReference returnType{};
    ResultKind resultKind = ResultKind::kVoid;
    std::vector<TypeReference> parameters;
    // Null for an abstract method and for a generic method that is not instantiated: neither can
    // be called.
    MethodInvoker invoker = nullptr;
    bool isGenericDefinition = false;
    bool isGenericInstance = false;
    std::vector<AttributeDescription> attributes;
    const Class* declaringClass = nullptr;
    // An instantiated generic method: its type arguments (Generics.h).
    std::vector<TypeReference> genericArguments;
    CallPlanSlot callPlan;

    bool IsStatic() const { return (flags & kMethodStatic) != 0; }
    bool IsConstructor() const;
    int GetParameterCount() const { return static_cast<int>(parameters.size()); }
    bool HasAttribute(const Class& attribute) const { return HasAttributeOfClass(attributes, attribute); }
    // True when both take the same parameters: the same class, by value or by reference, at
    // every position.
    bool HasSameParameters(const Method& other) const;
    // True when the parameter classes are exactly these (by-reference parameters never match).
    bool HasParameterClasses(const Class* const* classes, int count) const;
};

// Places a new, default-initialised instance of the compiled class in zeroed memory.
typedef Object* (*ObjectConstructor)(void* memory);
// The class initialiser (static constructor) of a class: runs once, before the class is first
// used (ClassInitialization.h).
typedef void (*ClassInitializer)();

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
    // The built-in value types that have a type code of their own (Boolean, Char, the integers,
    // Single, Double, IntPtr, UIntPtr).
    bool IsPrimitive() const;
    bool IsGenericDefinition() const { return m_IsGenericDefinition; }
    bool IsGenericInstance() const { return m_GenericDefinition != nullptr; }
    const Class* GetGenericDefinition() const { return m_GenericDefinition; }
    // A generic definition's number of type parameters, and its compiled instance over
    // System.Object (null: none).
    int GetGenericParameterCount() const { return m_GenericParameterCount; }
    ClassResolver GetSharedInstance() const { return m_SharedInstance; }
    // A generic instance's type arguments, in order.
    int GetGenericArgumentCount() const { return static_cast<int>(m_GenericArguments.size()); }
    const Class& GetGenericArgument(int index) const;
    bool IsArray() const { return m_Rank > 0; }
    int GetRank() const { return m_Rank; }
    // Arrays: the element class; enums: the underlying integer class.
    const Class* GetElementClass() const { return m_ElementClass; }
    bool HasFinalizer() const { return m_HasFinalizer; }
    // The finalizer only releases what the object holds (an engine record, a handle): it runs
    // through the collector's release queue instead of its finalizer table (Collector.h).
    bool HasReleaseFinalizer() const { return m_HasReleaseFinalizer; }
    // True when instances may hold references the collector must trace.
    bool HasReferences() const;

    // True when this class is the other one or derives from it; implemented interfaces count only
    // when countInterfaces is set.
    bool IsSubclassOf(const Class& other, bool countInterfaces) const;
    bool HasAttribute(const Class& attribute) const { return HasAttributeOfClass(m_Attributes, attribute); }
    const std::vector<AttributeDescription>& GetAttributes() const { return m_Attributes; }
    // The interfaces the class itself lists (not its parents').
    const std::vector<ClassResolver>& GetInterfaces() const { return m_Interfaces; }

    const std::vector<Field>& GetFields() const { return m_Fields; }
    const std::vector<Method>& GetMethods() const { return m_Methods; }
    // Own field of that name, or null.
    const Field* FindField(const char* name) const;
    // Own method of that name and parameter count (-1: any), or null.
    const Method* FindMethod(const char* name, int parameterCount) const;
    // Own method of that name taking exactly these parameter classes, or null.
    const Method* FindMethod(const char* name, const Class* const* parameterClasses, int count) const;
    // Follows the parents as well.
    const Method* FindMethodInHierarchy(const char* name, int parameterCount) const;
    // The class's own constructor without parameters, null when it declares none: looked up by
    // name once, since every script object a load makes is constructed through it.
    const Method* GetParameterlessConstructor() const;

    ObjectConstructor GetConstructor() const { return m_Constructor; }
    // Places a new array whose elements are of this class, typed as the C++ code sees it.
    ObjectConstructor GetArrayConstructor() const { return m_ArrayConstructor.load(std::memory_order_acquire); }
    // The one-dimensional array class of this element class, once made (see ArrayClassOf).
    const Class* GetCachedArrayClass() const { return m_ArrayClass.load(std::memory_order_acquire); }
    void SetCachedArrayClass(const Class& arrayClass) const
    {
        m_ArrayClass.store(&arrayClass, std::memory_order_release);
    }
    // "Namespace.Name", with enclosing classes joined by '/' (a generic instance has its
    // definition's name: the arguments are GetGenericArgument's).
    const char* GetFullName() const;

    // The class initialiser, null when the class has none; its state belongs to
    // ClassInitialization.cpp.
    ClassInitializer GetInitializer() const { return m_Initializer; }
    // The class whose compiled code instances run: itself, or for a class closed at run time the
    // compiled instance it shares code (and statics) with.
    const Class& GetCodeClass() const { return m_CodeClass != nullptr ? *m_CodeClass : *this; }
    std::atomic<uint8_t>& InitializationState() const { return m_InitializationState; }
    uint32_t& InitializationFailure() const { return m_InitializationFailure; }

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
    // Makes the class a generic instance of the definition over the arguments (type code 0x15).
    void SetGenericInstance(const Class& definition, std::vector<TypeReference> arguments);
    // Makes the class a generic definition of that many type parameters; the shared instance,
    // when given, is its compiled instance over System.Object (Generics.h).
    void MarkGenericDefinition(int parameterCount, ClassResolver sharedInstance)
    {
        m_IsGenericDefinition = true;
        m_GenericParameterCount = parameterCount;
        m_SharedInstance = sharedInstance;
    }
    // A class that declares a finalizer of its own has it run from the finalizer table, also
    // below a class whose finalizer only releases.
    void MarkHasFinalizer()
    {
        m_HasFinalizer = true;
        m_HasReleaseFinalizer = false;
    }
    void MarkHasReleaseFinalizer()
    {
        m_HasFinalizer = true;
        m_HasReleaseFinalizer = true;
    }
    // How the collector allocates instances, worked out on the first allocation (Collector.cpp).
    std::atomic<uint8_t>& AllocationKind() const { return m_AllocationKind; }
    void SetInitializer(ClassInitializer initializer) { m_Initializer = initializer; }
    void SetDeclaringClass(ClassResolver declaring) { m_DeclaringClass = declaring; }
    void AddField(Field field);
    void AddMethod(Method method);
    void AddInterface(ClassResolver interface) { m_Interfaces.push_back(interface); }
    void AddAttribute(AttributeDescription attribute) { m_Attributes.push_back(std::move(attribute)); }
    // A class closed at run time shares the compiled layout and code of another instance of its
    // definition: size, constructors, fields, methods, interfaces and attributes.
    void ShareCompiledMembers(const Class& compiled);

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
    bool m_HasReleaseFinalizer = false;
    mutable std::atomic<uint8_t> m_AllocationKind{0};
    int m_Rank = 0;
    const Class* m_ElementClass = nullptr;
    const Class* m_GenericDefinition = nullptr;
    std::vector<TypeReference> m_GenericArguments;
    int m_GenericParameterCount = 0;
    ClassResolver m_SharedInstance = nullptr;
    ClassResolver m_DeclaringClass = nullptr;
    ObjectConstructor m_Constructor = nullptr;
    ClassInitializer m_Initializer = nullptr;
    const Class* m_CodeClass = nullptr;
    mutable std::atomic<uint8_t> m_InitializationState{0};
    // A GC handle on the exception the initialiser raised, 0 while it has not failed.
    mutable uint32_t m_InitializationFailure = 0;
    // Array classes get theirs when C++ code first names an array of them, possibly later.
    std::atomic<ObjectConstructor> m_ArrayConstructor{nullptr};
    std::vector<Field> m_Fields;
    std::vector<Method> m_Methods;
    // GetParameterlessConstructor's answer, valid while the flag is set; a method added clears it.
    mutable std::atomic<const Method*> m_ParameterlessConstructor{nullptr};
    mutable std::atomic<bool> m_ParameterlessConstructorKnown{false};
    std::vector<ClassResolver> m_Interfaces;
    std::vector<AttributeDescription> m_Attributes;
    mutable const char* m_FullName = nullptr;
    mutable std::atomic<const Class*> m_ArrayClass{nullptr};
};
}
