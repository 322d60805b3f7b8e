#pragma once

// The declaration kit: how C++ script code describes its classes to the runtime. One short form
// per class, checked by the compiler where it can be:
//
//   // Player.h
//   class Player : public KestrumEngine::MonoBehaviour
//   {
//       CORVANE_CLASS(Player, KestrumEngine::MonoBehaviour)
//       int32_t m_Health;
//       void Update();
//   };
//
//   // Player.cpp
//   CORVANE_DEFINE_CLASS(Player, GameAssembly, "Game", "Player", corvane::kClassPublic,
//                        CORVANE_FIELD(m_Health, corvane::kFieldPublic), CORVANE_METHOD(Update))
//
// Field offsets come from offsetof and field types from the members' C++ types, so metadata and
// layout cannot disagree; a field whose C++ type is not a script type does not compile. Value
// types (CORVANE_VALUE_TYPE) state their size, which is static_asserted, and enums are declared
// beside themselves (CORVANE_DECLARE_ENUM). Every definition registers its class with its
// assembly before main runs.

#include "Platform/Corvane/Assembly.h"
#include "Platform/Corvane/Metadata.h"
#include "Platform/Corvane/Object.h"

#include <cstddef>
#include <tuple>
#include <type_traits>
#include <utility>

namespace corvane
{
template<class T>
class Array;
// Places a new Array<T> (defined with Array, in Array.h).
template<class T>
Object* ConstructArray(void* memory);

// Classes of the built-in value types, by their C++ types.
const Class& CorvaneClassOf(bool*);
const Class& CorvaneClassOf(char16_t*);
const Class& CorvaneClassOf(int8_t*);
const Class& CorvaneClassOf(uint8_t*);
const Class& CorvaneClassOf(int16_t*);
const Class& CorvaneClassOf(uint16_t*);
const Class& CorvaneClassOf(int32_t*);
const Class& CorvaneClassOf(uint32_t*);
const Class& CorvaneClassOf(int64_t*);
const Class& CorvaneClassOf(uint64_t*);
const Class& CorvaneClassOf(float*);
const Class& CorvaneClassOf(double*);
const Class& CorvaneClassOf(void**);
// The class of void, for methods without a result.
const Class& CorvaneClassOf(void*);

template<class T>
concept ScriptReference = std::is_pointer_v<T> && std::is_base_of_v<Object, std::remove_cv_t<std::remove_pointer_t<T>>>;

// The script class of a C++ type: a declared class or value type, an enum declared with
// CORVANE_DECLARE_ENUM, a built-in value type, or a pointer to a script class (a reference).
template<class T>
const Class& ClassOf()
{
    using Plain = std::remove_cv_t<T>;
    if constexpr (ScriptReference<Plain>)
        return ClassOf<std::remove_cv_t<std::remove_pointer_t<Plain>>>();
    else if constexpr (requires { typename Plain::CorvaneSelf; })
    {
        static_assert(std::is_same_v<typename Plain::CorvaneSelf, Plain>,
                      "every script class names itself with CORVANE_CLASS or CORVANE_VALUE_TYPE");
        return Plain::CorvaneStaticClass();
    }
    else
        return CorvaneClassOf(static_cast<Plain*>(nullptr));
}

// The type of a field, parameter or result of C++ type T: a reference parameter (T&) is a
// by-reference type.
template<class T>
TypeReference TypeOf()
{
    if constexpr (std::is_lvalue_reference_v<T>)
        return TypeReference{&ClassOf<std::remove_reference_t<T>>, true};
    else
        return TypeReference{&ClassOf<T>, false};
}

namespace detail
{
template<class F>
struct FunctionTraits;

template<class R, class... A>
struct FunctionTraits<R (*)(A...)>
{
    using Result = R;
    using Owner = void;
    using Arguments = std::tuple<A...>;
    static constexpr bool kIsStatic = true;
};
template<class R, class... A>
struct FunctionTraits<R (*)(A...) noexcept> : FunctionTraits<R (*)(A...)>
{
};
template<class R, class C, class... A>
struct FunctionTraits<R (C::*)(A...)>
{
    using Result = R;
    using Owner = C;
    using Arguments = std::tuple<A...>;
    static constexpr bool kIsStatic = false;
};
template<class R, class C, class... A>
struct FunctionTraits<R (C::*)(A...) const> : FunctionTraits<R (C::*)(A...)>
{
};
template<class R, class C, class... A>
struct FunctionTraits<R (C::*)(A...) noexcept> : FunctionTraits<R (C::*)(A...)>
{
};
template<class R, class C, class... A>
struct FunctionTraits<R (C::*)(A...) const noexcept> : FunctionTraits<R (C::*)(A...)>
{
};

// One argument as the invoker receives it: a reference is the object itself; a value or a
// by-reference parameter is the address of the value. A boolean is true for any non-zero byte.
template<class A>
decltype(auto) ArgumentFrom(void* argument)
{
    if constexpr (ScriptReference<A>)
        return static_cast<A>(static_cast<Object*>(argument));
    else if constexpr (std::is_lvalue_reference_v<A>)
        return *static_cast<std::remove_reference_t<A>*>(argument);
    else if constexpr (std::is_same_v<std::remove_cv_t<A>, bool>)
        return *static_cast<const uint8_t*>(argument) != 0;
    else
        return std::remove_cv_t<A>(*static_cast<std::remove_cv_t<A>*>(argument));
}

template<class R>
Object* BoxResult(R&& result)
{
    using Plain = std::remove_cvref_t<R>;
    if constexpr (ScriptReference<Plain>)
        return static_cast<Object*>(result);
    else
    {
        Plain value = result;
        return Box(ClassOf<Plain>(), &value);
    }
}

// The receiver of an instance method: the object itself, or a boxed value's data.
template<class Owner>
Owner* ReceiverFrom(Object* self)
{
    if constexpr (std::is_base_of_v<Object, Owner>)
        return static_cast<Owner*>(self);
    else
        return static_cast<Owner*>(Unbox(self));
}

template<auto Function>
Object* MethodThunk([[maybe_unused]] Object* self, [[maybe_unused]] void** arguments)
{
    using Traits = FunctionTraits<decltype(Function)>;
    using Result = typename Traits::Result;
    constexpr size_t kCount = std::tuple_size_v<typename Traits::Arguments>;
    return [&]<size_t... I>(std::index_sequence<I...>)->Object*
    {
        auto call = [&]() -> decltype(auto) {
            if constexpr (Traits::kIsStatic)
                return Function(ArgumentFrom<std::tuple_element_t<I, typename Traits::Arguments>>(arguments[I])...);
            else
                return (ReceiverFrom<typename Traits::Owner>(self)->*Function)(
                    ArgumentFrom<std::tuple_element_t<I, typename Traits::Arguments>>(arguments[I])...);
        };
        if constexpr (std::is_void_v<Result>)
        {
            call();
            return nullptr;
        }
        else
            return BoxResult(call());
    }
    (std::make_index_sequence<kCount>{});
}

template<class... A>
std::vector<TypeReference> ParameterTypes(std::tuple<A...>*)
{
    return {TypeOf<A>()...};
}

template<class... Attributes>
std::vector<ClassResolver> AttributeList()
{
    return {&ClassOf<Attributes>...};
}

struct FieldItem
{
    Field field;
    template<class... Attributes>
    FieldItem With() &&
    {
        field.attributes = AttributeList<Attributes...>();
        return std::move(*this);
    }
};

struct MethodItem
{
    Method method;
    template<class... Attributes>
    MethodItem With() &&
    {
        method.attributes = AttributeList<Attributes...>();
        return std::move(*this);
    }
    MethodItem AsGenericInstance() &&
    {
        method.isGenericInstance = true;
        return std::move(*this);
    }
};

struct InterfacesItem
{
    std::vector<ClassResolver> interfaces;
};
struct AttributesItem
{
    std::vector<ClassResolver> attributes;
};
struct DeclaringClassItem
{
    ClassResolver declaring;
};
struct FinalizerItem
{
};
struct GenericDefinitionItem
{
};
struct KindItem
{
    TypeKind kind;
};

template<class F>
FieldItem MakeField(const char* name, size_t offset, uint16_t flags)
{
    return FieldItem{Field{name, TypeOf<F>(), static_cast<uint32_t>(offset), flags, {}, nullptr, 0, nullptr}};
}

template<class F>
FieldItem MakeStaticField(const char* name, F* address, uint16_t flags)
{
    return FieldItem{Field{name, TypeOf<F>(), 0, static_cast<uint16_t>(flags | kFieldStatic), {}, address, 0, nullptr}};
}

template<auto Function>
MethodItem MakeMethod(const char* name, uint16_t flags = kMethodPublic)
{
    using Traits = FunctionTraits<decltype(Function)>;
    if (Traits::kIsStatic)
        flags |= kMethodStatic;
    return MethodItem{Method{name,
                             flags,
                             TypeOf<typename Traits::Result>(),
                             ParameterTypes(static_cast<typename Traits::Arguments*>(nullptr)),
                             &MethodThunk<Function>,
                             false,
                             false,
                             {},
                             nullptr}};
}

// Registers the class with its image before main runs.
struct ClassRegistrar
{
    explicit ClassRegistrar(ClassResolver resolve);
};

// Adds the built pieces to a class under construction.
class ClassBuilder
{
public:
    ClassBuilder(Class& klass, bool valueType) : m_Class(klass), m_ValueType(valueType) {}
    template<class... Items>
    void Add(Items&&... items)
    {
        (AddOne(std::forward<Items>(items)), ...);
    }

private:
    void AddOne(FieldItem&& item);
    void AddOne(MethodItem&& item);
    void AddOne(InterfacesItem&& item);
    void AddOne(AttributesItem&& item);
    void AddOne(DeclaringClassItem&& item);
    void AddOne(FinalizerItem&& item);
    void AddOne(GenericDefinitionItem&& item);
    void AddOne(KindItem&& item);

