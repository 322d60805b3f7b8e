/*
 * Supplies the value for one parameter of an event entry's method. The value is either stored
 * directly or read from a source object, through a public property or field found by name on first
 * use. The lookup is cached, while the member itself is read afresh on each request.
 */
#include "WidgetKit/Core/EventDelegateArgument.h"

#include "Platform/Corvane/System/Reflection.h"
#include "ScriptAPI/Objects/Object.h"
#include "WidgetKit/WidgetKitAssembly.h"

#include <vector>

namespace
{
constexpr int32_t kPublicMembers = corvane::kBindingInstance | corvane::kBindingStatic | corvane::kBindingPublic;
}

EventDelegateArgument* EventDelegateArgument::New()
{
    return static_cast<EventDelegateArgument*>(corvane::NewObject(CorvaneStaticClass()));
}

EventDelegateArgument* EventDelegateArgument::New(KestrumEngine::Object* source, corvane::String* member)
{
    EventDelegateArgument* argument = New();
    argument->sourceObject = source;
    argument->memberName = member;
    return argument;
}

// A null value counts as no stored value, so reading then falls through to the source, which is
// unset here, and gives null.
EventDelegateArgument* EventDelegateArgument::NewWithValue(corvane::Object* value)
{
    EventDelegateArgument* argument = New();
    argument->storedValue = value;
    return argument;
}

bool EventDelegateArgument::SourceIsLive()
{
    return KestrumEngine::Object::op_Implicit(sourceObject);
}

void EventDelegateArgument::ResolveMember()
{
    // Set first, so an unsuccessful search is not repeated. Until the flag is cleared, later reads
    // use the handles found here.
    memberResolved = true;
    m_PropertyHandle = {};
    m_FieldHandle = nullptr;
    if (!SourceIsLive() || corvane::String::IsNullOrEmpty(memberName))
        return;
    const std::string name = memberName->ToUtf8();
    const corvane::Class& klass = sourceObject->GetClass();
    std::vector<corvane::PropertyDescription> properties;
    corvane::CollectProperties(klass, kPublicMembers, properties);
    for (const corvane::PropertyDescription& property : properties)
    {
        // Properties without a getter are passed over. Properties are searched before fields, so a
        // property wins when both have the name.
        if (property.getter != nullptr && name == property.name)
        {
            m_PropertyHandle = property;
            return;
        }
    }
    std::vector<const corvane::Field*> fields;
    corvane::CollectFields(klass, kPublicMembers, fields);
    for (const corvane::Field* field : fields)
    {
        if (name == field->name)
        {
            m_FieldHandle = field;
            return;
        }
    }
}

// Tries the stored value, then the property, then the field. With no member name, or none that
// matches, the source object itself is the value: a slot with only a door as its source passes the
// door.
corvane::Object* EventDelegateArgument::get_currentValue()
{
    if (storedValue != nullptr)
        return storedValue;
    if (!memberResolved)
        ResolveMember();
    if (m_PropertyHandle.getter != nullptr)
        return corvane::GetPropertyInfo(m_PropertyHandle)->GetValue(sourceObject, nullptr);
    if (m_FieldHandle != nullptr)
        return corvane::GetFieldValueBoxed(*m_FieldHandle, sourceObject);
    if (SourceIsLive())
        return sourceObject;
    return nullptr;
}

// Null means there is neither a stored value nor a live source; the mismatch message prints that
// as "null".
const corvane::Class* EventDelegateArgument::get_valueType()
{
    if (storedValue != nullptr)
        return &storedValue->GetClass();
    if (!SourceIsLive())
        return nullptr;
    return &sourceObject->GetClass();
}

CORVANE_DEFINE_CLASS(EventDelegateArgument, WidgetKitAssembly, "", "EventDelegateArgument",
                     corvane::kClassPublic | corvane::kClassSerializable,
                     CORVANE_FIELD(sourceObject, corvane::kFieldPublic),
                     CORVANE_FIELD(memberName, corvane::kFieldPublic),
                     CORVANE_FIELD(storedValue, corvane::kFieldPublic),
                     CORVANE_FIELD(memberResolved, corvane::kFieldPrivate))
