/*
 * Turns objects the JSON writer has no form of into strings, numbers or maps. TryConvertForWriting
 * tries the fixed forms of a few known types, then builds a ScriptJsonMap from the object's
 * members. Those come through getterCache, whose factory CollectGetters reflects over the type.
 * Construct binds the caches to the strategy's factories by method name, so it must run before a
 * conversion by members. The helper arrays are built once and shared by all strategies, so callers
 * must only read them.
 */
#include "ScriptAPI/Json/ObjectJsonStrategy.h"

#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/Handle.h"
#include "Platform/Corvane/System/Convert.h"
#include "Platform/Corvane/System/DateTime.h"
#include "Platform/Corvane/System/DateTimeOffset.h"
#include "Platform/Corvane/System/Guid.h"
#include "Platform/Corvane/System/Reflection.h"
#include "Platform/Corvane/System/TypeObject.h"
#include "Platform/Corvane/System/Uri.h"
#include "ScriptAPI/Json/IScriptJsonStrategy.h"
#include "ScriptAPI/Json/ScriptJsonMap.h"
#include "ScriptAPI/KestrumEngineAssembly.h"

namespace KestrumEngine
{
namespace
{
using System::Reflection::FieldInfo;
using System::Reflection::MethodInfo;
using System::Reflection::PropertyInfo;

// Finds the factory by name and its single parameter, starting from the strategy's own class, so a
// derived class that registers a method of that name supplies the cached values.
template<class Value>
ThreadSafeCache<System::Type*, Value>* NewStrategyCache(ObjectJsonStrategy* strategy, const char* factory)
{
    auto* bound = static_cast<CacheValueFactory*>(System::MulticastDelegate::New(
        corvane::ClassOf<CacheValueFactory>(), strategy, *strategy->GetClass().FindMethodInHierarchy(factory, 1)));
    return ThreadSafeCache<System::Type*, Value>::New(bound);
}

// Compares class addresses, so a derived class does not match; the unboxing casts in
// TryConvertKnownType rest on this.
bool IsExactly(corvane::Object* value, const corvane::Class& klass)
{
    return &value->GetClass() == &klass;
}
}

ObjectJsonStrategy* ObjectJsonStrategy::New()
{
    auto* made = static_cast<ObjectJsonStrategy*>(corvane::NewObject(CorvaneStaticClass()));
    // Allocation alone makes no caches, and TryConvertByMembers reads getterCache without a check.
    made->Construct();
    return made;
}

void ObjectJsonStrategy::Construct()
{
    constructorCache = NewStrategyCache<InstanceFactory*>(this, "MakeConstructor");
    getterCache = NewStrategyCache<Getters*>(this, "CollectGetters");
    setterCache = NewStrategyCache<Setters*>(this, "CollectSetters");
}

MemberAccess::Types* ObjectJsonStrategy::NoTypes()
{
    static auto* kept = new corvane::Handle<MemberAccess::Types>(MemberAccess::Types::New(0));
    return kept->Get();
}

MemberAccess::Types* ObjectJsonStrategy::LengthArgumentTypes()
{
    auto make = [] {
        auto* types = MemberAccess::Types::New(1);
        (*types)[0] = System::Type::From(corvane::ClassOf<int32_t>());
        return types;
    };
    // The array is filled before the handle takes it; the static is set up on the first call only,
    // and later calls get the same array.
    static auto* kept = new corvane::Handle<MemberAccess::Types>(make());
    return kept->Get();
}

corvane::Array<corvane::String*>* ObjectJsonStrategy::DateFormats()
{
    auto make = [] {
        auto* formats = corvane::Array<corvane::String*>::New(3);
        (*formats)[0] = corvane::String::New("yyyy-MM-ddTHH:mm:ss.fffZ");
        (*formats)[1] = corvane::String::New("yyyy-MM-ddTHH:mm:ssZ");
        (*formats)[2] = corvane::String::New("yyyy-MM-dd");
        return formats;
    };
    static auto* kept = new corvane::Handle<corvane::Array<corvane::String*>>(make());
    return kept->Get();
}

InstanceFactory* ObjectJsonStrategy::MakeConstructor(System::Type* type)
{
    // An array type such as int[] is made from a length, so it asks for the constructor with one
    // 32-bit parameter; other types ask for the parameterless one.
    return MemberAccess::MakeConstructorDelegate(type, type->get_IsArray() ? LengthArgumentTypes() : NoTypes());
}

ObjectJsonStrategy::Getters* ObjectJsonStrategy::CollectGetters(System::Type* type)
{
    Getters* getters = Getters::New();
    for (PropertyInfo* property : *MemberAccess::GetProperties(type))
    {
        if (!property->get_CanRead())
            continue;
        MethodInfo* getter = MemberAccess::GetGetterMethod(property);
        // The look-up also returns static and non-public members, so the accessor itself is
        // tested: a public property with a private getter is left out.
        if (getter == nullptr || getter->get_IsStatic() || !getter->get_IsPublic())
            continue;
        getters->set_Item(MapMemberName(property->get_Name()), MemberAccess::MakeGetter(property));
    }
    for (FieldInfo* field : *MemberAccess::GetFields(type))
    {
        if (field->get_IsStatic() || !field->get_IsPublic())
            continue;
        // Fields come after properties and set_Item replaces, so when two members map to one name
        // the later one wins instead of raising.
        getters->set_Item(MapMemberName(field->get_Name()), MemberAccess::MakeGetter(field));
    }
    return getters;
}

ObjectJsonStrategy::Setters* ObjectJsonStrategy::CollectSetters(System::Type* type)
{
    Setters* setters = Setters::New();
    for (PropertyInfo* property : *MemberAccess::GetProperties(type))
    {
        if (!property->get_CanWrite())
            continue;
        MethodInfo* setter = MemberAccess::GetSetterMethod(property);
        if (setter == nullptr || setter->get_IsStatic() || !setter->get_IsPublic())
            continue;
        // The member's type is stored beside its setter, so an entry tells which type of value the
        // setter takes.
        setters->set_Item(MapMemberName(property->get_Name()),
                          TypedSetter{property->get_PropertyType(), MemberAccess::MakeSetter(property)});
    }
    for (FieldInfo* field : *MemberAccess::GetFields(type))
    {
        // Init-only fields are skipped here but not in CollectGetters: they can be read, not
        // assigned.
        if (field->get_IsInitOnly() || field->get_IsStatic() || !field->get_IsPublic())
            continue;
        setters->set_Item(MapMemberName(field->get_Name()),
                          TypedSetter{field->get_FieldType(), MemberAccess::MakeSetter(field)});
    }
    return setters;
}

bool ObjectJsonStrategy::TryConvertForWriting(corvane::Object* value, corvane::Object*& converted)
{
    // Known types must come first, or a DateTime would be written as a map of its properties. A
    // null value is declined by the first step and raises ArgumentNullException in the second.
    return TryConvertKnownType(value, converted) || TryConvertByMembers(value, converted);
}

corvane::Object* ObjectJsonStrategy::EnumToNumber(corvane::Object* value)
{
    // An enumeration value of 3 becomes a boxed double 3.0; its name is not written.
    const double number = System::Convert::ToDouble(value);
    return corvane::Box(corvane::ClassOf<double>(), &number);
}

bool ObjectJsonStrategy::TryConvertKnownType(corvane::Object* value, corvane::Object*& converted)
{
    converted = nullptr;
    if (value == nullptr)
        return false;
    // The format ends in a literal Z, so both date branches convert to universal time first: 14:00
    // at offset +02:00 is written as 12:00:00.000Z.
    corvane::String* dateFormat = (*DateFormats())[0];
    if (IsExactly(value, corvane::ClassOf<System::DateTime>()))
        converted = static_cast<System::DateTime*>(corvane::Unbox(value))->ToUniversalTime().ToString(dateFormat);
    else if (IsExactly(value, corvane::ClassOf<System::DateTimeOffset>()))
        converted = static_cast<System::DateTimeOffset*>(corvane::Unbox(value))->ToUniversalTime().ToString(dateFormat);
    else if (IsExactly(value, corvane::ClassOf<System::Guid>()))
        converted = static_cast<System::Guid*>(corvane::Unbox(value))->ToString(corvane::String::New("D"));
    else if (IsExactly(value, corvane::ClassOf<System::Uri>()) ||
             value->GetClass().IsSubclassOf(corvane::ClassOf<System::Uri>(), false))
        converted = static_cast<System::Uri*>(value)->ToString();
    else if (value->GetClass().IsEnum())
        converted = EnumToNumber(value);
    else
        return false;
    return true;
}

bool ObjectJsonStrategy::TryConvertByMembers(corvane::Object* value, corvane::Object*& converted)
{
    if (value == nullptr)
        corvane::Raise(corvane::CreateArgumentNullException("value"));
    converted = nullptr;
    System::Type* type = System::Type::From(value->GetClass());
    if (type->get_FullName() == nullptr)
        return false;
    ScriptJsonMap* map = ScriptJsonMap::New();
    // Member values enter the map as the getters return them; nested objects are not converted
    // here.
    for (auto entry : *getterCache->get_Item(type))
    {
        if (entry.value != nullptr)
            map->Add(MapMemberName(entry.key), entry.value->Invoke(value));
    }
    converted = map;
    return true;
}

using TryConvertMethod = bool (ObjectJsonStrategy::*)(corvane::Object*, corvane::Object*&);

// The cache factories must stay listed under these names: NewStrategyCache finds them through this
// table, not through the C++ declarations.
CORVANE_DEFINE_CLASS(ObjectJsonStrategy, KestrumEngineAssembly, "KestrumEngine", "ObjectJsonStrategy",
                     corvane::kClassPublic, corvane::Implements<IScriptJsonStrategy>(),
                     CORVANE_FIELD(constructorCache, corvane::kFieldPrivate),
                     CORVANE_FIELD(getterCache, corvane::kFieldPrivate),
                     CORVANE_FIELD(setterCache, corvane::kFieldPrivate),
                     CORVANE_METHOD_NAMED(".ctor", &ObjectJsonStrategy::Construct), CORVANE_METHOD(MapMemberName),
                     CORVANE_METHOD(MakeConstructor), CORVANE_METHOD(CollectGetters), CORVANE_METHOD(CollectSetters),
                     CORVANE_METHOD_NAMED("TryConvertForWriting",
                                          static_cast<TryConvertMethod>(&ObjectJsonStrategy::TryConvertForWriting)),
                     CORVANE_METHOD(EnumToNumber))
}
