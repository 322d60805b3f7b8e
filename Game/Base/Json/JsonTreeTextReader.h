#pragma once

#include "Game/Base/Json/JsonTreeNode.h"

namespace System::Text
{
class StringBuilder;
}

// One parse of one text into a node tree: a single pass over the characters that keeps its own
// stack of open containers, the pending token and key texts and whether it is inside quotes.
class JsonTreeTextReader : public corvane::Object
{
    CORVANE_CLASS(JsonTreeTextReader, corvane::Object)

    static JsonTreeTextReader* New(corvane::String* text, JsonTreeSet set);
    // The container open when the text ends (see JsonTreeNode::Parse).
    JsonTreeNode* Read();

    corvane::String* m_Text = nullptr;
    JsonTreeSet m_Set = JsonTreeSet::Backend;
    JsonTreeItems* m_Open = nullptr;
    JsonTreeNode* m_Current = nullptr;
    System::Text::StringBuilder* m_Token = nullptr;
    corvane::String* m_Key = nullptr;
    bool m_Quoted = false;
    int32_t m_Index = 0;

private:
    void OpenContainer(char16_t opening);
    void CloseContainer();
    void EndMember();
    // The backslash at the index: an escape inside quotes, skipped with its character outside.
    void ReadEscape();
    // Whether the bare word null starts at the index (backend set, outside quotes).
    bool AtBareNull();
    void AddNull();
    // Files the node in the current container: appended to an array, under the key in an object
    // when there is one; with no container open, a key is an error.
    void Place(JsonTreeNode* node, corvane::String* key);
    void ClearPending();
    [[noreturn]] void Fail(const char* message);
};
