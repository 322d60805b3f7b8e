/*
 * Registers the serialization attributes and the callback interface with the script runtime, so
 * that script classes can carry or implement them. The first two attributes are bare markers,
 * while the third also stores a string given to its constructor.
 */
#include "ScriptAPI/Serialization/SerializationAttributes.h"

#include "Platform/Corvane/String.h"
#include "ScriptAPI/KestrumEngineAssembly.h"

namespace KestrumEngine
{
using Serialization::FormerlySerializedAsAttribute;

// No members are listed because the attribute holds no data: its presence is the whole message.
// The interface below lists its two methods as abstract, without bodies.
CORVANE_DEFINE_CLASS(SerializeField, KestrumEngineAssembly, "KestrumEngine", "SerializeField", corvane::kClassPublic)
CORVANE_DEFINE_CLASS(SerializePrivateVariables, KestrumEngineAssembly, "KestrumEngine", "SerializePrivateVariables",
                     corvane::kClassPublic | corvane::kClassSealed)
CORVANE_DEFINE_CLASS(FormerlySerializedAsAttribute, KestrumEngineAssembly, "KestrumEngine.Serialization",
                     "FormerlySerializedAsAttribute", corvane::kClassPublic | corvane::kClassSealed,
                     CORVANE_FIELD(m_oldName, corvane::kFieldPrivate),
                     CORVANE_METHOD_NAMED(".ctor", &FormerlySerializedAsAttribute::Construct),
                     CORVANE_METHOD(get_oldName))
CORVANE_DEFINE_INTERFACE(ISerializationCallbackReceiver, KestrumEngineAssembly, "KestrumEngine",
                         "ISerializationCallbackReceiver", corvane::kClassPublic,
                         corvane::AbstractMethod<void()>("OnBeforeSerialize"),
                         corvane::AbstractMethod<void()>("OnAfterDeserialize"))
}
