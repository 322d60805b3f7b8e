#include "Tests/Support/ScopedScriptLogOutput.h"

#include "ScriptAPI/Logging/Debug.h"
#include "ScriptAPI/Logging/Logger.h"

namespace kestrum::test
{
ScopedScriptLogOutput::ScopedScriptLogOutput(corvane::Object* output)
    // Read first: the first read runs the class initialiser, which would replace the output's logger.
    : m_EngineLogger(corvane::NewGCHandle(KestrumEngine::Debug::get_logger()))
{
    KestrumEngine::Debug::s_Logger = KestrumEngine::Logger::New(output);
}

ScopedScriptLogOutput::~ScopedScriptLogOutput()
{
    KestrumEngine::Debug::s_Logger = static_cast<KestrumEngine::Logger*>(corvane::GetGCHandleTarget(m_EngineLogger));
    corvane::FreeGCHandle(m_EngineLogger);
}
}
