#include "Platform/Corvane/Metadata.h"

#include "Platform/Corvane/Assembly.h"

#include <atomic>
#include <cstring>
#include <mutex>
#include <string>

namespace corvane
{
namespace
{
bool ContainsClass(const std::vector<ClassResolver>& list, const Class& wanted)
{
    for (ClassResolver resolve : list)
    {
        if (&resolve() == &wanted)
            return true;
    }
    return false;
}
}

TypeKind Type::GetKind() const
{
    return m_Class->GetKind();
}

const Type& TypeReference::Resolve() const
{
    const Class& klass = resolve();
    return byReference ? klass.GetByReferenceType() : klass.GetType();
}

bool Field::HasAttribute(const Class& attribute) const
{
    return ContainsClass(attributes, attribute);
}

bool Method::HasAttribute(const Class& attribute) const
{
    return ContainsClass(attributes, attribute);
}

Class::Class(const char* namespaceName, const char* name, const Class* parent, Image* image, uint32_t flags)
    : m_Namespace(namespaceName),
      m_Name(name),
      m_Parent(parent),
      m_Image(image),
      m_Flags(flags),
      m_ByValue(*this, false),
      m_ByReference(*this, true)
{
    // A derived class keeps its parent's finalizer.
    m_HasFinalizer = parent != nullptr && parent->HasFinalizer();
}

const Class* Class::GetDeclaringClass() const
{
    return m_DeclaringClass != nullptr ? &m_DeclaringClass() : nullptr;
}

uint32_t Class::GetArrayElementSize() const
{
    return m_IsValueType ? m_ValueSize : sizeof(void*);
}

bool Class::HasReferences() const
{
    if (m_Kind == TypeKind::kString || (IsValueType() && m_Fields.empty()))
        return false;
    if (IsArray())
    {
        const Class& element = *m_ElementClass;
        return !element.IsValueType() || element.HasReferences();
    }
    if (!IsValueType())
        return true; // reference classes are scanned whole: C++ members may hold references too
    for (const Field& field : m_Fields)
    {
        if (field.IsStatic())
            continue;
        const Class& type = field.GetType().GetClass();
        if (!type.IsValueType() || type.HasReferences())
            return true;
    }
    return false;
}

bool Class::IsSubclassOf(const Class& other, bool countInterfaces) const
{
    for (const Class* walk = this; walk != nullptr; walk = walk->m_Parent)
    {
        if (walk == &other)
            return true;
        if (countInterfaces)
        {
            for (ClassResolver resolve : walk->m_Interfaces)
            {
                if (resolve().IsSubclassOf(other, true))
                    return true;
            }
        }
    }
    return false;
}

bool Class::HasAttribute(const Class& attribute) const
{
    return ContainsClass(m_Attributes, attribute);
}

const Field* Class::FindField(const char* name) const
{
    for (const Field& field : m_Fields)
    {
        if (strcmp(field.name, name) == 0)
            return &field;
    }
    return nullptr;
}

const Method* Class::FindMethod(const char* name, int parameterCount) const
{
    for (const Method& method : m_Methods)
    {
        if (strcmp(method.name, name) == 0 && (parameterCount < 0 || method.GetParameterCount() == parameterCount))
            return &method;
    }
    return nullptr;
}

const Method* Class::FindMethodInHierarchy(const char* name, int parameterCount) const
{
    for (const Class* walk = this; walk != nullptr; walk = walk->m_Parent)
    {
        if (const Method* method = walk->FindMethod(name, parameterCount))
            return method;
    }
    return nullptr;
}

const char* Class::GetFullName() const
{
    static std::mutex s_Mutex;
    std::lock_guard<std::mutex> lock(s_Mutex);
    if (m_FullName == nullptr)
    {
        std::string full;
        if (const Class* declaring = GetDeclaringClass())
            full = std::string(declaring->GetFullName()) + "/" + m_Name;
        else
            full = m_Namespace[0] != '\0' ? std::string(m_Namespace) + "." + m_Name : std::string(m_Name);
        m_FullName = strdup(full.c_str()); // kept with the class for the whole process
    }
    return m_FullName;
}

void Class::SetValueType(uint32_t valueSize, TypeKind kind)
{
    m_IsValueType = true;
    m_ValueSize = valueSize;
    m_InstanceSize = static_cast<uint32_t>(16 + valueSize);
    m_Kind = kind;
}

void Class::SetKind(TypeKind kind)
{
    m_Kind = kind;
}

void Class::SetElementClass(const Class* element, int rank)
{
    m_ElementClass = element;
    m_Rank = rank;
}

void Class::AddField(Field field)
{
    field.declaringClass = this;
    m_Fields.push_back(std::move(field));
}

void Class::AddMethod(Method method)
{
    method.declaringClass = this;
    m_Methods.push_back(std::move(method));
}
}