    Class& m_Class;
    bool m_ValueType;
};

// The class record, before its fields and methods are added (registered with the image unless
// it is a generic instance).
Class& NewClassRecord(Image* image, const char* namespaceName, const char* name, const Class* parent, uint32_t flags,
                      bool registerWithImage);
const Class& ValueTypeBaseClass();
const Class& EnumBaseClass();

template<class T>
Object* ConstructObject(void* memory)
{
    return new (memory) T;
}

template<class T, class Describe>
const Class& BuildReferenceClass(Image* image, const char* namespaceName, const char* name, uint32_t flags,
                                 Describe describe, const Class* genericDefinition = nullptr)
{
    static_assert(std::is_base_of_v<Object, T>, "a script class derives from corvane::Object");
    const Class* parent = nullptr;
    if constexpr (!std::is_void_v<typename T::Super>)
        parent = &ClassOf<typename T::Super>();
    Class& klass = NewClassRecord(image, namespaceName, name, parent, flags, genericDefinition == nullptr);
    klass.SetInstanceSize(sizeof(T));
    klass.SetArrayConstructor(&ConstructArray<T*>);
    klass.SetGenericDefinition(genericDefinition);
    if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>)
    {
        if ((flags & (kClassAbstract | kClassInterface)) == 0)
            klass.SetConstructor(&ConstructObject<T>);
    }
    ClassBuilder builder(klass, false);
    describe(builder);
    return klass;
}

template<class T, class Describe>
const Class& BuildValueType(Image* image, const char* namespaceName, const char* name, uint32_t flags,
                            Describe describe)
{
    static_assert(std::is_trivially_copyable_v<T> && std::is_standard_layout_v<T>,
                  "a value type is a plain record: trivially copyable, standard layout");
    Class& klass = NewClassRecord(image, namespaceName, name, &ValueTypeBaseClass(), flags | kClassSealed, true);
    klass.SetValueType(sizeof(T), TypeKind::kValueType);
    klass.SetArrayConstructor(&ConstructArray<T>);
    ClassBuilder builder(klass, true);
    describe(builder);
    return klass;
}

template<class T, class Describe>
const Class& BuildInterface(Image* image, const char* namespaceName, const char* name, uint32_t flags,
                            Describe describe)
{
    Class& klass = NewClassRecord(image, namespaceName, name, nullptr, flags | kClassInterface | kClassAbstract, true);
    klass.SetArrayConstructor(&ConstructArray<Object*>);
    ClassBuilder builder(klass, false);
    describe(builder);
    return klass;
}

// The enum's instance field "value__" and one literal field per named value.
Class& NewEnumRecord(Image* image, const char* namespaceName, const char* name, uint32_t flags,
                     ClassResolver underlying);
FieldItem MakeEnumValue(const char* name, int64_t value, ClassResolver enumClass);

template<class E, class Describe>
const Class& BuildEnum(Image* image, const char* namespaceName, const char* name, uint32_t flags, Describe describe)
{
    static_assert(std::is_enum_v<E>);
    Class& klass = NewEnumRecord(image, namespaceName, name, flags, &ClassOf<std::underlying_type_t<E>>);
    klass.SetArrayConstructor(&ConstructArray<E>);
    ClassBuilder builder(klass, true);
    describe(builder);
    return klass;
}
}

