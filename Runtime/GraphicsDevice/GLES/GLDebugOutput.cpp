/*
 * Routes the GL driver's debug messages to the console and lets the program add messages of its
 * own to the driver's stream. Install turns debug output on, registers OnGLDebugMessage with the
 * address of m_CallInfo and then filters out the chatter. For each message that passes, the driver
 * calls OnGLDebugMessage, which has FormatGLDebugMessage build one line from the message and the
 * recorded call, and prints it unless it is empty. Install needs a current context whose
 * capabilities are already known.
 */
#include "Runtime/GraphicsDevice/GLES/GLDebugOutput.h"

#include "Runtime/CoreServices/Logging/Format.h"
#include "Runtime/CoreServices/Logging/LogSink.h"
#include "Runtime/GraphicsDevice/GraphicsCaps.h"

#include <cstring>

namespace
{
// An unknown value gives an empty string rather than null, as in the two functions below, so the
// result can always go to a %s.
const char* SourceName(GLenum source)
{
    switch (source)
    {
    case GL_DEBUG_SOURCE_API: return "OpenGL";
    case GL_DEBUG_SOURCE_WINDOW_SYSTEM: return "Windows";
    case GL_DEBUG_SOURCE_SHADER_COMPILER: return "Shader Compiler";
    case GL_DEBUG_SOURCE_THIRD_PARTY: return "Third Party";
    case GL_DEBUG_SOURCE_APPLICATION: return "Application";
    case GL_DEBUG_SOURCE_OTHER: return "Other";
    default: return "";
    }
}

const char* TypeName(GLenum type)
{
    switch (type)
    {
    case GL_DEBUG_TYPE_ERROR: return "error";
    case GL_DEBUG_TYPE_DEPRECATED_BEHAVIOR: return "deprecated behavior";
    case GL_DEBUG_TYPE_UNDEFINED_BEHAVIOR: return "undefined behavior";
    case GL_DEBUG_TYPE_PORTABILITY: return "portability";
    case GL_DEBUG_TYPE_PERFORMANCE: return "performance";
    case GL_DEBUG_TYPE_OTHER: return "message";
    case GL_DEBUG_TYPE_MARKER: return "marker";
    case GL_DEBUG_TYPE_PUSH_GROUP: return "push group";
    case GL_DEBUG_TYPE_POP_GROUP: return "pop group";
    default: return "";
    }
}

const char* SeverityName(GLenum severity)
{
    switch (severity)
    {
    case GL_DEBUG_SEVERITY_HIGH: return "high";
    case GL_DEBUG_SEVERITY_MEDIUM: return "medium";
    case GL_DEBUG_SEVERITY_LOW: return "low";
    case GL_DEBUG_SEVERITY_NOTIFICATION: return "notification";
    default: return "";
    }
}

// The Tegra driver reports this id for every clear; it says nothing.
constexpr GLuint kTegraClearMessage = 131222;
}

void GLDebugOutput::Install()
{
    const GraphicsCapsGLES& gles = GetGraphicsCaps().gles;
    if (gles.hasKhrDebug)
        m_Layer.Enable(kGLCapDebugOutput);
    // Synchronous output makes the driver report from inside the GL call at fault, on the same
    // thread, so the call info still describes that call when the callback reads it.
    m_Layer.Enable(kGLCapDebugOutputSynchronous);
    m_CallInfo = GLCallInfo();
    const GLEntryPoints& gl = m_Layer.GetEntryPoints();
    if (gl.glDebugMessageCallback == nullptr || gl.glDebugMessageControl == nullptr)
        return;
    // The driver keeps this address and hands it back with each message, so this object must stay
    // alive and in place as long as the callback is registered.
    gl.glDebugMessageCallback(&OnGLDebugMessage, &m_CallInfo);
    // Order matters, since a later rule overrides an earlier one: everything is switched on first,
    // and the noisy groups are then taken out.
    gl.glDebugMessageControl(GL_DONT_CARE, GL_DONT_CARE, GL_DONT_CARE, 0, nullptr, GL_TRUE);
    gl.glDebugMessageControl(GL_DONT_CARE, GL_DEBUG_TYPE_OTHER, GL_DEBUG_SEVERITY_LOW, 0, nullptr, GL_FALSE);
    if (gles.hasKhrDebug)
    {
        // The notification severity and the group types come with KHR_debug, so these filters need
        // it.
        for (GLenum type : {GL_DEBUG_TYPE_OTHER, GL_DEBUG_TYPE_PUSH_GROUP, GL_DEBUG_TYPE_POP_GROUP})
            gl.glDebugMessageControl(GL_DONT_CARE, type, GL_DEBUG_SEVERITY_NOTIFICATION, 0, nullptr, GL_FALSE);
    }
}

void GLDebugOutput::InsertMessage(const char* text)
{
    const GraphicsCapsGLES& gles = GetGraphicsCaps().gles;
    const GLEntryPoints& gl = m_Layer.GetEntryPoints();
    if (!gles.hasDebugOutput || gl.glDebugMessageInsert == nullptr)
        return;
    const GLenum severity = gles.hasKhrDebug ? GL_DEBUG_SEVERITY_NOTIFICATION : GL_DEBUG_SEVERITY_LOW;
    // The length of -1 tells GL that the text is null-terminated.
    gl.glDebugMessageInsert(GL_DEBUG_SOURCE_APPLICATION, GL_DEBUG_TYPE_OTHER, 0, severity, -1, text);
}

// Builds a line such as "OPENGL DEBUG: OpenGL: error(high) 1280: text (File.cpp:42, glEnable)".
// Null strings are replaced by empty ones, and an empty result means the message should be
// dropped.
std::string FormatGLDebugMessage(GLenum source, GLenum type, GLuint id, GLenum severity, const char* message,
                                 const GLCallInfo& call, bool isTegra)
{
    const char* callName = call.callName != nullptr ? call.callName : "";
    // All three conditions are needed: on another driver, or from another call, the same id may
    // carry a real message.
    if (id == kTegraClearMessage && isTegra && strcmp(callName, "glClear") == 0)
        return std::string();
    return Format("OPENGL DEBUG: %s: %s(%s) %d: %s (%s:%ld, %s)\n", SourceName(source), TypeName(type),
                  SeverityName(severity), static_cast<int>(id), message != nullptr ? message : "",
                  call.sourceFile != nullptr ? call.sourceFile : "", static_cast<long>(call.sourceLine), callName);
}

void GL_APIENTRY OnGLDebugMessage(GLenum source, GLenum type, GLuint id, GLenum severity, GLsizei,
                                  const GLchar* message, const void* userData)
{
    static const GLCallInfo kNoCall;
    // A callback registered without user data still gets a valid, default call record to format.
    const GLCallInfo& call = userData != nullptr ? *static_cast<const GLCallInfo*>(userData) : kNoCall;
    const std::string line =
        FormatGLDebugMessage(source, type, id, severity, message, call, GetGraphicsCaps().gles.isTegra);
    if (!line.empty())
        PrintConsole("%s", line.c_str());
}
