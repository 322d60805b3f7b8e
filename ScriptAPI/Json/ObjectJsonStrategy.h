#pragma once

#include "Platform/Corvane/System/GenericDictionary.h"
#include "ScriptAPI/Json/MemberAccess.h"
#include "ScriptAPI/Json/ThreadSafeCache.h"

namespace KestrumEngine
{
// The writer's default way with values it has no form of: dates (in universal time), date-time
// offsets, GUIDs, addresses and enumerations get fixed text or number forms; any other object is
// written as a map of its public readable properties and fields, found by reflection once per
// type. Every public member is written: never hand it objects that hold secrets. A getter that
// raises ends the write with its exception.
class ObjectJsonStrategy : public corvane::Object
{
    CORVANE_CLASS(ObjectJsonStrategy, corvane::Object)

    using Getters = System::Collections::Generic::Dictionary<corvane::String*, MemberGetter*>;
    using TypedSetter = System::Collections::Generic::KeyValuePair<System::Type*, MemberSetter*>;
    using Setters = System::Collections::Generic::Dictionary<corvane::String*, TypedSetter>;

    static ObjectJsonStrategy* New();
    // The script constructor: the three caches, each bound to this strategy's factory.
    void Construct();

    virtual corvane::String* MapMemberName(corvane::String* name) { return name; }
    virtual InstanceFactory* MakeConstructor(System::Type* type);
    virtual Getters* CollectGetters(System::Type* type);
    virtual Setters* CollectSetters(System::Type* type);
    virtual bool TryConvertForWriting(corvane::Object* value, corvane::Object*& converted);
    virtual corvane::Object* EnumToNumber(corvane::Object* value);
    virtual bool TryConvertKnownType(corvane::Object* value, corvane::Object*& converted);
    virtual bool TryConvertByMembers(corvane::Object* value, corvane::Object*& converted);

    // No types, and the one 32-bit length an array constructor takes.
    static MemberAccess::Types* NoTypes();
    static MemberAccess::Types* LengthArgumentTypes();
    // Date formats; the first one writes dates and date-time offsets.
    static corvane::Array<corvane::String*>* DateFormats();

    ThreadSafeCache<System::Type*, InstanceFactory*>* constructorCache = nullptr;
    ThreadSafeCache<System::Type*, Getters*>* getterCache = nullptr;
    ThreadSafeCache<System::Type*, Setters*>* setterCache = nullptr;
};
}
