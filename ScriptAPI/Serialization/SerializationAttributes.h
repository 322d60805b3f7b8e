#pragma once

#include "Platform/Corvane/DeclarationKit.h"
#include "Platform/Corvane/System/BaseTypes.h"

namespace corvane
{
class String;
}

namespace KestrumEngine
{
// Marks a non-public field that the engine serializes all the same.
class SerializeField : public System::Attribute
{
    CORVANE_CLASS(SerializeField, System::Attribute)
};

// Marks a class whose private fields are all serialized.
class SerializePrivateVariables : public System::Attribute
{
    CORVANE_CLASS(SerializePrivateVariables, System::Attribute)
};

namespace Serialization
{
// Names a field's former name: data stored under it is still read into the field.
class FormerlySerializedAsAttribute : public System::Attribute
{
    CORVANE_CLASS(FormerlySerializedAsAttribute, System::Attribute)
    void Construct(corvane::String* oldName) { m_oldName = oldName; }
    corvane::String* get_oldName() { return m_oldName; }

private:
    corvane::String* m_oldName = nullptr;
};
}

// Script classes that implement it are told before their fields are written
// (OnBeforeSerialize) and after they were read (OnAfterDeserialize).
struct ISerializationCallbackReceiver
{
    CORVANE_INTERFACE(ISerializationCallbackReceiver)
};
}
