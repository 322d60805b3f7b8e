/*
 * Reads and writes a component's member by name through reflection. An access starts in
 * EnsureResolved, which fills the cached field or property from the target's run-time class.
 * ReadValue then fetches through that cache, while WriteValue first runs Coerce so that the value
 * fits the member's type. The two cached members are the state these methods share, and a path
 * with no member found reads as null and refuses writes with false.
 */
#include "Game/Model/Presentation/MemberPath.h"

#include "Game/Base/GameAssembly.h"
#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/NumberParsing.h"
#include "Platform/Corvane/System/ObjectText.h"
#include "Platform/Corvane/System/Reflection.h"
#include "Platform/Corvane/System/TypeObject.h"
#include "ScriptAPI/Application/Application.h"
#include "ScriptAPI/Logging/Debug.h"
#include "ScriptAPI/Math/Mathf.h"
#include "ScriptAPI/Objects/CorvaneBehaviour.h"

#include <cstring>
#include <string>

namespace
{
constexpr char kSharedHashText[] = "MemberPath";

// The static local is set on the first call and kept, so the string is made and hashed once.
int32_t SharedHash()
{
    static const int32_t hash = corvane::String::New(kSharedHashText)->GetHashCode();
    return hash;
}

System::Type* TypeOfValues(const corvane::Class& klass)
{
    return System::Type::From(klass);
}

// Uses the object's own class, not its declared one, so members added by a subclass of Component
// are found. The value must not be null, since it is dereferenced.
System::Type* RunTimeTypeOf(corvane::Object* value)
{
    return System::Type::From(value->GetClass());
}

corvane::String* TextOf(corvane::Object* value)
{
    std::u16string text;
    corvane::AppendObjectText(text, value, u"");
    return corvane::String::NewUtf16(text.data(), text.size());
}

// T decides the class of the box, so the argument needs the member's exact type: an int32_t gives
// a box that an int32_t member takes.
template<class T>
corvane::Object* Boxed(T value)
{
    return corvane::Box(corvane::ClassOf<T>(), &value);
}
}

MemberPath* MemberPath::New()
{
    return static_cast<MemberPath*>(corvane::NewObject(corvane::ClassOf<MemberPath>()));
}

MemberPath* MemberPath::New(KestrumEngine::Component* newTarget, corvane::String* newName)
{
    MemberPath* made = New();
    made->target = newTarget;
    made->name = newName;
    return made;
}

void MemberPath::set_target(KestrumEngine::Component* value)
{
    target = value;
    cachedField = nullptr;
    cachedProperty = nullptr;
}

void MemberPath::set_name(corvane::String* value)
{
    name = value;
    cachedField = nullptr;
    cachedProperty = nullptr;
}

void MemberPath::Assign(KestrumEngine::Component* newTarget, corvane::String* newName)
{
    target = newTarget;
    name = newName;
}

void MemberPath::Clear()
{
    target = nullptr;
    name = nullptr;
}

bool MemberPath::get_IsUsable()
{
    return KestrumEngine::Object::op_Implicit(target) && !corvane::String::IsNullOrEmpty(name);
}

// A component that is not a behaviour has no enabled state to ask for, so it counts as active as
// long as the target passes the engine's own test.
bool MemberPath::get_IsActive()
{
    if (!KestrumEngine::Object::op_Implicit(target))
        return false;
    auto* behaviour = KestrumEngine::SoftCast<KestrumEngine::CorvaneBehaviour>(target);
    return behaviour == nullptr || behaviour->get_enabled();
}

// Searches for both a field and a property of the name and overwrites both caches, so a failed
// search also drops what an earlier one found. True means at least one was found.
bool MemberPath::Resolve()
{
    if (KestrumEngine::Object::op_Implicit(target) && !corvane::String::IsNullOrEmpty(name))
    {
        System::Type* type = RunTimeTypeOf(target);
        cachedField = type->GetField(name, kMemberFlags);
        cachedProperty = type->GetProperty(name, kMemberFlags);
        return cachedField != nullptr || cachedProperty != nullptr;
    }
    cachedField = nullptr;
    cachedProperty = nullptr;
    return false;
}

// Looks up only while both caches are null, which is why the setters must null both. A failed
// search is not remembered: a usable path with a wrong name searches again on each access.
void MemberPath::EnsureResolved()
{
    if (cachedProperty == nullptr && cachedField == nullptr && get_IsUsable())
        Resolve();
}