// Pieces a definition may list besides fields and methods.
template<class... Interfaces>
detail::InterfacesItem Implements()
{
    return {{&ClassOf<Interfaces>...}};
}
template<class... Attributes>
detail::AttributesItem ClassAttributes()
{
    return {detail::AttributeList<Attributes...>()};
}
template<class Outer>
detail::DeclaringClassItem NestedIn()
{
    return {&ClassOf<Outer>};
}
// Instances run Object::Finalize once the collector finds them unreachable (inherited).
inline detail::FinalizerItem WithFinalizer()
{
    return {};
}
// The class is a generic type definition (List`1), not an instantiation.
inline detail::GenericDefinitionItem GenericDefinition()
{
    return {};
}
// The runtime's own classes with a type code of their own (System.String).
inline detail::KindItem WithKind(TypeKind kind)
{
    return {kind};
}
// A method of an interface or an abstract class: name and signature, no body; calls dispatch to
// the receiver's implementation.
template<class Signature>
detail::MethodItem AbstractMethod(const char* name, uint16_t flags = kMethodPublic)
{
    using Traits = detail::FunctionTraits<Signature*>;
    return {Method{name,
                   static_cast<uint16_t>(flags | kMethodVirtual | kMethodAbstract),
                   TypeOf<typename Traits::Result>(),
                   detail::ParameterTypes(static_cast<typename Traits::Arguments*>(nullptr)),
                   nullptr,
                   false,
                   false,
                   {},
                   nullptr}};
}
// A generic method that is not instantiated: found in metadata, never matched by lookups by name.
detail::MethodItem GenericMethodDefinition(const char* name, int parameterCount, uint16_t flags = kMethodPublic);
// A constant field (const or static readonly value known when compiling).
template<class T>
detail::FieldItem LiteralField(const char* name, int64_t value, uint16_t flags = kFieldPrivate)
{
    return {Field{name,
                  TypeOf<T>(),
                  0,
                  static_cast<uint16_t>(flags | kFieldStatic | kFieldLiteral),
                  {},
                  nullptr,
                  value,
                  nullptr}};
}
}

