#pragma once

#include "Platform/Corvane/DeclarationKit.h"
#include "Platform/Corvane/Object.h"
#include "Platform/Corvane/String.h"

class JsonTreeNode;

// The node-tree reader's entry for the game's services: texts from the back end and the native
// plugins are read into the general set, where a missing member reads as a null-like node.
class JsonNodeParser : public corvane::Object
{
    CORVANE_CLASS(JsonNodeParser, corvane::Object)

    // The root node of the text; null for an empty text.
    static JsonTreeNode* Parse(corvane::String* text);
};
