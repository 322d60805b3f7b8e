#pragma once

#include "Runtime/GraphicsDevice/GLES/GLEntryPoints.h"

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace kestrum::test
{
// A GL driver played from a profile, for the call layer's tests: it answers the queries the
// profile describes (strings, extensions, integers, framebuffer status) and records every call
// with its arguments as numbers. Entry points are handed out by ScriptedGL::Resolve: every core
// name unless the profile lists it as missing, and a suffixed name (OES, EXT, KHR...) only when
// the profile exports it. One instance is current at a time.
struct ScriptedGLProfile
{
    std::string vendor;
    std::string renderer;
    std::string version;
    std::vector<std::string> extensions;
    // glGetIntegerv answers; names not listed read 0.
    std::map<uint32_t, int32_t> integers;
    // Core names the driver lacks.
    std::set<std::string> missing;
    // Suffixed names the driver offers.
    std::set<std::string> exported;
    uint32_t framebufferStatus = 0x8CD5; // GL_FRAMEBUFFER_COMPLETE
    int32_t virtualPageSize[2] = {0, 0};
    int32_t sparseLevels = 0;
    // glGetShaderPrecisionFormat of high floats: range and precision.
    int32_t highFloatRange[2] = {127, 127};
    int32_t highFloatPrecision = 23;
    // Calls after which glGetError reports an error (once per call), by GL name.
    std::map<std::string, uint32_t> errorAfter;
    // glClientWaitSync answers GL_ALREADY_SIGNALED for every fence (else GL_TIMEOUT_EXPIRED).
    bool fencesSignalled = false;
    // Null: glGetString(GL_EXTENSIONS) answers nothing.
    bool extensionStringMissing = false;
    // What glGetGraphicsResetStatus answers (GL_NO_ERROR while the context is fine).
    uint32_t graphicsResetStatus = 0;
};

struct GLCall
{
    std::string name;
    std::vector<double> arguments;
    bool operator==(const GLCall& other) const = default;
};

class ScriptedGL
{
public:
    explicit ScriptedGL(ScriptedGLProfile profile);
    ~ScriptedGL();
    ScriptedGL(const ScriptedGL&) = delete;
    ScriptedGL& operator=(const ScriptedGL&) = delete;

    static ScriptedGL& Current();
    // The resolver to hand to the call layer.
    static GLFunction Resolve(const char* name);

    ScriptedGLProfile& Profile() { return m_Profile; }
    const std::vector<GLCall>& Calls() const { return m_Calls; }
    void ClearCalls() { m_Calls.clear(); }
    size_t Count(const std::string& name) const;
    // The names Resolve was asked for, in order.
    const std::vector<std::string>& Lookups() const { return m_Lookups; }

    void Record(const char* name, std::vector<double> arguments);
    // The oldest error queued by the profile's errorAfter, GL_NO_ERROR when none is.
    uint32_t TakeError();
    uint32_t NextName() { return ++m_LastName; }
    const char* ExtensionString();
    int32_t Integer(uint32_t name) const;
    void* MappedScratch() { return m_Scratch.data(); }
    bool IsVertexArrayName(uint32_t name) const { return m_VertexArrays.count(name) != 0; }
    void AddVertexArray(uint32_t name) { m_VertexArrays.insert(name); }

private:
    ScriptedGLProfile m_Profile;
    std::vector<GLCall> m_Calls;
    std::vector<std::string> m_Lookups;
    std::string m_ExtensionString;
    std::set<uint32_t> m_VertexArrays;
    std::vector<uint8_t> m_Scratch;
    std::vector<uint32_t> m_Errors;
    uint32_t m_LastName = 0;
};

// A call as the tests write it: name and arguments.
GLCall Call(const char* name, std::vector<double> arguments = {});
}