#define CORVANE_CONCAT_INNER(a, b) a##b
#define CORVANE_CONCAT(a, b) CORVANE_CONCAT_INNER(a, b)

// First line of a script class's body; the members after it are public until said otherwise.
#define CORVANE_CLASS(Self, Base)                                                                                      \
public:                                                                                                                \
    using CorvaneSelf = Self;                                                                                          \
    using Super = Base;                                                                                                \
    static const corvane::Class& CorvaneStaticClass();

// First line of a value type's or an interface's body.
#define CORVANE_VALUE_TYPE(Self)                                                                                       \
public:                                                                                                                \
    using CorvaneSelf = Self;                                                                                          \
    static const corvane::Class& CorvaneStaticClass();
#define CORVANE_INTERFACE(Self) CORVANE_VALUE_TYPE(Self)

// Beside an enum, in its namespace.
#define CORVANE_DECLARE_ENUM(Enum) const corvane::Class& CorvaneClassOf(Enum*);

// offsetof of a member of a class with a virtual table is well defined for the single inheritance
// script classes use; the warning about non-standard layouts is quieted around the kit's own
// definitions only.
#define CORVANE_OFFSETOF(Self, member) offsetof(Self, member)
#define CORVANE_QUIET_OFFSETOF_BEGIN                                                                                   \
    _Pragma("GCC diagnostic push") _Pragma("GCC diagnostic ignored \"-Winvalid-offsetof\"")
#define CORVANE_QUIET_OFFSETOF_END _Pragma("GCC diagnostic pop")

