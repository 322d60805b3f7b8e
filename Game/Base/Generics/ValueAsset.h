#pragma once

#include "Game/Base/GameAssembly.h"
#include "Game/Base/Services/ValueSourceAsset.h"
#include "Platform/Corvane/Generics.h"
#include "ScriptAPI/Generics/ValueCasts.h"
#include "ScriptAPI/Objects/ObjectConversions.h"

#include <cmath>
#include <type_traits>

class ValueAssetDefinition : public corvane::Object
{
    CORVANE_CLASS(ValueAssetDefinition, corvane::Object)
};
class SingleValueAssetDefinition : public corvane::Object
{
    CORVANE_CLASS(SingleValueAssetDefinition, corvane::Object)
};
class VectorValueAssetDefinition : public corvane::Object
{
    CORVANE_CLASS(VectorValueAssetDefinition, corvane::Object)
};

namespace ValueAssetParts
{
// A new one-element array of the type; each query makes its own so callers may keep it.
corvane::Array<System::Type*>* OneType(System::Type* type);
// Whether the type is a value type; a null type raises the null-reference exception.
bool IsValueType(System::Type* type);
// The argument exception Compare raises for a null value where the value type has no null.
[[noreturn]] void RaiseNullValueToCompare();
}

// A value source holding one TValue (value types as they are, references as pointers) and
// comparing a TOperand with a value through the derived asset's typed comparison.
template<class TOperand, class TValue>
class ValueAsset : public ValueSourceAsset
{
public:
    using CorvaneSelf = ValueAsset;
    using Super = ValueSourceAsset;
    static const corvane::Class& CorvaneStaticClass();

    void Construct()
    {
        value = TValue{};
        ValueSourceAsset::Construct();
    }

    corvane::Object* GetValue() override { return AsObject(value); }
    // A failed conversion raises before anything is stored.
    void SetValue(corvane::Object* newValue) override { value = KestrumEngine::CastValue<TValue>(newValue); }
    corvane::Object* GetDefault() override { return AsObject(TValue{}); }
    bool IsValueType(System::Type* type) { return ValueAssetParts::IsValueType(type); }
    bool Compare(corvane::Object* operand, corvane::Object* valueObject) override
    {
        if (valueObject == nullptr && IsValueType(KestrumEngine::TypeOf<TValue>()))
            ValueAssetParts::RaiseNullValueToCompare();
        TOperand typedOperand = KestrumEngine::CastValue<TOperand>(operand);
        return CompareTyped(typedOperand, KestrumEngine::CastValue<TValue>(valueObject));
    }
    virtual bool CompareTyped(TOperand operand, TValue against) = 0;
    corvane::Array<System::Type*>* GetOperandTypes() override
    {
        return ValueAssetParts::OneType(KestrumEngine::TypeOf<TOperand>());
    }
    corvane::Array<System::Type*>* GetValueTypes() override
    {
        return ValueAssetParts::OneType(KestrumEngine::TypeOf<TValue>());
    }
    bool IsTyped() override { return true; }

    TValue value{};

private:
    static corvane::Object* AsObject(TValue held)
    {
        if constexpr (std::is_pointer_v<TValue>)
            return held;
        else
            return corvane::Box(corvane::ClassOf<TValue>(), &held);
    }
};

// The base of the concrete value assets whose operand and value share one type.
template<class T>
class SingleValueAsset : public ValueAsset<T, T>
{
public:
    using CorvaneSelf = SingleValueAsset;
    using Super = ValueAsset<T, T>;
    static const corvane::Class& CorvaneStaticClass();

    void Construct() { Super::Construct(); }
};

// The value assets of vectors, which compare the magnitudes of two vectors.
template<class T>
class VectorValueAsset : public SingleValueAsset<T>
{
public:
    using CorvaneSelf = VectorValueAsset;
    using Super = SingleValueAsset<T>;
    static const corvane::Class& CorvaneStaticClass();

    void Construct() { Super::Construct(); }
    // Both magnitudes below the tolerance, or their difference below it; strict, so a tolerance
    // of 0 is never met. The single-precision differences are widened before comparing.
    static bool Approximately(float a, float b, double tolerance)
    {
        return (static_cast<double>(std::abs(a)) < tolerance && static_cast<double>(std::abs(b)) < tolerance) ||
               static_cast<double>(std::abs(a - b)) < tolerance;
    }
};

template<class TOperand, class TValue>
const corvane::Class& ValueAsset<TOperand, TValue>::CorvaneStaticClass()
{
    static constexpr uint16_t kOverride = corvane::kMethodPublic | corvane::kMethodVirtual;
    CORVANE_QUIET_OFFSETOF_BEGIN
    static const corvane::Class& klass = corvane::detail::BuildReferenceClass<ValueAsset>(
        &GameAssembly().GetImage(), "", "ValueAsset`2",
        corvane::kClassPublic | corvane::kClassAbstract | corvane::kClassSerializable,
        CORVANE_DESCRIBE(ValueAsset, CORVANE_FIELD(value, corvane::kFieldPublic),
                         CORVANE_METHOD_NAMED(".ctor", &ValueAsset::Construct), CORVANE_METHOD(GetValue, kOverride),
                         CORVANE_METHOD(SetValue, kOverride), CORVANE_METHOD(GetDefault, kOverride),
                         CORVANE_METHOD(IsValueType), CORVANE_METHOD(Compare, kOverride),
                         corvane::AbstractMethod<bool(TOperand, TValue)>("CompareTyped"),
                         CORVANE_METHOD(GetOperandTypes, kOverride), CORVANE_METHOD(GetValueTypes, kOverride),
                         CORVANE_METHOD(IsTyped, kOverride)),
        corvane::detail::GenericInstanceOf{&corvane::ClassOf<ValueAssetDefinition>(),
                                           {corvane::TypeOf<TOperand>(), corvane::TypeOf<TValue>()}});
    CORVANE_QUIET_OFFSETOF_END
    return klass;
}

template<class T>
const corvane::Class& SingleValueAsset<T>::CorvaneStaticClass()
{
    static const corvane::Class& klass = corvane::detail::BuildReferenceClass<SingleValueAsset>(
        &GameAssembly().GetImage(), "", "SingleValueAsset`1",
        corvane::kClassPublic | corvane::kClassAbstract | corvane::kClassSerializable,
        CORVANE_DESCRIBE(SingleValueAsset, CORVANE_METHOD_NAMED(".ctor", &SingleValueAsset::Construct)),
        corvane::detail::GenericInstanceOf{&corvane::ClassOf<SingleValueAssetDefinition>(), {corvane::TypeOf<T>()}});
    return klass;
}

template<class T>
const corvane::Class& VectorValueAsset<T>::CorvaneStaticClass()
{
    static const corvane::Class& klass = corvane::detail::BuildReferenceClass<VectorValueAsset>(
        &GameAssembly().GetImage(), "", "VectorValueAsset`1",
        corvane::kClassPublic | corvane::kClassAbstract | corvane::kClassSerializable,
        CORVANE_DESCRIBE(VectorValueAsset, CORVANE_METHOD_NAMED(".ctor", &VectorValueAsset::Construct),
                         CORVANE_METHOD(Approximately)),
        corvane::detail::GenericInstanceOf{&corvane::ClassOf<VectorValueAssetDefinition>(), {corvane::TypeOf<T>()}});
    return klass;
}
