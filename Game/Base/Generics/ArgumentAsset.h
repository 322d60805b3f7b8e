#pragma once

#include "Game/Base/GameAssembly.h"
#include "Game/Base/Services/ParameterizedAsset.h"
#include "Platform/Corvane/Generics.h"
#include "ScriptAPI/Generics/ValueCasts.h"
#include "ScriptAPI/Objects/ObjectConversions.h"

class ArgumentAssetDefinition : public corvane::Object
{
    CORVANE_CLASS(ArgumentAssetDefinition, corvane::Object)
};

// A parameterized asset that takes one argument of type T (a reference, as a pointer): the
// untyped entry point checks the argument and hands it to the derived asset's typed operation.
template<class T>
class ArgumentAsset : public ParameterizedAsset
{
public:
    using CorvaneSelf = ArgumentAsset;
    using Super = ParameterizedAsset;
    static const corvane::Class& CorvaneStaticClass();

    void Construct() { ParameterizedAsset::Construct(); }

    // Null passes as null; any other object must be a T.
    bool SetArgument(corvane::Object* argument) override
    {
        return SetTypedArgument(KestrumEngine::CastValue<T>(argument));
    }
    virtual bool SetTypedArgument(T argument) = 0;
    // A new array at each call: callers may keep or change the one they got.
    corvane::Array<System::Type*>* GetParameterTypes() override
    {
        auto* types = corvane::Array<System::Type*>::New(1);
        (*types)[0] = ArgumentType();
        return types;
    }
    System::Type* ArgumentType() override { return KestrumEngine::TypeOf<T>(); }
    bool IsTyped() override { return true; }
};

template<class T>
const corvane::Class& ArgumentAsset<T>::CorvaneStaticClass()
{
    static constexpr uint16_t kOverride = corvane::kMethodPublic | corvane::kMethodVirtual;
    static const corvane::Class& klass = corvane::detail::BuildReferenceClass<ArgumentAsset>(
        &GameAssembly().GetImage(), "", "ArgumentAsset`1",
        corvane::kClassPublic | corvane::kClassAbstract | corvane::kClassSerializable,
        CORVANE_DESCRIBE(ArgumentAsset, CORVANE_METHOD_NAMED(".ctor", &ArgumentAsset::Construct),
                         CORVANE_METHOD(SetArgument, kOverride), corvane::AbstractMethod<bool(T)>("SetTypedArgument"),
                         CORVANE_METHOD(GetParameterTypes, kOverride), CORVANE_METHOD(ArgumentType, kOverride),
                         CORVANE_METHOD(IsTyped, kOverride)),
        corvane::detail::GenericInstanceOf{&corvane::ClassOf<ArgumentAssetDefinition>(), {corvane::TypeOf<T>()}});
    return klass;
}
