/*
 * Answers the runtime's questions about classes, fields and methods from records filled in while a
 * class is built. Types are named through resolvers, so a query that needs a type's class may
 * resolve it on the spot. Classes are compared by address throughout, never by name, which relies
 * on one Class object per class. The setters and adders belong to the building phase: lookups
 * return pointers into the member vectors, and a later addition can move those members.
 */
#include "Platform/Corvane/Metadata.h"

#include "Platform/Corvane/Assembly.h"

#include <atomic>
#include <cstring>
#include <mutex>
#include <string>

namespace corvane
{
bool HasAttributeOfClass(const std::vector<AttributeDescription>& attributes, const Class& attribute)
{
    // Only the exact class matches: an attribute whose class derives from the one asked for is not
    // found.
    for (const AttributeDescription& description : attributes)
    {
        if (&description.attributeClass() == &attribute)
            return true;
    }
    return false;
}

TypeKind Type::GetKind() const
{
    return m_Class->GetKind();
}

const Type& TypeReference::Resolve() const
{
    const Class& klass = ResolveClass();
    // Both Type objects live inside the class, so the reference returned stays valid as long as
    // the class does.
    return byReference ? klass.GetByReferenceType() : klass.GetType();
}

const void* Field::GetStaticValueAddress() const
{
    // Literals go first because IsStatic() is true for them as well. Their constant is stored in
    // the Field itself, so the address lasts only as long as this Field stays in place.
    if (IsLiteral())
        return &literalBits;
    return IsStatic() ? staticAddress : nullptr;
}

bool Method::IsConstructor() const
{
    return strcmp(name, ".ctor") == 0;
}

bool Method::HasSameParameters(const Method& other) const
{
    // The result type and the names play no part. A method taking (Int32) and one taking a
    // by-reference Int32 differ, although the parameter class is the same.
    if (parameters.size() != other.parameters.size())
        return false;
    for (size_t i = 0; i < parameters.size(); ++i)
    {
        const Type& mine = parameters[i].Resolve();
        const Type& theirs = other.parameters[i].Resolve();
        if (&mine.GetClass() != &theirs.GetClass() || mine.IsByReference() != theirs.IsByReference())
            return false;
    }
    return true;
}

bool Method::HasParameterClasses(const Class* const* classes, int count) const
{
    if (GetParameterCount() != count)
        return false;
    for (int i = 0; i < count; ++i)
    {
        const Type& type = parameters[static_cast<size_t>(i)].Resolve();
        if (type.IsByReference() || &type.GetClass() != classes[i])
            return false;
    }
    return true;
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
    // Both flags are read from the parent once, here, so the parent's finalizer must be marked
    // before a derived class is constructed.
    m_HasReleaseFinalizer = parent != nullptr && parent->HasReleaseFinalizer();
}

const Class* Class::GetDeclaringClass() const
{
    return m_DeclaringClass != nullptr ? &m_DeclaringClass() : nullptr;
}

uint32_t Class::GetArrayElementSize() const
{
    // Elements of a reference class are stored as pointers, so the object's own size does not
    // matter.
    return m_IsValueType ? m_ValueSize : sizeof(void*);
}

bool Class::IsPrimitive() const
{
    switch (m_Kind)
    {
    case TypeKind::kBoolean:
    case TypeKind::kChar:
    case TypeKind::kI1:
    case TypeKind::kU1:
    case TypeKind::kI2:
    case TypeKind::kU2:
    case TypeKind::kI4:
    case TypeKind::kU4:
    case TypeKind::kI8:
    case TypeKind::kU8:
    case TypeKind::kR4:
    case TypeKind::kR8:
    case TypeKind::kIntPtr:
    // An enum can carry the type code of an integer, so the code alone does not decide.
    case TypeKind::kUIntPtr: return !IsEnum();
    default: return false;
    }
}

const Class& Class::GetGenericArgument(int index) const
{
    return m_GenericArguments[static_cast<size_t>(index)].ResolveClass();
}

bool Class::HasReferences() const
{
    // A string counts as free of references, and so does a value type without fields, such as a
    // built-in number declared with none.
    if (m_Kind == TypeKind::kString || (IsValueType() && m_Fields.empty()))
        return false;
    if (IsArray())
    {
        const Class& element = *m_ElementClass;
        // An array of a reference class holds references itself; an array of a value type does
        // only if its elements do.
        return !element.IsValueType() || element.HasReferences();
    }
    if (!IsValueType())
        return true; // reference classes are scanned whole: C++ members may hold references too
    for (const Field& field : m_Fields)
    {
        // Static values live outside the instance.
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
                // The recursion also follows interfaces that an interface lists itself, and the
                // outer loop adds those of each parent.
                if (resolve().IsSubclassOf(other, true))
                    return true;
            }
        }
    }
    return false;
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
        // A negative count matches any overload, and the first one added wins.
        if (strcmp(method.name, name) == 0 && (parameterCount < 0 || method.GetParameterCount() == parameterCount))
            return &method;
    }
    return nullptr;
}

