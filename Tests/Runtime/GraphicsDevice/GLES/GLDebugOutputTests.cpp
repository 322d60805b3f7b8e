/*
 * Checks how GL debug messages become console lines, which of them are dropped and how the output
 * is switched on in the driver. The parts meet in GLCallInfo: installing hands the address of the
 * layer's call info to the driver as the user pointer, and the callback reads it back to name the
 * GL call under way. Formatting is tested as a plain function, the callback through captured
 * console text and the installation through the recorded calls.
 */
#include "Runtime/GraphicsDevice/GLES/GLDebugOutput.h"

#include "Tests/Runtime/GraphicsDevice/GLES/GLTestSupport.h"
#include "Tests/Support/RuntimeTestSupport.h"

#include <gtest/gtest.h>

using namespace kestrum::test;

namespace
{
TEST(GLDebugOutputTest, MessagesAreFormattedWithTheirNamesAndTheCallUnderWay)
{
    struct Case
    {
        GLenum source;
        GLenum type;
        GLuint id;
        GLenum severity;
        GLCallInfo call;
        bool tegra;
        // The expected text with its line break; an empty one means that the message is dropped.
        const char* line;
    };
    // Unknown values leave their name empty and don't lose the message: source 0x9999 gives
    // nothing between the colons and severity 0x1 gives "()". The last three rows show that 131222
    // is dropped only when the GPU is a Tegra and the call is glClear; with either one missing the
    // line is printed.
    const Case cases[] = {
        {GL_DEBUG_SOURCE_API,
         0x1234,
         7,
         GL_DEBUG_SEVERITY_HIGH,
         {},
         false,
         "OPENGL DEBUG: OpenGL: (high) 7: the text (:0, )\n"},
        {GL_DEBUG_SOURCE_SHADER_COMPILER,
         GL_DEBUG_TYPE_PERFORMANCE,
         3,
         GL_DEBUG_SEVERITY_NOTIFICATION,
         {"glDrawArrays", "Draw.cpp", 42},
         false,
         "OPENGL DEBUG: Shader Compiler: performance(notification) 3: the text (Draw.cpp:42, glDrawArrays)\n"},
        {0x9999, GL_DEBUG_TYPE_ERROR, 1, 0x1, {}, false, "OPENGL DEBUG: : error() 1: the text (:0, )\n"},
        {GL_DEBUG_SOURCE_API,
         GL_DEBUG_TYPE_OTHER,
         131222,
         GL_DEBUG_SEVERITY_LOW,
         {},
         true,
         "OPENGL DEBUG: OpenGL: message(low) 131222: the text (:0, )\n"},
        {GL_DEBUG_SOURCE_API, GL_DEBUG_TYPE_OTHER, 131222, GL_DEBUG_SEVERITY_LOW, {"glClear", nullptr, 0}, true, ""},
        {GL_DEBUG_SOURCE_API,
         GL_DEBUG_TYPE_OTHER,
         131222,
         GL_DEBUG_SEVERITY_LOW,
         {"glClear", nullptr, 0},
         false,
         "OPENGL DEBUG: OpenGL: message(low) 131222: the text (:0, glClear)\n"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(FormatGLDebugMessage(c.source, c.type, c.id, c.severity, "the text", c.call, c.tegra), c.line);
    }
}

TEST(GLDebugOutputTest, TheCallbackPrintsToTheConsoleAndDropsTegraClearChatter)
{
    EnsureMemoryManagerStarted();
    GLCallInfo call;
    ConsoleCapture console;
    // The length of -1 does not cut the text, which is printed whole.
    OnGLDebugMessage(GL_DEBUG_SOURCE_APPLICATION, GL_DEBUG_TYPE_MARKER, 9, GL_DEBUG_SEVERITY_MEDIUM, -1, "marked",
                     &call);
    EXPECT_EQ(console.Text(), "OPENGL DEBUG: Application: marker(medium) 9: marked (:0, )\n");
    // The capabilities are shared by the whole process, so the flag is set just for this one
    // message and put back right after it.
    GetGraphicsCaps().gles.isTegra = true;
    call.callName = "glClear";
    OnGLDebugMessage(GL_DEBUG_SOURCE_API, GL_DEBUG_TYPE_OTHER, 131222, GL_DEBUG_SEVERITY_LOW, -1, "clear", &call);
    GetGraphicsCaps().gles.isTegra = false;
    EXPECT_EQ(console.Count("clear"), 0);
}

TEST(GLDebugOutputTest, InstallingSwitchesOutputOnAndFiltersLowSeverityChatter)
{
    ScriptedGLProfile profile = MaliES3Profile();
    // The entry points are exported under their KHR names, while the record below lists them under
    // the plain ones.
    profile.exported.insert({"glDebugMessageControlKHR", "glDebugMessageCallbackKHR", "glDebugMessageInsertKHR"});
    ScriptedLayer scripted(profile, kGfxLevelES3);
    GraphicsCapsGLES& gles = GetGraphicsCaps().gles;
    // Set after the layer is built, because building it fills the capabilities and leaves the
    // debug output off.
    gles.hasKhrDebug = true;
    gles.hasDebugOutput = true;
    scripted.Driver().ClearCalls();
    scripted.Layer().GetDebugOutput().Install();
    const std::vector<GLCall>& calls = scripted.Driver().Calls();
    ASSERT_EQ(calls.size(), 8u);
    EXPECT_EQ(calls[0], Call("glEnable", {GL_DEBUG_OUTPUT}));
    EXPECT_EQ(calls[1], Call("glEnable", {GL_DEBUG_OUTPUT_SYNCHRONOUS}));
    EXPECT_EQ(calls[2].name, "glDebugMessageCallback");
    // The record keeps arguments as doubles, which hold an address exactly as long as it is below
    // 2 to the power of 53.
    EXPECT_EQ(calls[2].arguments[1],
              double(reinterpret_cast<uintptr_t>(&scripted.Layer().GetDebugOutput().GetCallInfo())));
    // The order matters: this call switches every message on, and the next one takes low-severity
    // chatter out again. The other way round the general rule would undo the exception.
    const std::vector<double> all = {GL_DONT_CARE, GL_DONT_CARE, GL_DONT_CARE, 0, 0, GL_TRUE};
    EXPECT_EQ(calls[3].arguments, all);
    const std::vector<double> low = {GL_DONT_CARE, GL_DEBUG_TYPE_OTHER, GL_DEBUG_SEVERITY_LOW, 0, 0, GL_FALSE};
    EXPECT_EQ(calls[4].arguments, low);
    EXPECT_EQ(calls[7].arguments[1], double(GL_DEBUG_TYPE_POP_GROUP));

    scripted.Driver().ClearCalls();
    scripted.Layer().GetDebugOutput().InsertMessage("OPENGL LOG: hello\n");
    ASSERT_EQ(scripted.Driver().Calls().size(), 1u);
    const GLCall& inserted = scripted.Driver().Calls()[0];
    EXPECT_EQ(inserted.name, "glDebugMessageInsert");
    EXPECT_EQ(
        std::vector<double>(inserted.arguments.begin(), inserted.arguments.begin() + 5),
        (std::vector<double>{GL_DEBUG_SOURCE_APPLICATION, GL_DEBUG_TYPE_OTHER, 0, GL_DEBUG_SEVERITY_NOTIFICATION, -1}));
}

TEST(GLDebugOutputTest, TheFillLeavesTheDebugOutputOff)
{
    ScriptedLayer scripted(MaliES3Profile(), kGfxLevelES3);
    EXPECT_FALSE(scripted.Caps().gles.hasDebugOutput);
    EXPECT_EQ(scripted.Driver().Count("glDebugMessageCallback"), 0u);
    scripted.Driver().ClearCalls();
    // With the output off the insert makes no driver call, so callers may log without asking
    // first.
    scripted.Layer().GetDebugOutput().InsertMessage("ignored");
    EXPECT_TRUE(scripted.Driver().Calls().empty());
}
}