// The items of a definition.
#define CORVANE_FIELD(member, flags)                                                                                   \
    corvane::detail::MakeField<decltype(Self::member)>(#member, CORVANE_OFFSETOF(Self, member), (flags))
#define CORVANE_STATIC_FIELD(member, flags) corvane::detail::MakeStaticField(#member, &Self::member, (flags))
#define CORVANE_METHOD(member, ...) corvane::detail::MakeMethod<&Self::member>(#member __VA_OPT__(, ) __VA_ARGS__)
// A method whose script name differs from the C++ name, or an overload picked with a cast.
#define CORVANE_METHOD_NAMED(scriptName, pointer, ...)                                                                 \
    corvane::detail::MakeMethod<pointer>(scriptName __VA_OPT__(, ) __VA_ARGS__)
#define CORVANE_ENUM_VALUE(value)                                                                                      \
    corvane::detail::MakeEnumValue(#value, static_cast<int64_t>(Self::value), &corvane::ClassOf<Self>)

#define CORVANE_DESCRIBE(Type, ...)                                                                                    \
    [](corvane::detail::ClassBuilder& builder) {                                                                       \
        using Self = Type;                                                                                             \
        static_assert(sizeof(Self) > 0);                                                                               \
        builder.Add(__VA_ARGS__);                                                                                      \
    }

#define CORVANE_REGISTER(resolver)                                                                                     \
    static const corvane::detail::ClassRegistrar CORVANE_CONCAT(s_CorvaneRegistrar, __LINE__)                          \
    {                                                                                                                  \
        resolver                                                                                                       \
    }

// The definition of a class's static accessor, built once by the builder, registered before main.
#define CORVANE_DEFINE_WITH(builder, Type, assembly, namespaceName, name, flags, ...)                                  \
    CORVANE_QUIET_OFFSETOF_BEGIN                                                                                       \
    const corvane::Class& Type::CorvaneStaticClass()                                                                   \
    {                                                                                                                  \
        static const corvane::Class& klass = corvane::detail::builder<Type>(                                           \
            &assembly().GetImage(), namespaceName, name, (flags), CORVANE_DESCRIBE(Type, __VA_ARGS__));                \
        return klass;                                                                                                  \
    }                                                                                                                  \
    CORVANE_REGISTER(&Type::CorvaneStaticClass);                                                                       \
    CORVANE_QUIET_OFFSETOF_END

// In one source file: the class's assembly accessor, namespace, script name, type attribute
// flags, then its fields, methods and other pieces in declaration order.
#define CORVANE_DEFINE_CLASS(Type, assembly, namespaceName, name, flags, ...)                                          \
    CORVANE_DEFINE_WITH(BuildReferenceClass, Type, assembly, namespaceName, name, flags, __VA_ARGS__)

// A value type with its size in bytes, checked against the C++ record.
#define CORVANE_DEFINE_VALUE_TYPE(Type, size, assembly, namespaceName, name, flags, ...)                               \
    static_assert(sizeof(Type) == (size), "the value type's size differs from the declared one");                      \
    CORVANE_DEFINE_WITH(BuildValueType, Type, assembly, namespaceName, name, flags, __VA_ARGS__)

#define CORVANE_DEFINE_INTERFACE(Type, assembly, namespaceName, name, flags, ...)                                      \
    CORVANE_DEFINE_WITH(BuildInterface, Type, assembly, namespaceName, name, flags, __VA_ARGS__)

// In the enum's namespace, in one source file.
#define CORVANE_DEFINE_ENUM(Enum, assembly, namespaceName, name, flags, ...)                                           \
    CORVANE_QUIET_OFFSETOF_BEGIN                                                                                       \
    const corvane::Class& CorvaneClassOf(Enum*)                                                                        \
    {                                                                                                                  \
        static const corvane::Class& klass = corvane::detail::BuildEnum<Enum>(                                         \
            &assembly().GetImage(), namespaceName, name, (flags), CORVANE_DESCRIBE(Enum, __VA_ARGS__));                \
        return klass;                                                                                                  \
    }                                                                                                                  \
    CORVANE_REGISTER(&corvane::ClassOf<Enum>);                                                                         \
    CORVANE_QUIET_OFFSETOF_END

// Array<T> completes what the kit refers to.
#include "Platform/Corvane/Array.h"
