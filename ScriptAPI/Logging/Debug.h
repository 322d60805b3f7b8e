#pragma once

#include "ScriptAPI/Logging/LogOutput.h"
#include "ScriptAPI/Math/Color.h"
#include "ScriptAPI/Math/Vector3.h"

namespace KestrumEngine
{
class Logger;

// Script code's log: every entry goes through the shared logger, which filters it and writes it
// into the engine's log.
class Debug : public corvane::Object
{
    CORVANE_CLASS(Debug, corvane::Object)

    // The shared logger, made by the class initialiser over a DebugLogHandler.
    static Logger* get_logger();

    static void Log(corvane::Object* message);
    static void Log(corvane::Object* message, KestrumEngine::Object* context);
    static void LogError(corvane::Object* message);
    static void LogError(corvane::Object* message, KestrumEngine::Object* context);
    static void LogWarning(corvane::Object* message);
    static void LogWarning(corvane::Object* message, KestrumEngine::Object* context);
    static void LogException(System::Exception* exception);
    static void LogException(System::Exception* exception, KestrumEngine::Object* context);

    // Lines are drawn by the editor only: the player's native side does nothing.
    static void DrawLine(Vector3 start, Vector3 end, Color color);
    static void INTERNAL_CALL_DrawLine(Vector3* start, Vector3* end, Color* color, float duration, bool depthTest);
    // Whether this is a development build.
    static bool get_isDebugBuild();

    static void Initialize();
    static inline Logger* s_Logger = nullptr;
};
}
