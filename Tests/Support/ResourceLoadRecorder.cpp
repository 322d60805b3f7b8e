#include "Tests/Support/ResourceLoadRecorder.h"

#include "Platform/Corvane/InternalCalls.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/TypeObject.h"
#include "ScriptAPI/Bindings/InternalCallBinding.h"

namespace kestrum::test
{
namespace
{
KestrumEngine::Object* RecordedLoad(corvane::String* path, System::Type*)
{
    ++ResourceLoadRecorder::loads;
    ResourceLoadRecorder::lastPath = path != nullptr ? path->ToUtf8() : "(null)";
    return ResourceLoadRecorder::stored;
}
}

void ResourceLoadRecorder::Install()
{
    corvane::ScriptRuntimeAddInternalCall("KestrumEngine.Resources::Load(System.String,System.Type)",
                                          reinterpret_cast<const void*>(&RecordedLoad));
    // A wrapper that loaded a resource before keeps the engine's load bound until told to look again.
    KestrumEngine::ForgetBoundInternalCalls();
    stored = nullptr;
    loads = 0;
    lastPath.clear();
}
}
