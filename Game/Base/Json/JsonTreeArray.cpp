#include "Game/Base/GameAssembly.h"
#include "Game/Base/Json/JsonTreeNode.h"

JsonTreeArray* JsonTreeArray::New(JsonTreeSet set)
{
    auto* made = static_cast<JsonTreeArray*>(corvane::NewObject(corvane::ClassOf<JsonTreeArray>()));
    made->m_Items = JsonTreeItems::New();
    made->m_Set = set;
    return made;
}

void JsonTreeArray::Add(corvane::String*, JsonTreeNode* item)
{
    m_Items->Add(item);
}

JsonTreeNode* JsonTreeArray::GetAt(int32_t index)
{
    if (index >= 0 && index < m_Items->get_Count())
        return m_Items->get_Item(index);
    return m_Set == JsonTreeSet::General ? JsonTreePlaceholder::New(this, nullptr) : nullptr;
}

void JsonTreeArray::SetAt(int32_t index, JsonTreeNode* item)
{
    if (index >= 0 && index < m_Items->get_Count())
        m_Items->set_Item(index, item);
    else
        m_Items->Add(item);
}

JsonTreeNode* JsonTreeArray::Get(corvane::String*)
{
    return m_Set == JsonTreeSet::General ? JsonTreePlaceholder::New(this, nullptr) : nullptr;
}

void JsonTreeArray::Set(corvane::String*, JsonTreeNode* item)
{
    m_Items->Add(item);
}

JsonTreeNode* JsonTreeArray::RemoveAt(int32_t index)
{
    if (index < 0 || index >= m_Items->get_Count())
        return nullptr;
    JsonTreeNode* removed = m_Items->get_Item(index);
    m_Items->RemoveAt(index);
    return removed;
}

JsonTreeNode* JsonTreeArray::Remove(JsonTreeNode* item)
{
    for (int32_t i = 0; i < m_Items->get_Count(); ++i)
    {
        if (m_Items->get_Item(i) == item)
        {
            m_Items->RemoveAt(i);
            break;
        }
    }
    return item;
}

CORVANE_DEFINE_CLASS(JsonTreeArray, GameAssembly, "", "JsonTreeArray", corvane::kClassPublic,
                     CORVANE_FIELD(m_Items, corvane::kFieldPrivate), CORVANE_FIELD(m_Set, corvane::kFieldPrivate))
