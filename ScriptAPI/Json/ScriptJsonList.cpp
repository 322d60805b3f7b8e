/*
 * Makes JSON lists and gives their text by handing the list to ScriptJson with the current
 * strategy.
 */
#include "ScriptAPI/Json/ScriptJsonList.h"

#include "Platform/Corvane/String.h"
#include "ScriptAPI/Json/ScriptJson.h"
#include "ScriptAPI/KestrumEngineAssembly.h"

namespace KestrumEngine
{
ScriptJsonList* ScriptJsonList::New()
{
    return static_cast<ScriptJsonList*>(corvane::NewObject(CorvaneStaticClass()));
}

corvane::String* ScriptJsonList::ToString()
{
    corvane::String* text = ScriptJson::ToJsonText(this);
    // ToJsonText answers null on failure; the empty string keeps this ToString from returning
    // null.
    return text != nullptr ? text : corvane::String::New("");
}
}

CORVANE_DEFINE_CLASS(KestrumEngine::ScriptJsonList, KestrumEngine::KestrumEngineAssembly, "KestrumEngine",
                     "ScriptJsonList", corvane::kClassPublic, CORVANE_METHOD(ToString))
