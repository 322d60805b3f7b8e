#pragma once

#include "ScriptAPI/Objects/CorvaneBehaviour.h"

#include <cstdint>

class KitTagMarker;
class KitTextList;
class UIInput;

namespace Showcase
{
// The chat box sample's other side: at start it posts its opening notes ("Note 1", "Note 2"...) to
// the text list, and the entry field's submit posts what was typed and empties the field. It logs
// the lines the list's label shows whenever they change ("ChatBoxFeeder: shown A|B|C") and, once,
// the tag of the marked object ("ChatBoxFeeder: marked tag T").
class ChatBoxFeeder : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(ChatBoxFeeder, KestrumEngine::CorvaneBehaviour)

    void Start();
    void LateUpdate();
    // The entry field's submit callback.
    void Post();

    KitTextList* textList = nullptr;
    UIInput* entry = nullptr;
    KitTagMarker* marker = nullptr;
    int32_t openingNotes = 0;
    corvane::String* lastShown = nullptr;
    bool tagLogged = false;
};
}