// A property wins over a field. Null can mean no member, a property that cannot be read, or a
// member whose value is null; callers cannot tell these apart from the result.
corvane::Object* MemberPath::ReadValue()
{
    EnsureResolved();
    if (cachedProperty != nullptr)
        return cachedProperty->get_CanRead() ? cachedProperty->GetValue(target, nullptr) : nullptr;
    if (cachedField != nullptr)
        return cachedField->GetValue(target);
    return nullptr;
}

bool MemberPath::WriteValue(corvane::Object* value)
{
    EnsureResolved();
    if (cachedProperty == nullptr && cachedField == nullptr)
        return false;
    // Null goes to the member without conversion, and a script exception raised by that is turned
    // into false. A property that cannot be written leaves this block and still ends in false
    // below.
    if (value == nullptr)
    {
        try
        {
            if (cachedProperty == nullptr)
            {
                cachedField->SetValue(target, nullptr);
                return true;
            }
            if (cachedProperty->get_CanWrite())
            {
                cachedProperty->SetValue(target, nullptr, nullptr);
                return true;
            }
        }
        catch (const corvane::ScriptThrow&)
        {
            return false;
        }
    }
    corvane::Object* converted = value;
    if (!Coerce(converted))
    {
        // A failed conversion is logged only while the application is playing; otherwise the
        // caller just gets false.
        if (KestrumEngine::Application::get_isPlaying())
        {
            System::Type* to = get_ValueType();
            // The value can still be null here, when the property cannot be written and its type
            // is not a class, hence the fallback text.
            auto* parts = corvane::Array<corvane::String*>::New(4);
            (*parts)[0] = corvane::String::New(kCoerceErrorStart);
            (*parts)[1] = value != nullptr ? RunTimeTypeOf(value)->get_FullName() : corvane::String::New(kNullText);
            (*parts)[2] = corvane::String::New(kCoerceErrorMiddle);
            (*parts)[3] = to != nullptr ? to->get_FullName() : corvane::String::New(kNullText);
            KestrumEngine::Debug::LogError(corvane::String::Concat(parts));
        }
        return false;
    }
    if (cachedField != nullptr)
    {
        cachedField->SetValue(target, converted);
        return true;
    }
    if (cachedProperty->get_CanWrite())
    {
        cachedProperty->SetValue(target, converted, nullptr);
        return true;
    }
    return false;
}

// Without a member the answer is the void type rather than a null pointer chosen here, so a caller
// cannot use null to detect an unresolved path.
System::Type* MemberPath::get_ValueType()
{
    EnsureResolved();
    if (cachedProperty != nullptr)
        return cachedProperty->get_PropertyType();
    if (cachedField != nullptr)
        return cachedField->get_FieldType();
    return System::Type::GetType(corvane::String::New("System.Void"));
}

// Null has no run-time type, so it is treated as already having the member's type when that is a
// class, and is refused for other types such as int32_t.
bool MemberPath::Coerce(corvane::Object*& value)
{
    if (!KestrumEngine::Object::op_Implicit(target))
        return false;
    System::Type* to = get_ValueType();
    System::Type* from = nullptr;
    if (value != nullptr)
        from = RunTimeTypeOf(value);
    else if (to != nullptr && to->get_IsClass())
        from = to;
    else
        return false;
    return Coerce(value, from, to);
}

// On success value may point to a new object; on false it is left as it was. The types are
// compared by pointer, which relies on one type object per class.
bool MemberPath::Coerce(corvane::Object*& value, System::Type* from, System::Type* to)
{
    if (to == nullptr)
        return false;
    // Tested first so that a fitting value keeps its identity: a text bound to a text member is
    // passed on, not rendered again.
    if (from != nullptr && to->IsAssignableFrom(from))
        return true;
    // Text accepts everything, so this stands before the null check: a null that did not pass
    // above becomes the text "null".
    if (to == TypeOfValues(corvane::ClassOf<corvane::String>()))
    {
        value = value != nullptr ? static_cast<corvane::Object*>(TextOf(value)) : corvane::String::New(kNullText);
        return true;
    }
    if (value == nullptr)
        return false;
    System::Type* textType = TypeOfValues(corvane::ClassOf<corvane::String>());
    System::Type* floatType = TypeOfValues(corvane::ClassOf<float>());
    if (to == TypeOfValues(corvane::ClassOf<int32_t>()))
    {
        // Text must parse as a whole number, so "12" gives 12 and "abc" fails. A float is rounded,
        // not cut off: 2.7 gives 3. Other sources, such as a bool, are refused.
        int32_t whole = 0;
        if (from == textType)
        {
            if (!System::Int32::TryParse(static_cast<corvane::String*>(value), whole))
                return false;
        }
        else if (from == floatType)
            whole = KestrumEngine::Mathf::RoundToInt(*static_cast<float*>(corvane::Unbox(value)));
        else
            return false;
        value = Boxed(whole);
        return true;
    }
    if (to == floatType && from == textType)
    {
        float real = 0.0f;
        if (!System::Single::TryParse(static_cast<corvane::String*>(value), real))
            return false;
        value = Boxed(real);
        return true;
    }
    return false;
}