const Method* Class::FindMethod(const char* name, const Class* const* parameterClasses, int count) const
{
    for (const Method& method : m_Methods)
    {
        if (strcmp(method.name, name) == 0 && method.HasParameterClasses(parameterClasses, count))
            return &method;
    }
    return nullptr;
}

const Method* Class::FindMethodInHierarchy(const char* name, int parameterCount) const
{
    for (const Class* walk = this; walk != nullptr; walk = walk->m_Parent)
    {
        // The nearest class wins: a match here hides methods of the same name and count in its
        // parents.
        if (const Method* method = walk->FindMethod(name, parameterCount))
            return method;
    }
    return nullptr;
}

const Method* Class::GetParameterlessConstructor() const
{
    // The separate flag lets a null answer be remembered too. Acquire here pairs with the release
    // store below: a thread that sees the flag set also sees the pointer stored before it, so the
    // pointer can be read relaxed.
    if (m_ParameterlessConstructorKnown.load(std::memory_order_acquire))
        return m_ParameterlessConstructor.load(std::memory_order_relaxed);
    // Threads that look it up at once find the same method.
    const Method* found = FindMethod(".ctor", 0);
    m_ParameterlessConstructor.store(found, std::memory_order_relaxed);
    // Must come after the pointer's store; set earlier, another thread could take the initial null
    // for the answer.
    m_ParameterlessConstructorKnown.store(true, std::memory_order_release);
    return found;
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
    // The boxed size is the header plus the value: a 12-byte value gives 28.
    m_InstanceSize = static_cast<uint32_t>(16 + valueSize);
    m_Kind = kind;
}

void Class::SetKind(TypeKind kind)
{
    m_Kind = kind;
}

// A rank above 0 makes the class an array; for a value type, rank 0 with an element class makes it
// an enum over that integer class.
void Class::SetElementClass(const Class* element, int rank)
{
    m_ElementClass = element;
    m_Rank = rank;
}

void Class::SetGenericInstance(const Class& definition, std::vector<TypeReference> arguments)
{
    m_GenericDefinition = &definition;
    m_GenericArguments = std::move(arguments);
    // A class already marked as a value type keeps its type code, so the outcome depends on
    // SetValueType having run before this call.
    if (!m_IsValueType)
        m_Kind = TypeKind::kGenericInstance;
}

void Class::ShareCompiledMembers(const Class& compiled)
{
    m_InstanceSize = compiled.m_InstanceSize;
    m_ValueSize = compiled.m_ValueSize;
    m_IsValueType = compiled.m_IsValueType;
    m_HasFinalizer = compiled.m_HasFinalizer;
    m_HasReleaseFinalizer = compiled.m_HasReleaseFinalizer;
    m_Constructor = compiled.m_Constructor;
    // GetCodeClass() answers with this instance from now on, so it must outlive the class.
    m_CodeClass = &compiled;
    m_ArrayConstructor.store(compiled.GetArrayConstructor(), std::memory_order_release);
    m_Interfaces = compiled.m_Interfaces;
    m_Attributes = compiled.m_Attributes;
    // Fields and methods are appended as copies, whereas interfaces and attributes are replaced.
    // Copied static fields keep their addresses and so share storage with the compiled instance.
    for (const Field& field : compiled.m_Fields)
        AddField(field);
    for (const Method& method : compiled.m_Methods)
        AddMethod(method);
}

void Class::AddField(Field field)
{
    // The caller's value is overwritten, which makes a field copied from another class report this
    // one as its declaring class.
    field.declaringClass = this;
    m_Fields.push_back(std::move(field));
}

void Class::AddMethod(Method method)
{
    method.declaringClass = this;
    // The stored method starts without a call plan, since copying a CallPlanSlot leaves the plan
    // behind.
    m_Methods.push_back(std::move(method));
    // The methods may have moved, and the new one may be the constructor.
    m_ParameterlessConstructorKnown.store(false, std::memory_order_release);
}
}
