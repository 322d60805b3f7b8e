#pragma once

#include "Platform/Corvane/DeclarationKit.h"
#include "Platform/Corvane/Object.h"

#include <cstdint>

namespace corvane
{
class String;
}
namespace System
{
class Type;
namespace Reflection
{
class FieldInfo;
class PropertyInfo;
}
}
namespace KestrumEngine
{
class Component;
}

// One end of a value binding: a component and the name of one of its public fields or properties
// (instance or static, as its class declares them readable or writable), found by reflection when
// first used. Only fields and property accessors are reached, never another method. Values are
// converted between text, whole numbers and floats where the two ends differ.
class MemberPath : public corvane::Object
{
    CORVANE_CLASS(MemberPath, corvane::Object)

public:
    // Instance, static, public.
    static constexpr int32_t kMemberFlags = 28;
    static constexpr char kNullText[] = "null";
    static constexpr char kSeparator[] = ".";
    static constexpr char kNoMemberSuffix[] = " (no member)";
    static constexpr char kCoerceErrorStart[] = "Value binding cannot convert a ";
    static constexpr char kCoerceErrorMiddle[] = " to the member's type ";

    static MemberPath* New();
    static MemberPath* New(KestrumEngine::Component* target, corvane::String* name);

    KestrumEngine::Component* get_target() { return target; }
    // Both setters forget the members found before.
    void set_target(KestrumEngine::Component* value);
    corvane::String* get_name() { return name; }
    void set_name(corvane::String* value);
    // Sets both and keeps the members found before.
    void Assign(KestrumEngine::Component* newTarget, corvane::String* newName);
    void Clear();
    bool get_IsUsable();
    bool get_IsActive();
    bool Resolve();
    corvane::Object* ReadValue();
    bool WriteValue(corvane::Object* value);
    System::Type* get_ValueType();
    bool Coerce(corvane::Object*& value);
    static bool Coerce(corvane::Object*& value, System::Type* from, System::Type* to);
    static bool Coerce(System::Type* from, System::Type* to);
    static bool Coerce(corvane::Object* value, System::Type* to);
    static corvane::String* Describe(KestrumEngine::Component* component, corvane::String* memberName);
    corvane::String* ToString() { return Describe(target, name); }
    bool Equals(corvane::Object* other) override;
    int32_t GetHashCode() override;
    // Equality of two values as their own classes define it: boxes of one value class by their
    // bytes, texts ordinally, other objects through Equals.
    static bool ValuesEqual(corvane::Object* a, corvane::Object* b);

    KestrumEngine::Component* target = nullptr;
    corvane::String* name = nullptr;
    System::Reflection::FieldInfo* cachedField = nullptr;
    System::Reflection::PropertyInfo* cachedProperty = nullptr;

private:
    void EnsureResolved();
};
