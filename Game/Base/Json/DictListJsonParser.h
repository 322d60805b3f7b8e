#pragma once

#include "Game/Base/Json/DictListJson.h"

// One parse of one text. The parser reads the text unit by unit (Peek and Read answer -1 at its
// end) and lets go of it when the parse ends.
class DictListJson::Parser : public corvane::Object
{
    CORVANE_CLASS(DictListJson::Parser, corvane::Object)

    static Parser* New(corvane::String* json);

    // Skips white space and classifies the next unit; only '}', ']', ',' and literal words are
    // consumed here.
    JsonToken ReadToken();
    // The value the token starts; End, the closers, Colon, Comma and Null give null.
    corvane::Object* ReadValueFor(JsonToken token);
    // Lets go of the text.
    void Close() { m_Json = nullptr; }

    static bool IsWhiteSpace(int32_t unit);
    static bool IsWordBreak(int32_t unit);

    corvane::String* m_Json = nullptr;
    int32_t m_Position = 0;
    // Containers open at the current position.
    int32_t m_Depth = 0;
    // Set once the input nests too deep: every container then gives null, up to the top.
    bool m_TooDeep = false;

private:
    int32_t Peek();
    int32_t Read();
    corvane::Object* ReadObject();
    corvane::Object* ReadArray();
    corvane::String* ReadText();
    corvane::Object* ReadNumber();
    corvane::String* ReadWord();
    char16_t ReadHexUnit();
    // Counts a container in; false (and every container null) beyond the bound.
    bool EnterContainer();
};
