/*
 * Hands a text to the node-tree reader with the general set fixed, so callers never choose a set
 * themselves.
 */
#include "Game/Model/PlatformServices/JsonNodeParser.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Base/Json/JsonTreeNode.h"

JsonTreeNode* JsonNodeParser::Parse(corvane::String* text)
{
    return JsonTreeNode::Parse(text, JsonTreeSet::General);
}

CORVANE_DEFINE_CLASS(JsonNodeParser, GameAssembly, "", "JsonNodeParser",
                     corvane::kClassPublic | corvane::kClassAbstract | corvane::kClassSealed, CORVANE_METHOD(Parse))
