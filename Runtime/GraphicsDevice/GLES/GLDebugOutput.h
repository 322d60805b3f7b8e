#pragma once

#include "Runtime/GraphicsDevice/GLES/GLCallLayer.h"

#include <string>

// The driver's debug messages, printed to the console with the GL call under way when code names
// it. The layer makes one with itself; it is installed only when the capabilities ask for it.
class GLDebugOutput
{
public:
    explicit GLDebugOutput(GLCallLayer& layer) : m_Layer(layer) {}

    // Switches the driver's debug output on (synchronous, so messages arrive inside the failing
    // call), installs the callback and keeps low-severity chatter out.
    void Install();
    // Puts the text into the driver's debug stream as an application message.
    void InsertMessage(const char* text);
    GLCallInfo& GetCallInfo() { return m_CallInfo; }

private:
    GLCallLayer& m_Layer;
    GLCallInfo m_CallInfo;
};

// The console line of a debug message; empty when the message is dropped (a Tegra GPU's id 131222
// while the current call is glClear).
std::string FormatGLDebugMessage(GLenum source, GLenum type, GLuint id, GLenum severity, const char* message,
                                 const GLCallInfo& call, bool isTegra);

// The callback handed to the driver; the user data is the layer's GLCallInfo.
void GL_APIENTRY OnGLDebugMessage(GLenum source, GLenum type, GLuint id, GLenum severity, GLsizei length,
                                  const GLchar* message, const void* userData);
