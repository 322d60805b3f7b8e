/*
 * Turns recorded attribute descriptions into live objects on request. CreateCustomAttribute does
 * the work for both lookup functions: it allocates the object, runs the first instance constructor
 * that accepts the constants, then writes the recorded fields, which therefore override what the
 * constructor stored. Fits and Materialize work as a pair: Fits decides whether a constant may go
 * to a class, and Materialize converts without checking, so it must follow a successful Fits. No
 * instance is cached here, so asking twice runs the constructor twice.
 */
#include "Platform/Corvane/CustomAttributes.h"

#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/Invoke.h"
#include "Platform/Corvane/System/TypeObject.h"

#include <cstring>
#include <limits>
#include <string>

namespace corvane
{
namespace
{
using Kind = AttributeValue::Kind;

// Depends on the order of TypeKind: whatever lies between kChar and kR8 counts as a number.
// Booleans pass as well, which is why Fits rules them out again for integer constants.
bool IsNumberKind(TypeKind kind)
{
    return (kind >= TypeKind::kChar && kind <= TypeKind::kR8) || kind == TypeKind::kBoolean;
}

bool IsReal(TypeKind kind)
{
    return kind == TypeKind::kR4 || kind == TypeKind::kR8;
}

// Whether the constant can be passed where the class is expected.
bool Fits(const AttributeValue& value, const Class& expected)
{
    // System.Object takes every constant, null included, so this test comes before any look at
    // kinds.
    if (&expected == &ClassOf<Object>())
        return true;
    // An enum is judged by its underlying integer, which NewEnumRecord stores as the element
    // class.
    const TypeKind kind = expected.IsEnum() ? expected.GetElementClass()->GetKind() : expected.GetKind();
    switch (value.kind)
    {
    case Kind::kNull: return !expected.IsValueType();
    case Kind::kBoolean: return kind == TypeKind::kBoolean;
    // Integers also fit char and real targets, and their range is not checked: 300 fits a one-byte
    // parameter and arrives as 44.
    case Kind::kInteger: return IsNumberKind(kind) && kind != TypeKind::kBoolean;
    // There is no way back from real to integer: 1.5 does not fit an int32_t parameter.
    case Kind::kReal: return IsReal(kind);
    case Kind::kText: return kind == TypeKind::kString;
    case Kind::kType: return &expected == &ClassOf<System::Type>();
    }
    return false;
}

// Serves reference targets only. After Fits, numbers and booleans get here just for System.Object,
// which is why they are boxed.
Object* BoxedConstant(const AttributeValue& value)
{
    switch (value.kind)
    {
    case Kind::kNull: return nullptr;
    case Kind::kBoolean:
    {
        const bool flag = value.integer != 0;
        return Box(ClassOf<bool>(), &flag);
    }
    case Kind::kInteger:
    {
        // Both bounds are inclusive: 2147483647 becomes an Int32, 2147483648 an Int64.
        // MakeAttributeValue has already widened the argument to 64 bits, so an int64_t holding 5
        // is boxed as Int32 too.
        if (value.integer >= std::numeric_limits<int32_t>::min() &&
            value.integer <= std::numeric_limits<int32_t>::max())
        {
            const int32_t narrow = static_cast<int32_t>(value.integer);
            return Box(ClassOf<int32_t>(), &narrow);
        }
        return Box(ClassOf<int64_t>(), &value.integer);
    }
    case Kind::kReal: return Box(ClassOf<double>(), &value.real);
    case Kind::kText: return String::New(value.text);
    case Kind::kType: return GetTypeObject(value.type());
    }
    return nullptr;
}

// The constant as a value of the expected class: written into storage for a value type (which
// is returned), the object itself for a reference.
void* Materialize(const AttributeValue& value, const Class& expected, ResultSlot& storage)
{
    if (!expected.IsValueType())
        return BoxedConstant(value);
    memset(storage.bytes, 0, sizeof(storage.bytes));
    const TypeKind kind = expected.IsEnum() ? expected.GetElementClass()->GetKind() : expected.GetKind();
    if (kind == TypeKind::kR4)
    {
        // Fits lets an integer constant through to a real target, so the kind tells which member
        // holds the number. The value is converted, not its bits: 2 becomes 2.0f.
        const float single =
            value.kind == Kind::kReal ? static_cast<float>(value.real) : static_cast<float>(value.integer);
        memcpy(storage.bytes, &single, sizeof(single));
    }
    else if (kind == TypeKind::kR8)
    {
        const double real = value.kind == Kind::kReal ? value.real : static_cast<double>(value.integer);
        memcpy(storage.bytes, &real, sizeof(real));
    }
    else
    {
        // Integers keep their low bytes (the machine is little endian), as a narrowing cast would.
        memcpy(storage.bytes, &value.integer, expected.GetArrayElementSize());
    }
    // Points into the caller's slot, which must outlive every use of the pointer.
    return storage.bytes;
}

// Takes the first match in method order and does not rank overloads: for the constant 5, a
// constructor taking double wins if it is listed before one taking int32_t.
const Method* FindConstructorFor(const Class& klass, const std::vector<AttributeValue>& arguments)
{
    for (const Method& method : klass.GetMethods())
    {
        if (!method.IsConstructor() || method.IsStatic() ||
            method.GetParameterCount() != static_cast<int>(arguments.size()))
            continue;
        bool fits = true;
        for (size_t i = 0; i < arguments.size() && fits; ++i)
            fits = Fits(arguments[i], method.parameters[i].Resolve().GetClass());
        if (fits)
            return &method;
    }
    return nullptr;
}

// Searches from the class up through its parents, so a derived field hides a base field of the
// same name. A static field does not end the search.
const Field* FindInstanceField(const Class& klass, const char* name)
{
    for (const Class* walk = &klass; walk != nullptr; walk = walk->GetParent())
    {
        const Field* field = walk->FindField(name);
        if (field != nullptr && !field->IsStatic())
            return field;
    }
    return nullptr;
}
}

Object* CreateCustomAttribute(const AttributeDescription& description)
{
    const Class& klass = description.attributeClass();
    Object* attribute = NewObject(klass);
    const Method* constructor = FindConstructorFor(klass, description.arguments);
    // Without arguments a matching constructor is optional, and the object then stays as NewObject
    // made it.
    if (attribute == nullptr || (constructor == nullptr && !description.arguments.empty()))
    {
        const std::string text =
            std::string("No constructor of ") + klass.GetFullName() + " takes the attribute's arguments.";
        RaiseException(CoreLibrary().GetImage(), "System", "MissingMethodException", text.c_str());
    }
    if (constructor != nullptr)
    {
        // Sized once and never grown, because pointers holds addresses into these slots and a
        // reallocation would leave them dangling.
        std::vector<ResultSlot> storage(description.arguments.size());
        auto* references = Array<Object*>::New(static_cast<int64_t>(description.arguments.size()));
        std::vector<void*> pointers(description.arguments.size());
        for (size_t i = 0; i < description.arguments.size(); ++i)
        {
            const Class& expected = constructor->parameters[i].Resolve().GetClass();
            pointers[i] = Materialize(description.arguments[i], expected, storage[i]);
            // The collector does not scan std::vector: what the pointers reach stays in an array.
            if (!expected.IsValueType())
                references->UncheckedAt(i) = static_cast<Object*>(pointers[i]);
        }
        InvokeMethod(*constructor, attribute, pointers.data(), nullptr);
    }
    // Fields are written in recorded order, so a name listed twice keeps the later value.
    for (const auto& [name, value] : description.fields)
    {
        const Field* field = FindInstanceField(klass, name);
        if (field == nullptr || !Fits(value, field->GetType().GetClass()))
        {
            const std::string text = std::string("Attribute field ") + klass.GetFullName() + "." + name +
                                     " is missing or does not take the value.";
            // The lines below use field without another check, so they depend on this call not
            // returning.
            RaiseException(CoreLibrary().GetImage(), "System", "MissingFieldException", text.c_str());
        }
        const Class& type = field->GetType().GetClass();
        ResultSlot storage;
        void* materialized = Materialize(value, type, storage);
        // The offset counts from the start of the object, header included.
        void* address = reinterpret_cast<char*>(attribute) + field->offset;
        // Copies the type's own size and not the whole slot, which would overwrite neighbouring
        // fields.
        if (type.IsValueType())
            memcpy(address, materialized, type.GetArrayElementSize());
        else
            *static_cast<Object**>(address) = static_cast<Object*>(materialized);
    }
    return attribute;
}

// Chooses before creating, since the array's length must be known first. The chosen pointers lead
// into the caller's list, which must not change while the constructors run. A null list gives an
// empty array, not null.
Array<Object*>* NewCustomAttributeArray(const std::vector<AttributeDescription>* attributes, const Class* filter)
{
    std::vector<const AttributeDescription*> chosen;
    if (attributes != nullptr)
    {
        for (const AttributeDescription& description : *attributes)
        {
            if (filter == nullptr || description.attributeClass().IsSubclassOf(*filter, true))
                chosen.push_back(&description);
        }
    }
    auto* instances = Array<Object*>::New(static_cast<int64_t>(chosen.size()));
    // Each instance is stored before the next one is made, so the array holds it if that creation
    // starts a collection.
    for (size_t i = 0; i < chosen.size(); ++i)
        instances->UncheckedAt(i) = CreateCustomAttribute(*chosen[i]);
    return instances;
}

// Stops at the first match in list order, so constructors of later matches do not run.
Object* GetCustomAttribute(const std::vector<AttributeDescription>& attributes, const Class& attributeClass)
{
    for (const AttributeDescription& description : attributes)
    {
        if (description.attributeClass().IsSubclassOf(attributeClass, true))
            return CreateCustomAttribute(description);
    }
    return nullptr;
}
}
