#pragma once

#include "Platform/Corvane/DeclarationKit.h"
#include "Platform/Corvane/Exceptions.h"
#include "ScriptAPI/Events/ScriptEventCallback.h"
#include "ScriptAPI/Generics/ValueCasts.h"
#include "ScriptAPI/KestrumEngineAssembly.h"

#include <cstdint>

namespace KestrumEngine
{
class IntToEnumCallbackDefinition : public corvane::Object
{
    CORVANE_CLASS(IntToEnumCallbackDefinition, corvane::Object)
};

// Hands a stored number on to a callback that takes it as T: an enumeration of 32-bit width, or a
// class (T a pointer).
template<class T>
class IntToEnumCallback final : public corvane::Object
{
public:
    using CorvaneSelf = IntToEnumCallback;
    using Super = corvane::Object;
    using Callback = ScriptEventCallback<corvane::Object*, T>;
    static const corvane::Class& CorvaneStaticClass();

    static IntToEnumCallback* New(Callback* callback)
    {
        auto* made = static_cast<IntToEnumCallback*>(corvane::NewObject(CorvaneStaticClass()));
        made->m_Callback = callback;
        return made;
    }

    // Calls the callback with the value as it is and the number as T (boxed as int32 and converted
    // as CastValue does). A null callback raises the null-reference exception.
    void Invoke(corvane::Object* value, int32_t number)
    {
        T converted = CastValue<T>(corvane::Box(corvane::ClassOf<int32_t>(), &number));
        if (m_Callback == nullptr)
            corvane::Raise(nullptr);
        m_Callback->Invoke(value, converted);
    }

    Callback* m_Callback = nullptr;
};

template<class T>
const corvane::Class& IntToEnumCallback<T>::CorvaneStaticClass()
{
    CORVANE_QUIET_OFFSETOF_BEGIN
    static const corvane::Class& klass = corvane::detail::BuildReferenceClass<IntToEnumCallback<T>>(
        &KestrumEngineAssembly().GetImage(), "KestrumEngine", "IntToEnumCallback`1", corvane::kClassPublic,
        CORVANE_DESCRIBE(IntToEnumCallback<T>, CORVANE_FIELD(m_Callback, corvane::kFieldPrivate),
                         CORVANE_METHOD(Invoke)),
        corvane::detail::GenericInstanceOf{&corvane::ClassOf<IntToEnumCallbackDefinition>(), {corvane::TypeOf<T>()}});
    CORVANE_QUIET_OFFSETOF_END
    return klass;
}
}
