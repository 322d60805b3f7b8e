#pragma once

#include "ScriptAPI/Objects/Object.h"

namespace KestrumEngine
{
// How game code holds an engine-object twin: == and the truth test follow the twin rules (a
// destroyed object equals null and tests false), which a raw pointer comparison would bypass.
// Holds a plain pointer, so it may live wherever a managed pointer may (fields, stack).
template<class T>
class Ref
{
public:
    Ref() = default;
    Ref(T* object) : m_Object(object) {}
    template<class U>
    Ref(Ref<U> other) : m_Object(other.Get())
    {
    }

    T* Get() const { return m_Object; }
    T* operator->() const { return m_Object; }
    T& operator*() const { return *m_Object; }
    explicit operator bool() const { return Object::op_Implicit(m_Object); }

    template<class U>
    bool operator==(Ref<U> other) const
    {
        return Object::SameEngineObject(m_Object, other.Get());
    }
    bool operator==(std::nullptr_t) const { return Object::SameEngineObject(m_Object, nullptr); }

private:
    T* m_Object = nullptr;
};
}
