/*
 * Gives the JSON tests short ways to make strings, parse trees and print nodes.
 */
#pragma once

#include "Game/Base/Json/JsonTreeNode.h"
#include "Platform/Corvane/String.h"

#include <string>

namespace JsonTreeTesting
{
inline corvane::String* Text(const std::string& text)
{
    return corvane::String::New(text.c_str(), text.size());
}

// "absent", "placeholder", "null" for the null kind, else the node's compact text.
inline std::string Describe(JsonTreeNode* node)
{
    if (node == nullptr)
        return "absent";
    // Compared by class because a placeholder's own text is empty and would look like a node with
    // nothing to say.
    if (node->GetClass().GetName() == std::string("JsonTreePlaceholder"))
        return "placeholder";
    if (node->GetClass().GetName() == std::string("JsonTreeNull"))
        return "null";
    return node->ToText()->ToUtf8();
}

inline JsonTreeNode* ParseTree(const std::string& text, JsonTreeSet set = JsonTreeSet::Backend)
{
    return JsonTreeNode::Parse(Text(text), set);
}
}