// Asks by types alone. With no value to parse or round, true comes only from assignable types or a
// text destination; text to int32_t answers false here although "12" would convert.
bool MemberPath::Coerce(System::Type* from, System::Type* to)
{
    corvane::Object* none = nullptr;
    return Coerce(none, from, to);
}

// The parameter is a copy of the pointer, so a converted object is dropped and the caller only
// learns whether conversion works. A null value takes the destination's own type as its source.
bool MemberPath::Coerce(corvane::Object* value, System::Type* to)
{
    System::Type* from = value != nullptr ? RunTimeTypeOf(value) : to;
    return Coerce(value, from, to);
}

corvane::String* MemberPath::Describe(KestrumEngine::Component* component, corvane::String* memberName)
{
    if (component == nullptr)
        return nullptr;
    std::string typeName = RunTimeTypeOf(component)->get_FullName()->ToUtf8();
    // Cuts the namespace: "Game.Ui.Label" becomes "Label". A name without a dot, or with its only
    // dot in front, stays whole.
    const size_t dot = typeName.rfind('.');
    if (dot != std::string::npos && dot > 0)
        typeName = typeName.substr(dot + 1);
    corvane::String* type = corvane::String::New(typeName.c_str(), typeName.size());
    if (corvane::String::IsNullOrEmpty(memberName))
        return corvane::String::Concat(type, corvane::String::New(kNoMemberSuffix));
    return corvane::String::Concat(type, corvane::String::New(kSeparator), memberName);
}

// An unusable path equals null. Otherwise target and name decide and the cached members are
// ignored, so a resolved and an unresolved path can be equal; two null names match through the
// pointer comparison.
bool MemberPath::Equals(corvane::Object* other)
{
    if (other == nullptr)
        return !get_IsUsable();
    auto* path = dynamic_cast<MemberPath*>(other);
    if (path == nullptr)
        return false;
    return KestrumEngine::Object::op_Equality(target, path->target) &&
           (name == path->name || (name != nullptr && path->name != nullptr && name->Equals(path->name)));
}

// One constant for all paths, so equal paths agree and changing target or name does not alter the
// hash of a path held in a table. The price is that paths in a hash table all collide and are told
// apart by Equals.
int32_t MemberPath::GetHashCode()
{
    return SharedHash();
}

bool MemberPath::ValuesEqual(corvane::Object* a, corvane::Object* b)
{
    if (a == b)
        return true;
    if (a == nullptr || b == nullptr)
        return false;
    const corvane::Class& klass = a->GetClass();
    if (klass.IsValueType() && &klass == &b->GetClass())
    {
        // The compared size leaves out the object header, which is not part of the value.
        // Comparing bytes makes 0.0f and -0.0f unequal, while a NaN equals one with the same bits.
        const size_t size = klass.GetInstanceSize() > corvane::kObjectHeaderSize
                                ? klass.GetInstanceSize() - corvane::kObjectHeaderSize
                                : 0;
        return std::memcmp(corvane::Unbox(a), corvane::Unbox(b), size) == 0;
    }
    return a->Equals(b);
}

// The cached members are marked as not serialized, so a loaded path starts with neither and finds
// them on first access.
CORVANE_DEFINE_CLASS(MemberPath, GameAssembly, "", "MemberPath", corvane::kClassPublic | corvane::kClassSerializable,
                     CORVANE_FIELD(target, corvane::kFieldPublic), CORVANE_FIELD(name, corvane::kFieldPublic),
                     CORVANE_FIELD(cachedField, corvane::kFieldPrivate | corvane::kFieldNotSerialized),
                     CORVANE_FIELD(cachedProperty, corvane::kFieldPrivate | corvane::kFieldNotSerialized),
                     CORVANE_METHOD(get_target), CORVANE_METHOD(set_target), CORVANE_METHOD(get_name),
                     CORVANE_METHOD(set_name), CORVANE_METHOD(Assign), CORVANE_METHOD(Clear),
                     CORVANE_METHOD(get_IsUsable), CORVANE_METHOD(get_IsActive), CORVANE_METHOD(Resolve),
                     CORVANE_METHOD(ReadValue), CORVANE_METHOD(WriteValue), CORVANE_METHOD(ToString))
