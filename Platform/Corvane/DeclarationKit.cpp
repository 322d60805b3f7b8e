#include "Platform/Corvane/DeclarationKit.h"

#include "Platform/Corvane/System/BaseTypes.h"

#include <cstring>

namespace corvane::detail
{
ClassRegistrar::ClassRegistrar(ClassResolver resolve)
{
    resolve();
}

Class& NewClassRecord(Image* image, const char* namespaceName, const char* name, const Class* parent, uint32_t flags,
                      bool registerWithImage)
{
    // Class records live as long as the process: classes are never unloaded.
    Class* klass = new Class(namespaceName, name, parent, image, flags);
    if (registerWithImage && image != nullptr)
        image->AddClass(*klass);
    return *klass;
}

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
    klass.SetValueType(underlying().GetArrayElementSize(), TypeKind::kValueType);
    klass.SetElementClass(&underlying(), 0);
    constexpr uint16_t kSpecialName = 0x200 | 0x400;
    Field value;
    value.name = "value__";
    value.type = TypeReference{underlying, false};
    value.offset = kObjectHeaderSize;
    value.flags = static_cast<uint16_t>(kFieldPublic | kSpecialName);
    klass.AddField(std::move(value));
    return klass;
}

FieldItem MakeEnumValue(const char* name, int64_t value, ClassResolver enumClass)
{
    Field field;
    field.name = name;
    field.type = TypeReference{enumClass, false};
    field.flags = static_cast<uint16_t>(kFieldPublic | kFieldStatic | kFieldLiteral);
    // The constant's low bytes are the underlying integer's, whatever its width (little endian).
    memcpy(&field.literalBits, &value, sizeof(value));
    return FieldItem{std::move(field)};
}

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
