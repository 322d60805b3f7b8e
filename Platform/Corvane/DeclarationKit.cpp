/*
 * Turns the items listed in a class definition into the runtime's Class record. The Build
 * functions share one order: create the record, set what the C++ type tells about it, then run the
 * describe function, which hands each item to the ClassBuilder overload for its type. Plain
 * entries are widened to full items there and take the same path as items with attributes. The
 * definition macros call these functions from a function-local static, so a record is built once,
 * on first use, and ClassRegistrar forces that use.
 */
#include "Platform/Corvane/DeclarationKit.h"

#include "Platform/Corvane/System/BaseTypes.h"

#include <cstring>

namespace corvane::detail
{
ClassRegistrar::ClassRegistrar(ClassResolver resolve)
{
    // Called for its effect: the accessor builds its static record. If another class has already
    // asked for it, say as its parent, nothing is built again.
    resolve();
}

Class& NewClassRecord(Image* image, const char* namespaceName, const char* name, const Class* parent, uint32_t flags,
                      bool registerWithImage)
{
    // Class records live as long as the process: classes are never unloaded.
    Class* klass = new Class(namespaceName, name, parent, image, flags);
    // The image receives the class before its size, fields and methods are set; callers complete
    // it through the returned reference. A null image skips the registration.
    if (registerWithImage && image != nullptr)
        image->AddClass(*klass);
    return *klass;
}

// Asks for the class at the time of use, so the parent is there whatever order the static
// registrars run in.
const Class& ValueTypeBaseClass()
{
    return ClassOf<System::ValueType>();
}

const Class& EnumBaseClass()
{
    return ClassOf<System::Enum>();
}

Class& NewEnumRecord(Image* image, const char* namespaceName, const char* name, uint32_t flags,
                     ClassResolver underlying)
{
    Class& klass = NewClassRecord(image, namespaceName, name, &EnumBaseClass(), flags | kClassSealed, true);
    // The enum has its underlying integer's size but the general value-type kind. Code that needs
    // the integer's kind has to go through the element class, as Fits does.
    klass.SetValueType(underlying().GetArrayElementSize(), TypeKind::kValueType);
    klass.SetElementClass(&underlying(), 0);
    constexpr uint16_t kSpecialName = 0x200 | 0x400;
    Field value;
    value.name = "value__";
    value.type = TypeReference{underlying, false};
    // The header is counted here by hand, because this field goes straight to AddField and misses
    // the shift in ClassBuilder::AddOne.
    value.offset = kObjectHeaderSize;
    value.flags = static_cast<uint16_t>(kFieldPublic | kSpecialName);
    klass.AddField(std::move(value));
    return klass;
}

FieldEntry MakeEnumValue(const char* name, int64_t value, ClassResolver enumClass)
{
    FieldEntry entry;
    entry.name = name;
    // The resolver is stored, not called. These entries are made while the enum's accessor is
    // still initialising its static record, and calling it now would enter that initialisation
    // again.
    entry.type = TypeReference{enumClass, false};
    entry.flags = static_cast<uint16_t>(kFieldPublic | kFieldStatic | kFieldLiteral);
    // The constant's low bytes are the underlying integer's, whatever its width (little endian).
    memcpy(&entry.literalBits, &value, sizeof(value));
    return entry;
}

// Copies the signature out of the shape. The invoker is left for the caller to set.
Method MethodFromShape(const char* name, uint16_t flags, const MethodShape& shape)
{
    Method method;
    method.name = name;
    method.flags = flags;
    method.returnType = shape.returnType;
    method.resultKind = shape.resultKind;
    method.parameters.assign(shape.parameters, shape.parameters + shape.parameterCount);
    return method;
}

FieldItem::FieldItem(Field made) : field(std::move(made)) {}

// Copies the entry member by member, so a member added to FieldEntry must be added here too or it
// is lost.
FieldItem::FieldItem(const FieldEntry& entry)
{
    field.name = entry.name;
    field.type = entry.type;
    field.offset = entry.offset;
    field.flags = entry.flags;
    field.staticAddress = entry.staticAddress;
    field.literalBits = entry.literalBits;
}

FieldItem::FieldItem(FieldItem&& other) noexcept = default;
FieldItem::~FieldItem() = default;

MethodItem::MethodItem(Method made) : method(std::move(made)) {}

// Whether the method is static comes from the shape, thus from the function's C++ type, so a
// definition need not pass kMethodStatic.
MethodItem::MethodItem(const MethodEntry& entry)
    : method(MethodFromShape(entry.name,
                             entry.shape->isStatic ? static_cast<uint16_t>(entry.flags | kMethodStatic) : entry.flags,
                             *entry.shape))
{
    method.invoker = entry.invoker;
}

MethodItem::MethodItem(MethodItem&& other) noexcept = default;
MethodItem::~MethodItem() = default;

const Class& BuildReferenceClassRecord(Image* image, const char* namespaceName, const char* name, uint32_t flags,
                                       const ReferenceClassLayout& layout, DescribeItems describe,
                                       GenericInstanceOf&& generic)
{
    // A generic instance is kept out of the image's class list and is recorded through
    // RegisterCompiledGenericInstance below.
    Class& klass = NewClassRecord(image, namespaceName, name, layout.parent, flags, generic.definition == nullptr);
    klass.SetInstanceSize(layout.instanceSize);
    klass.SetArrayConstructor(layout.arrayConstructor);
    if (generic.definition != nullptr)
        klass.SetGenericInstance(*generic.definition, std::move(generic.arguments));
    // ConstructorOf gives null for abstract classes, interfaces and types without a default
    // constructor.
    if (layout.constructor != nullptr)
        klass.SetConstructor(layout.constructor);
    // False, because these types derive from Object and their offsetof values already include the
    // header.
    ClassBuilder builder(klass, false);
    describe(builder);
    // Comes after describe, so that a lookup cannot find the instance before its members are
    // added.
    if (klass.IsGenericInstance())
        RegisterCompiledGenericInstance(klass);
    return klass;
}

const Class& BuildValueTypeRecord(Image* image, const char* namespaceName, const char* name, uint32_t flags,
                                  uint32_t size, ObjectConstructor arrayConstructor, DescribeItems describe)
{
    Class& klass = NewClassRecord(image, namespaceName, name, &ValueTypeBaseClass(), flags | kClassSealed, true);
    // The size is that of the bare record, without the header. A KindItem in the list would
    // replace this kind, since describe runs later.
    klass.SetValueType(size, TypeKind::kValueType);
    klass.SetArrayConstructor(arrayConstructor);
    ClassBuilder builder(klass, true);
    describe(builder);
    return klass;
}

const Class& BuildInterfaceRecord(Image* image, const char* namespaceName, const char* name, uint32_t flags,
                                  DescribeItems describe)
{
    Class& klass = NewClassRecord(image, namespaceName, name, nullptr, flags | kClassInterface | kClassAbstract, true);
    // An interface has no layout of its own, so its arrays are built as arrays of object
    // references.
    klass.SetArrayConstructor(&ConstructArray<Object*>);
    ClassBuilder builder(klass, false);
    describe(builder);
    return klass;
}

const Class& BuildEnumRecord(Image* image, const char* namespaceName, const char* name, uint32_t flags,
                             ClassResolver underlying, ObjectConstructor arrayConstructor, DescribeItems describe)
{
    // The record already holds value__ at this point, so the named values follow it in the field
    // list.
    Class& klass = NewEnumRecord(image, namespaceName, name, flags, underlying);
    klass.SetArrayConstructor(arrayConstructor);
    ClassBuilder builder(klass, true);
    describe(builder);
    return klass;
}

// A value type's field at offsetof 4 is stored as 4 + kObjectHeaderSize. Static and literal fields
// have no place in the instance and are not shifted.
void ClassBuilder::AddOne(FieldItem&& item)
{
    // Value-type offsets count the header too, as in the boxed form.
    if (m_ValueType && !item.field.IsStatic())
        item.field.offset += kObjectHeaderSize;
    m_Class.AddField(std::move(item.field));
}

void ClassBuilder::AddOne(MethodItem&& item)
{
    m_Class.AddMethod(std::move(item.method));
}

// Fields listed with CORVANE_FIELD bind here through their FieldEntry base. The temporary selects
// the FieldItem overload, which keeps the header shift in one place.
void ClassBuilder::AddOne(const FieldEntry& entry)
{
    AddOne(FieldItem(entry));
}

void ClassBuilder::AddOne(const MethodEntry& entry)
{
    AddOne(MethodItem(entry));
}

// Adds to the interfaces already present, so a definition may list several such items.
void ClassBuilder::AddOne(InterfacesItem&& item)
{
    for (ClassResolver interface : item.interfaces)
        m_Class.AddInterface(interface);
}

void ClassBuilder::AddOne(AttributesItem&& item)
{
    for (AttributeDescription& attribute : item.attributes)
        m_Class.AddAttribute(std::move(attribute));
}

void ClassBuilder::AddOne(DeclaringClassItem&& item)
{
    m_Class.SetDeclaringClass(item.declaring);
}

// WithReleaseFinalizer passes true and WithFinalizer leaves the default false, so one item sets
// exactly one of the two marks.
void ClassBuilder::AddOne(FinalizerItem&& item)
{
    if (item.onlyReleases)
        m_Class.MarkHasReleaseFinalizer();
    else
        m_Class.MarkHasFinalizer();
}

void ClassBuilder::AddOne(InitializerItem&& item)
{
    m_Class.SetInitializer(item.initializer);
}

void ClassBuilder::AddOne(KindItem&& item)
{
    m_Class.SetKind(item.kind);
}

void ClassBuilder::AddOne(GenericDefinitionItem&& item)
{
    m_Class.MarkGenericDefinition(item.parameterCount, item.sharedInstance);
}
}

namespace corvane
{
// The parameterCount is the number of method parameters, not of type parameters: 2 gives two
// System.Object parameters and an Object result. It must not be negative, as the cast would turn
// -1 into a huge size. No invoker is set, as there is no compiled body to call.
detail::MethodItem GenericMethodDefinition(const char* name, int parameterCount, uint16_t flags)
{
    Method method;
    method.name = name;
    method.flags = flags;
    method.returnType = TypeOf<Object*>();
    method.resultKind = ResultKind::kReference;
    method.parameters.assign(static_cast<size_t>(parameterCount), TypeOf<Object*>());
    method.isGenericDefinition = true;
    return detail::MethodItem(std::move(method));
}
}
