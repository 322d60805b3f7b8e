#pragma once

// Driver profiles of the scripted GL and a command line for the call layer's tests.

#include "Runtime/GraphicsDevice/GLES/GLCallLayer.h"
#include "Runtime/GraphicsDevice/GraphicsCaps.h"
#include "Tests/Support/ScopedCommandLine.h"
#include "Tests/Support/ScriptedGL.h"

#include <memory>
#include <string>
#include <vector>

namespace kestrum::test
{
// The drivers the tests play. ES 2.0 ones answer GL_EXTENSIONS as one string, the others by index.
ScriptedGLProfile AdrenoES2Profile();
ScriptedGLProfile PowerVRES2Profile();
ScriptedGLProfile MaliES3Profile();
ScriptedGLProfile TegraES31Profile();
ScriptedGLProfile NvidiaGL43Profile();
ScriptedGLProfile IntelGL32Profile();
ScriptedGLProfile VivanteES2Profile();

// A scripted driver with a call layer started on it at a level; a fresh capability record each time.
class ScriptedLayer
{
public:
    ScriptedLayer(ScriptedGLProfile profile, uint32_t level);
    ~ScriptedLayer();

    GLCallLayer& Layer() { return *m_Layer; }
    ScriptedGL& Driver() { return m_Driver; }
    const GraphicsCapabilities& Caps() const { return GetGraphicsCaps(); }

private:
    ScriptedGL m_Driver;
    std::unique_ptr<GLCallLayer> m_Layer;
};

// A capability record as a new process has it.
void ResetGraphicsCaps();
}
