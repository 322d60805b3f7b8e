/*
 * Answers a resource request by running the ordinary load with the path and type it kept.
 */
#include "ScriptAPI/Resources/ResourceRequest.h"

#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/TypeObject.h"
#include "ScriptAPI/KestrumEngineAssembly.h"
#include "ScriptAPI/Resources/Resources.h"

namespace KestrumEngine
{
// Goes through the blocking Resources::Load, so the result is null when the path names no asset of
// m_Type.
KestrumEngine::Object* ResourceRequest::get_asset()
{
    return Resources::Load(m_Path, m_Type);
}
}

CORVANE_DEFINE_CLASS(KestrumEngine::ResourceRequest, KestrumEngine::KestrumEngineAssembly, "KestrumEngine",
                     "ResourceRequest", corvane::kClassPublic | corvane::kClassSealed,
                     CORVANE_FIELD(m_Path, corvane::kFieldPrivate), CORVANE_FIELD(m_Type, corvane::kFieldPrivate),
                     CORVANE_METHOD(get_asset))
