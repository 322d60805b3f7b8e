#pragma once

// The declaration kit: how C++ script code describes its classes to the runtime. One short form
// per class, checked by the compiler where it can be:
//
//   // Player.h
//   class Player : public KestrumEngine::CorvaneBehaviour
//   {
//       CORVANE_CLASS(Player, KestrumEngine::CorvaneBehaviour)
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
// types (CORVANE_VALUE_TYPE) state their size, which is static_asserted, and must list every
// member as a field: a value type whose listed fields leave room for an undeclared member does
// not compile, since its arrays and boxes are scanned by what the fields say. Enums are declared
// beside themselves (CORVANE_DECLARE_ENUM). Every definition registers its class with its
// assembly before main runs.

#include "Platform/Corvane/Assembly.h"
#include "Platform/Corvane/ClassOf.h"
#include "Platform/Corvane/MethodThunks.h"

#include <cstddef>
#include <cstring>
#include <tuple>
#include <type_traits>
#include <utility>

namespace corvane
{
namespace detail
{
// One constant of an attribute's arguments, from its C++ value.
template<class V>
AttributeValue MakeAttributeValue(V value)
{
    AttributeValue made;
    if constexpr (std::is_same_v<V, AttributeValue>)
        return value;
    else if constexpr (std::is_null_pointer_v<V>)
        return made;
    else if constexpr (std::is_same_v<V, bool>)
    {
        made.kind = AttributeValue::Kind::kBoolean;
        made.integer = value ? 1 : 0;
    }
    else if constexpr (std::is_integral_v<V> || std::is_enum_v<V>)
    {
        made.kind = AttributeValue::Kind::kInteger;
        made.integer = static_cast<int64_t>(value);
    }
    else if constexpr (std::is_floating_point_v<V>)
    {
        made.kind = AttributeValue::Kind::kReal;
        made.real = static_cast<double>(value);
    }
    else
    {
        static_assert(std::is_convertible_v<V, const char*>, "attribute arguments are numbers, text, types or null");
        made.kind = value != nullptr ? AttributeValue::Kind::kText : AttributeValue::Kind::kNull;
        made.text = value;
    }
    return made;
}

template<class... Attributes>
std::vector<AttributeDescription> AttributeList()
{
    return {AttributeDescription{&ClassOf<Attributes>, {}, {}}...};
}

// What field and method items share: attributes listed after them, the item handed back as its
// own type.
template<class Item>
struct AttributedItem
{
    template<class... Attributes>
    Item With() &&
    {
        Item& item = static_cast<Item&>(*this);
        item.AttributeDescriptions() = AttributeList<Attributes...>();
        return std::move(item);
    }
    // Attributes built with arguments (corvane::Attribute).
    template<class... Descriptions>
    Item With(Descriptions&&... descriptions) &&
    {
        Item& item = static_cast<Item&>(*this);
        (item.AttributeDescriptions().push_back(std::forward<Descriptions>(descriptions)), ...);
        return std::move(item);
    }
};

struct FieldEntry;
struct MethodEntry;

// A field or method with attributes or generic arguments of its own. Constructors and destructors
// are out of line, compiled once rather than in every declaring unit.
struct FieldItem : AttributedItem<FieldItem>
{
    explicit FieldItem(Field made);
    FieldItem(const FieldEntry& entry);
    FieldItem(FieldItem&& other) noexcept;
    ~FieldItem();
    std::vector<AttributeDescription>& AttributeDescriptions() { return field.attributes; }
    Field field;
};

struct MethodItem : AttributedItem<MethodItem>
{
    explicit MethodItem(Method made);
    MethodItem(const MethodEntry& entry);
    MethodItem(MethodItem&& other) noexcept;
    ~MethodItem();
    std::vector<AttributeDescription>& AttributeDescriptions() { return method.attributes; }
    // One compiled instantiation of a generic method over these type arguments (Generics.h).
    template<class... TypeArguments>
    MethodItem AsGenericInstance() &&
    {
        method.isGenericInstance = true;
        method.genericArguments = {TypeOf<TypeArguments>()...};
        return std::move(*this);
    }
    Method method;
};

// The entries a definition lists: plain data with nothing to destroy, so that a long list of them
// costs little to compile. Attributes listed after one make it a full item.
template<class Item, class Entry>
struct AttributableEntry
{
    template<class... Attributes>
    Item With() const
    {
        return Item(static_cast<const Entry&>(*this)).template With<Attributes...>();
    }
    template<class... Descriptions>
    Item With(Descriptions&&... descriptions) const
    {
        return Item(static_cast<const Entry&>(*this)).With(std::forward<Descriptions>(descriptions)...);
    }
};

// A field: an instance field's offset, a static field's address or a literal field's constant.
struct FieldEntry : AttributableEntry<FieldItem, FieldEntry>
{
    const char* name = nullptr;
    TypeReference type{};
    uint32_t offset = 0;
    uint16_t flags = 0;
    void* staticAddress = nullptr;
    uint64_t literalBits = 0;
};

// A compiled method: the shape of its signature and the invoker that calls it.
struct MethodEntry : AttributableEntry<MethodItem, MethodEntry>
{
    const char* name = nullptr;
    uint16_t flags = 0;
    const MethodShape* shape = nullptr;
    MethodInvoker invoker = nullptr;
    template<class... TypeArguments>
    MethodItem AsGenericInstance() const
    {
        return MethodItem(*this).template AsGenericInstance<TypeArguments...>();
    }
};

// An instance field with attributes, keeping what the completeness check of value types reads.
template<class F, size_t Offset>
struct AttributedValueField
{
    operator FieldItem() && { return std::move(item); }
    FieldItem item;
};

// An instance field as CORVANE_FIELD lists it, with what the completeness check of value types
// needs to know at compile time: its C++ type and offset.
template<class F, size_t Offset>
struct ValueFieldItem : FieldEntry
{
    template<class... Attributes>
    AttributedValueField<F, Offset> With() const
    {
        return {FieldEntry::With<Attributes...>()};
    }
    template<class... Descriptions>
    AttributedValueField<F, Offset> With(Descriptions&&... descriptions) const
    {
        return {FieldEntry::With(std::forward<Descriptions>(descriptions)...)};
    }
};

struct InterfacesItem
{
    std::vector<ClassResolver> interfaces;
};
struct AttributesItem
{
    std::vector<AttributeDescription> attributes;
};
struct DeclaringClassItem
{
    ClassResolver declaring;
};
struct FinalizerItem
{
    bool onlyReleases = false;
};
struct InitializerItem
{
    ClassInitializer initializer;
};
struct GenericDefinitionItem
{
    int parameterCount;
    ClassResolver sharedInstance;
};
struct KindItem
{
    TypeKind kind;
};

template<class F, size_t Offset>
ValueFieldItem<F, Offset> MakeValueField(const char* name, uint16_t flags)
{
    ValueFieldItem<F, Offset> item;
    item.name = name;
    item.type = TypeOf<F>();
    item.offset = static_cast<uint32_t>(Offset);
    item.flags = flags;
    return item;
}

template<class F>
FieldEntry MakeStaticField(const char* name, F* address, uint16_t flags)
{
    FieldEntry entry;
    entry.name = name;
    entry.type = TypeOf<F>();
    entry.flags = static_cast<uint16_t>(flags | kFieldStatic);
    entry.staticAddress = address;
    return entry;
}

template<auto Function>
MethodEntry MakeMethod(const char* name, uint16_t flags = kMethodPublic)
{
    MethodEntry entry;
    entry.name = name;
    entry.flags = flags;
    entry.shape = &FunctionTraits<decltype(Function)>::kShape;
    entry.invoker = &MethodThunk<Function>::Invoke;
    return entry;
}

// The completeness check of value types: sorted by offset, the listed fields must follow each
// other with no more room between them (and after the last) than alignment leaves, and never
// room for a pointer, which an undeclared reference would need.
struct FieldSpan
{
    size_t offset;
    size_t size;
    size_t alignment;
};

constexpr size_t AlignUp(size_t value, size_t alignment)
{
    return (value + alignment - 1) / alignment * alignment;
}

constexpr bool RoomForPointer(size_t begin, size_t end)
{
    return AlignUp(begin, alignof(void*)) + sizeof(void*) <= end;
}

template<class Item>
constexpr void AppendFieldSpan(FieldSpan* spans, size_t& count)
{
    if constexpr (requires { Item::kIsValueField; })
        spans[count++] = FieldSpan{Item::kOffset, Item::kSize, Item::kAlignment};
}

template<class F, size_t Offset>
struct ValueFieldTraits
{
    static constexpr bool kIsValueField = true;
    static constexpr size_t kOffset = Offset;
    static constexpr size_t kSize = sizeof(F);
    static constexpr size_t kAlignment = alignof(F);
};

template<class Item>
struct FieldTraitsOf
{
};
template<class F, size_t Offset>
struct FieldTraitsOf<ValueFieldItem<F, Offset>> : ValueFieldTraits<F, Offset>
{
};
template<class F, size_t Offset>
struct FieldTraitsOf<AttributedValueField<F, Offset>> : ValueFieldTraits<F, Offset>
{
};

template<class Self, class... Items>
constexpr bool FieldsCoverValueType()
{
    if constexpr (std::is_empty_v<Self>)
        return true;
    else
    {
        FieldSpan spans[sizeof...(Items) + 1] = {};
        size_t count = 0;
        (AppendFieldSpan<FieldTraitsOf<Items>>(spans, count), ...);
        for (size_t i = 1; i < count; ++i) // insertion sort: a handful of fields
        {
            for (size_t j = i; j > 0 && spans[j].offset < spans[j - 1].offset; --j)
            {
                const FieldSpan swapped = spans[j];
                spans[j] = spans[j - 1];
                spans[j - 1] = swapped;
            }
        }
        size_t covered = 0;
        for (size_t i = 0; i < count; ++i)
        {
            if (spans[i].offset > covered &&
                (spans[i].offset != AlignUp(covered, spans[i].alignment) || RoomForPointer(covered, spans[i].offset)))
                return false;
            if (spans[i].offset + spans[i].size > covered)
                covered = spans[i].offset + spans[i].size;
        }
        return sizeof(Self) == AlignUp(covered, alignof(Self)) && !RoomForPointer(covered, sizeof(Self));
    }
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
    void AddOne(const FieldEntry& entry);
    void AddOne(const MethodEntry& entry);
    void AddOne(InterfacesItem&& item);
    void AddOne(AttributesItem&& item);
    void AddOne(DeclaringClassItem&& item);
    void AddOne(FinalizerItem&& item);
    void AddOne(InitializerItem&& item);
    void AddOne(GenericDefinitionItem&& item);
    void AddOne(KindItem&& item);

    Class& m_Class;
    bool m_ValueType;
};

// The items of a value type, refused at compile time when its fields leave a member undeclared.
template<class Self, class... Items>
void AddValueTypeItems(ClassBuilder& builder, Items&&... items)
{
    static_assert(FieldsCoverValueType<Self, std::remove_cvref_t<Items>...>(),
                  "every member of a value type must be listed with CORVANE_FIELD: the collector scans its arrays and "
                  "boxes by the listed fields only");
    builder.Add(std::forward<Items>(items)...);
}

// The class record, before its fields and methods are added (registered with the image unless
// it is a generic instance).
Class& NewClassRecord(Image* image, const char* namespaceName, const char* name, const Class* parent, uint32_t flags,
                      bool registerWithImage);
const Class& ValueTypeBaseClass();
const Class& EnumBaseClass();
// Records a compiled instance of a generic class definition, so that closing the definition
// over the same arguments at run time finds it (Generics.h).
void RegisterCompiledGenericInstance(const Class& instance);

template<class T>
Object* ConstructObject(void* memory)
{
    return new (memory) T;
}

// A generic class instance as its C++ template names it: the definition and the type arguments.
struct GenericInstanceOf
{
    const Class* definition = nullptr;
    std::vector<TypeReference> arguments;
};

// Adds a definition's items; a definition's item list is a function of its own, compiled once.
typedef void (*DescribeItems)(ClassBuilder& builder);

// What the C++ type of a reference class tells its record; the record is built out of line, so
// that each declared class instantiates only the few lines that read its type.
struct ReferenceClassLayout
{
    const Class* parent;
    uint32_t instanceSize;
    ObjectConstructor arrayConstructor;
    ObjectConstructor constructor;
};
const Class& BuildReferenceClassRecord(Image* image, const char* namespaceName, const char* name, uint32_t flags,
                                       const ReferenceClassLayout& layout, DescribeItems describe,
                                       GenericInstanceOf&& generic);
const Class& BuildValueTypeRecord(Image* image, const char* namespaceName, const char* name, uint32_t flags,
                                  uint32_t size, ObjectConstructor arrayConstructor, DescribeItems describe);
const Class& BuildInterfaceRecord(Image* image, const char* namespaceName, const char* name, uint32_t flags,
                                  DescribeItems describe);
const Class& BuildEnumRecord(Image* image, const char* namespaceName, const char* name, uint32_t flags,
                             ClassResolver underlying, ObjectConstructor arrayConstructor, DescribeItems describe);

template<class T>
ObjectConstructor ConstructorOf(uint32_t flags)
{
    if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>)
    {
        if ((flags & (kClassAbstract | kClassInterface)) == 0)
            return &ConstructObject<T>;
    }
    return nullptr;
}

template<class T>
const Class& BuildReferenceClass(Image* image, const char* namespaceName, const char* name, uint32_t flags,
                                 DescribeItems describe, GenericInstanceOf generic = {})
{
    static_assert(std::is_base_of_v<Object, T>, "a script class derives from corvane::Object");
    const Class* parent = nullptr;
    if constexpr (!std::is_void_v<typename T::Super>)
        parent = &ClassOf<typename T::Super>();
    const ReferenceClassLayout layout{parent, sizeof(T), &ConstructArray<T*>, ConstructorOf<T>(flags)};
    return BuildReferenceClassRecord(image, namespaceName, name, flags, layout, describe, std::move(generic));
}

template<class T>
const Class& BuildValueType(Image* image, const char* namespaceName, const char* name, uint32_t flags,
                            DescribeItems describe)
{
    static_assert(std::is_trivially_copyable_v<T> && std::is_standard_layout_v<T>,
                  "a value type is a plain record: trivially copyable, standard layout");
    return BuildValueTypeRecord(image, namespaceName, name, flags, sizeof(T), &ConstructArray<T>, describe);
}

template<class T>
const Class& BuildInterface(Image* image, const char* namespaceName, const char* name, uint32_t flags,
                            DescribeItems describe)
{
    return BuildInterfaceRecord(image, namespaceName, name, flags, describe);
}

// The enum's instance field "value__" and one literal field per named value.
Class& NewEnumRecord(Image* image, const char* namespaceName, const char* name, uint32_t flags,
                     ClassResolver underlying);
FieldEntry MakeEnumValue(const char* name, int64_t value, ClassResolver enumClass);

template<class E>
const Class& BuildEnum(Image* image, const char* namespaceName, const char* name, uint32_t flags,
                       DescribeItems describe)
{
    static_assert(std::is_enum_v<E>);
    return BuildEnumRecord(image, namespaceName, name, flags, &ClassOf<std::underlying_type_t<E>>, &ConstructArray<E>,
                           describe);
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
// A custom attribute built with constructor arguments: numbers, enum values, text, null, or a
// type (TypeArgument<T>()). Fields of the attribute set after its constructor follow with Set.
// Lists with the class's other pieces through ClassAttributes, or on a field or method through
// With: CORVANE_FIELD(m_Speed, kFieldPrivate).With(Attribute<FormerName>("speed")).
struct AttributeSpec : AttributeDescription
{
    template<class V>
    AttributeSpec Set(const char* fieldName, V value) &&
    {
        fields.emplace_back(fieldName, detail::MakeAttributeValue(value));
        return std::move(*this);
    }
};
template<class A, class... Arguments>
AttributeSpec Attribute(Arguments... arguments)
{
    AttributeSpec spec;
    spec.attributeClass = &ClassOf<A>;
    spec.arguments = {detail::MakeAttributeValue(arguments)...};
    return spec;
}
template<class T>
AttributeValue TypeArgument()
{
    AttributeValue value;
    value.kind = AttributeValue::Kind::kType;
    value.type = &ClassOf<T>;
    return value;
}
template<class... Specs>
detail::AttributesItem ClassAttributes(Specs... specs)
{
    return {{AttributeDescription(std::move(specs))...}};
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
// The same for a finalizer that only releases what the object holds (an engine record, a
// handle) and whose fields never lead back to the object: it runs exactly once as well, without
// the collector's finalizer table, so that such objects cost about what a plain one does to make
// and collect (Collector.h). Fields of a waiting object stay intact until its finalizer has run.
inline detail::FinalizerItem WithReleaseFinalizer()
{
    return {true};
}
// The class initialiser (static constructor): runs once, before the class is first used
// (ClassInitialization.h).
inline detail::InitializerItem WithInitializer(ClassInitializer initializer)
{
    return {initializer};
}
// The class is a generic type definition (List`1) of that many type parameters, not an
// instantiation; the shared instance is its compiled instance over System.Object, which classes
// closed over reference types at run time share (Generics.h).
inline detail::GenericDefinitionItem GenericDefinition(int parameterCount = 1, ClassResolver sharedInstance = nullptr)
{
    return {parameterCount, sharedInstance};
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
    return detail::MethodItem(
        detail::MethodSignature<Signature*>(name, static_cast<uint16_t>(flags | kMethodVirtual | kMethodAbstract)));
}
// A generic method that is not instantiated: found in metadata, never matched by lookups by name.
// Its compiled instantiations are methods of the same name marked AsGenericInstance.
detail::MethodItem GenericMethodDefinition(const char* name, int parameterCount, uint16_t flags = kMethodPublic);
// A constant field (const or static readonly value known when compiling); the value keeps the
// field type's exact bits (a float or double constant included).
template<class T>
detail::FieldEntry LiteralField(const char* name, T value, uint16_t flags = kFieldPrivate)
{
    static_assert(std::is_arithmetic_v<T> || std::is_enum_v<T>, "literal fields hold numbers");
    static_assert(sizeof(T) <= sizeof(uint64_t));
    detail::FieldEntry entry;
    entry.name = name;
    entry.type = TypeOf<T>();
    entry.flags = static_cast<uint16_t>(flags | kFieldStatic | kFieldLiteral);
    memcpy(&entry.literalBits, &value, sizeof(T));
    return entry;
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
    corvane::detail::MakeValueField<decltype(Self::member), CORVANE_OFFSETOF(Self, member)>(#member, (flags))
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
#define CORVANE_DESCRIBE_VALUE(Type, ...)                                                                              \
    [](corvane::detail::ClassBuilder& builder) {                                                                       \
        using Self = Type;                                                                                             \
        corvane::detail::AddValueTypeItems<Self>(builder __VA_OPT__(, ) __VA_ARGS__);                                  \
    }

#define CORVANE_REGISTER(resolver)                                                                                     \
    static const corvane::detail::ClassRegistrar CORVANE_CONCAT(s_CorvaneRegistrar, __COUNTER__)                       \
    {                                                                                                                  \
        resolver                                                                                                       \
    }

// The definition of a class's static accessor, built once by the builder, registered before main.
#define CORVANE_DEFINE_WITH(builder, describe, Type, assembly, namespaceName, name, flags, ...)                        \
    CORVANE_QUIET_OFFSETOF_BEGIN                                                                                       \
    const corvane::Class& Type::CorvaneStaticClass()                                                                   \
    {                                                                                                                  \
        static const corvane::Class& klass = corvane::detail::builder<Type>(                                           \
            &assembly().GetImage(), namespaceName, name, (flags), describe(Type, __VA_ARGS__));                        \
        return klass;                                                                                                  \
    }                                                                                                                  \
    CORVANE_REGISTER(&Type::CorvaneStaticClass);                                                                       \
    CORVANE_QUIET_OFFSETOF_END

// In one source file: the class's assembly accessor, namespace, script name, type attribute
// flags, then its fields, methods and other pieces in declaration order.
#define CORVANE_DEFINE_CLASS(Type, assembly, namespaceName, name, flags, ...)                                          \
    CORVANE_DEFINE_WITH(BuildReferenceClass, CORVANE_DESCRIBE, Type, assembly, namespaceName, name, flags, __VA_ARGS__)

// A value type with its size in bytes, checked against the C++ record.
#define CORVANE_DEFINE_VALUE_TYPE(Type, size, assembly, namespaceName, name, flags, ...)                               \
    static_assert(sizeof(Type) == (size), "the value type's size differs from the declared one");                      \
    CORVANE_DEFINE_WITH(BuildValueType, CORVANE_DESCRIBE_VALUE, Type, assembly, namespaceName, name, flags, __VA_ARGS__)

#define CORVANE_DEFINE_INTERFACE(Type, assembly, namespaceName, name, flags, ...)                                      \
    CORVANE_DEFINE_WITH(BuildInterface, CORVANE_DESCRIBE, Type, assembly, namespaceName, name, flags, __VA_ARGS__)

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
