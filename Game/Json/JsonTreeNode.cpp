/*
 * Implements the JSON nodes: arrays over a list, objects over a dictionary and scalars over a
 * text. The New methods of arrays and objects create the container that the other methods use
 * without a null test, so nodes must be made through them. Lookups that miss give null, which lets
 * callers probe a tree of unknown shape.
 */
#include "Game/Json/JsonTreeNode.h"

#include "Game/GameAssembly.h"
#include "Platform/Corvane/String.h"

corvane::String* JsonTreeNode::GetText()
{
    // Arrays and objects keep this version, so their text reads as empty, not null.
    return corvane::String::Empty();
}

JsonTreeArray* JsonTreeArray::New()
{
    auto* made = static_cast<JsonTreeArray*>(corvane::NewObject(corvane::ClassOf<JsonTreeArray>()));
    made->m_Items = System::Collections::Generic::List<JsonTreeNode*>::New();
    return made;
}

JsonTreeNode* JsonTreeArray::GetAt(int32_t index)
{
    // With 3 items, indexes -1 and 3 both give null. An absent element within the bounds gives
    // null too, so the result alone doesn't tell these cases apart.
    return index >= 0 && index < m_Items->get_Count() ? m_Items->get_Item(index) : nullptr;
}

JsonTreeObject* JsonTreeObject::New()
{
    auto* made = static_cast<JsonTreeObject*>(corvane::NewObject(corvane::ClassOf<JsonTreeObject>()));
    made->m_Members = System::Collections::Generic::Dictionary<corvane::String*, JsonTreeNode*>::New();
    return made;
}

JsonTreeNode* JsonTreeObject::Get(corvane::String* key)
{
    JsonTreeNode* found = nullptr;
    // A null key never reaches the dictionary; it reads as absent.
    return key != nullptr && m_Members->TryGetValue(key, &found) ? found : nullptr;
}

JsonTreeValue* JsonTreeValue::New(corvane::String* text)
{
    auto* made = static_cast<JsonTreeValue*>(corvane::NewObject(corvane::ClassOf<JsonTreeValue>()));
    // Kept as given, so a scalar made with null returns null from GetText.
    made->m_Text = text;
    return made;
}

CORVANE_DEFINE_CLASS(JsonTreeNode, GameAssembly, "", "JsonTreeNode", corvane::kClassPublic | corvane::kClassAbstract)
CORVANE_DEFINE_CLASS(JsonTreeArray, GameAssembly, "", "JsonTreeArray", corvane::kClassPublic,
                     CORVANE_FIELD(m_Items, corvane::kFieldPrivate))
CORVANE_DEFINE_CLASS(JsonTreeObject, GameAssembly, "", "JsonTreeObject", corvane::kClassPublic,
                     CORVANE_FIELD(m_Members, corvane::kFieldPrivate))
CORVANE_DEFINE_CLASS(JsonTreeValue, GameAssembly, "", "JsonTreeValue", corvane::kClassPublic,
                     CORVANE_FIELD(m_Text, corvane::kFieldPrivate))
