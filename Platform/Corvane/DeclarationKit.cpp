#include "Platform/Corvane/DeclarationKit.h"

#include "Platform/Corvane/System/BaseTypes.h"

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
    klass.AddField(Field{"value__",
                         TypeReference{underlying, false},
                         kObjectHeaderSize,
                         static_cast<uint16_t>(kFieldPublic | kSpecialName),
                         {},
                         nullptr,
                         0,
                         nullptr});
    return klass;
}

FieldItem MakeEnumValue(const char* name, int64_t value, ClassResolver enumClass)
{
    return FieldItem{Field{name,
                           TypeReference{enumClass, false},
                           0,
                           static_cast<uint16_t>(kFieldPublic | kFieldStatic | kFieldLiteral),
                           {},
                           nullptr,
                           value,
                           nullptr}};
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
    for (ClassResolver attribute : item.attributes)
        m_Class.AddAttribute(attribute);
}

void ClassBuilder::AddOne(DeclaringClassItem&& item)
{
    m_Class.SetDeclaringClass(item.declaring);
}

void ClassBuilder::AddOne(FinalizerItem&&)
{
    m_Class.MarkHasFinalizer();
}

void ClassBuilder::AddOne(KindItem&& item)
{
    m_Class.SetKind(item.kind);
}

void ClassBuilder::AddOne(GenericDefinitionItem&&)
{
    m_Class.MarkGenericDefinition();
}
}

namespace corvane
{
detail::MethodItem GenericMethodDefinition(const char* name, int parameterCount, uint16_t flags)
{
    std::vector<TypeReference> parameters(static_cast<size_t>(parameterCount), TypeOf<Object*>());
    return {Method{name, flags, TypeOf<Object*>(), std::move(parameters), nullptr, true, false, {}, nullptr}};
}
}
