#include "ScriptAPI/Text/TextMesh.h"

#include "Platform/Corvane/String.h"
#include "ScriptAPI/Bindings/InternalCallBinding.h"
#include "ScriptAPI/KestrumEngineAssembly.h"

namespace KestrumEngine
{
void TextMesh::set_text(corvane::String* text)
{
    KS_INTERNAL_CALL("KestrumEngine.TextMesh::set_text(System.String)", void(TextMesh*, corvane::String*))(this, text);
}

CORVANE_DEFINE_CLASS(TextMesh, KestrumEngineAssembly, "KestrumEngine", "TextMesh",
                     corvane::kClassPublic | corvane::kClassSealed, CORVANE_METHOD(set_text))
}
