/*
 * Keeps named child nodes in one dictionary and reaches them by key or by position. Positions
 * follow the dictionary's own key order, and KeyAt turns them into keys for the other methods. The
 * set chosen at creation decides what a lookup of a missing key gives: null, or a placeholder that
 * calls back into Add once it is written.
 */
#include "Game/Base/GameAssembly.h"
#include "Game/Base/Json/JsonTreeNode.h"
#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/Guid.h"

namespace
{
void RequireKey(corvane::String* key)
{
    if (key == nullptr)
        corvane::Raise(corvane::CreateArgumentNullException("key"));
}
}

JsonTreeObject* JsonTreeObject::New(JsonTreeSet set)
{
    auto* made = static_cast<JsonTreeObject*>(corvane::NewObject(corvane::ClassOf<JsonTreeObject>()));
    made->m_Members = JsonTreeMembers::New();
    made->m_Set = set;
    return made;
}

// A null or empty key is replaced by a fresh GUID text, whereas Set raises on null and passes an
// empty key on unchanged.
void JsonTreeObject::Add(corvane::String* key, JsonTreeNode* item)
{
    if (corvane::String::IsNullOrEmpty(key))
        key = System::Guid::NewGuid().ToString();
    m_Members->set_Item(key, item);
}

// Walks the keys from the start, so the cost grows with the index; out of range gives null, which
// GetAt, SetAt and RemoveAt rely on.
corvane::String* JsonTreeObject::KeyAt(int32_t index)
{
    if (index < 0 || index >= m_Members->get_Count())
        return nullptr;
    int32_t at = 0;
    for (corvane::String* key : m_Members->get_Keys())
    {
        if (at++ == index)
            return key;
    }
    return nullptr;
}

JsonTreeNode* JsonTreeObject::GetAt(int32_t index)
{
    corvane::String* key = KeyAt(index);
    return key != nullptr ? m_Members->get_Item(key) : nullptr;
}

void JsonTreeObject::SetAt(int32_t index, JsonTreeNode* item)
{
    if (corvane::String* key = KeyAt(index))
        m_Members->set_Item(key, item);
}

JsonTreeNode* JsonTreeObject::Get(corvane::String* key)
{
    RequireKey(key);
    JsonTreeNode* found = nullptr;
    // A member stored with a null node counts as found, so it gives null and not a placeholder.
    if (m_Members->TryGetValue(key, &found))
        return found;
    return m_Set == JsonTreeSet::General ? JsonTreePlaceholder::New(this, key) : nullptr;
}

void JsonTreeObject::Set(corvane::String* key, JsonTreeNode* item)
{
    RequireKey(key);
    m_Members->set_Item(key, item);
}

JsonTreeNode* JsonTreeObject::RemoveKey(corvane::String* key)
{
    RequireKey(key);
    JsonTreeNode* found = nullptr;
    if (!m_Members->TryGetValue(key, &found))
        return nullptr;
    m_Members->Remove(key);
    return found;
}

JsonTreeNode* JsonTreeObject::RemoveAt(int32_t index)
{
    corvane::String* key = KeyAt(index);
    return key != nullptr ? RemoveKey(key) : nullptr;
}

JsonTreeNode* JsonTreeObject::Remove(JsonTreeNode* item)
{
    for (auto member : *m_Members)
    {
        if (member.get_Value() == item)
        {
            m_Members->Remove(member.get_Key());
            // Returning at once keeps the loop from going on over a changed dictionary; a node
            // filed under two keys loses just the first.
            return item;
        }
    }
    return nullptr;
}

CORVANE_DEFINE_CLASS(JsonTreeObject, GameAssembly, "", "JsonTreeObject", corvane::kClassPublic,
                     CORVANE_FIELD(m_Members, corvane::kFieldPrivate), CORVANE_FIELD(m_Set, corvane::kFieldPrivate))
