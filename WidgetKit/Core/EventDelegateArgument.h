#pragma once

#include "Platform/Corvane/DeclarationKit.h"
#include "Platform/Corvane/MemberLookup.h"
#include "Platform/Corvane/String.h"

namespace KestrumEngine
{
class Object;
}

// One argument slot of an event delegate entry: an explicit value, or an engine object that
// supplies the value directly or through one of its public properties or fields.
class EventDelegateArgument : public corvane::Object
{
    CORVANE_CLASS(EventDelegateArgument, corvane::Object)

    static EventDelegateArgument* New();
    static EventDelegateArgument* New(KestrumEngine::Object* source, corvane::String* member);
    static EventDelegateArgument* NewWithValue(corvane::Object* value);

    // The stored value when there is one, else the source's member (looked up once), else the
    // source itself while it is alive, else null.
    corvane::Object* get_currentValue();
    void set_currentValue(corvane::Object* value) { storedValue = value; }
    // The stored value's class, else the live source's class; null (no type) otherwise.
    const corvane::Class* get_valueType();

    KestrumEngine::Object* sourceObject = nullptr;
    corvane::String* memberName = nullptr;
    corvane::Object* storedValue = nullptr;
    // The parameter type the resolved method expects; null until the entry resolves.
    const corvane::Type* declaredType = nullptr;
    bool memberResolved = false;

private:
    bool SourceIsLive();
    void ResolveMember();

    corvane::PropertyDescription m_PropertyHandle{};
    const corvane::Field* m_FieldHandle = nullptr;
};
