/*
 * Stands in for a node that is not in the tree yet and creates the real one on first use. Get and
 * GetAt only chain further placeholders, while the other methods build an object, array or value
 * and hand it to Attach, which files it in the owner. An owner may itself be a placeholder, so one
 * write can create a whole path. Each placeholder can be written through once.
 */
#include "Game/Base/GameAssembly.h"
#include "Game/Base/Json/JsonTreeNode.h"
#include "Platform/Corvane/Assembly.h"
#include "Platform/Corvane/Exceptions.h"

JsonTreePlaceholder* JsonTreePlaceholder::New(JsonTreeNode* owner, corvane::String* key)
{
    auto* made = static_cast<JsonTreePlaceholder*>(corvane::NewObject(corvane::ClassOf<JsonTreePlaceholder>()));
    made->m_Owner = owner;
    made->m_Key = key;
    return made;
}

// With an object as root, Get("a"), then Get("b"), then SetInt(5) runs this twice: the inner
// placeholder adds 5 under "b" to the outer one, which builds an object and adds that to the root
// under "a".
void JsonTreePlaceholder::Attach(JsonTreeNode* node)
{
    if (m_Owner == nullptr)
        corvane::RaiseException(corvane::CoreLibrary().GetImage(), "System", "InvalidOperationException",
                                "A missing JSON member was already written through this node.");
    JsonTreeNode* owner = m_Owner;
    if (m_Key != nullptr)
        owner->Add(m_Key, node);
    else
        owner->Add(node);
    // Cleared only after the owner took the node, so an Add that raises leaves this placeholder
    // unwritten; from here on a further Attach raises.
    m_Owner = nullptr;
}

void JsonTreePlaceholder::Add(corvane::String* key, JsonTreeNode* item)
{
    JsonTreeObject* made = JsonTreeObject::New(JsonTreeSet::General);
    made->Add(key, item);
    Attach(made);
}

JsonTreeNode* JsonTreePlaceholder::GetAt(int32_t)
{
    // The index is not kept; the null key makes Attach use the Add without a key.
    return New(this, nullptr);
}

void JsonTreePlaceholder::SetAt(int32_t, JsonTreeNode* item)
{
    Add(item);
}

JsonTreeNode* JsonTreePlaceholder::Get(corvane::String* key)
{
    return New(this, key);
}

void JsonTreePlaceholder::Set(corvane::String* key, JsonTreeNode* item)
{
    JsonTreeObject* made = JsonTreeObject::New(JsonTreeSet::General);
    made->Set(key, item);
    Attach(made);
}

void JsonTreePlaceholder::Add(JsonTreeNode* item)
{
    JsonTreeArray* made = JsonTreeArray::New(JsonTreeSet::General);
    made->Add(item);
    Attach(made);
}

// Reading writes too: a zero value is filed in the tree, so a second read through the same
// placeholder raises.
int32_t JsonTreePlaceholder::GetInt()
{
    Attach(JsonTreeValue::FromInt(0));
    return 0;
}

void JsonTreePlaceholder::SetInt(int32_t value)
{
    Attach(JsonTreeValue::FromInt(value));
}

float JsonTreePlaceholder::GetFloat()
{
    Attach(JsonTreeValue::FromFloat(0.0f));
    return 0.0f;
}

void JsonTreePlaceholder::SetFloat(float value)
{
    Attach(JsonTreeValue::FromFloat(value));
}

double JsonTreePlaceholder::GetDouble()
{
    Attach(JsonTreeValue::FromDouble(0.0));
    return 0.0;
}

void JsonTreePlaceholder::SetDouble(double value)
{
    Attach(JsonTreeValue::FromDouble(value));
}

bool JsonTreePlaceholder::GetBool()
{
    Attach(JsonTreeValue::FromBool(false));
    return false;
}

void JsonTreePlaceholder::SetBool(bool value)
{
    Attach(JsonTreeValue::FromBool(value));
}

// Callers must go on with the returned array, since this placeholder is used up by the call.
JsonTreeArray* JsonTreePlaceholder::AsArrayNode()
{
    JsonTreeArray* made = JsonTreeArray::New(JsonTreeSet::General);
    Attach(made);
    return made;
}

JsonTreeObject* JsonTreePlaceholder::AsObjectNode()
{
    JsonTreeObject* made = JsonTreeObject::New(JsonTreeSet::General);
    Attach(made);
    return made;
}

CORVANE_DEFINE_CLASS(JsonTreePlaceholder, GameAssembly, "", "JsonTreePlaceholder", corvane::kClassPublic,
                     CORVANE_FIELD(m_Owner, corvane::kFieldPrivate), CORVANE_FIELD(m_Key, corvane::kFieldPrivate))
