#pragma once

#include "Platform/Corvane/System/GenericList.h"

namespace KestrumEngine
{
// A JSON array read or to be written by ScriptJson: a list of any script values.
class ScriptJsonList final : public System::Collections::Generic::List<corvane::Object*>
{
    CORVANE_CLASS(ScriptJsonList, System::Collections::Generic::List<corvane::Object*>)

    static ScriptJsonList* New();
    // The compact JSON text of the list, or the empty string when a value cannot be written.
    corvane::String* ToString();
};
}
