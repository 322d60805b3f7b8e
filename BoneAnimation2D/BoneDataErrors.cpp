/*
 * Builds the error lines for bone animation data and players and sends them to the engine's log,
 * each with a prefix naming its source.
 */
#include "BoneAnimation2D/BoneDataErrors.h"

#include "Platform/Corvane/String.h"
#include "ScriptAPI/Logging/Debug.h"

#include <string>

void LogBadDataIndex(const char* what, int32_t index, int32_t count)
{
    // IsIndexOf passes count 0 for a null or empty list, and the range then reads 0..-1.
    LogBoneDataError(std::string(what) + " index " + std::to_string(index) + " is outside 0.." +
                     std::to_string(count - 1) + "; nothing changed");
}

void LogBoneDataError(const std::string& message)
{
    KestrumEngine::Debug::LogError(corvane::String::New(("Bone animation data: " + message).c_str()));
}

void LogBonePlayerError(const std::string& message)
{
    KestrumEngine::Debug::LogError(corvane::String::New(("Bone animation player: " + message).c_str()));
}
