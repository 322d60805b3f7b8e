#pragma once

#include <cstdint>

namespace kestrum::test
{
// A real GL context for tests, current on the calling thread while the object lives: OpenGL ES
// of a major version, or desktop core GL, on Mesa's surfaceless EGL platform. IsValid is false
// when this machine cannot make it (the test then skips).
class GLTestContext
{
public:
    enum class API
    {
        kGLES,
        kDesktopCore,
    };

    GLTestContext(API api, int32_t majorVersion, int32_t minorVersion = 0);
    ~GLTestContext();
    GLTestContext(const GLTestContext&) = delete;
    GLTestContext& operator=(const GLTestContext&) = delete;

    bool IsValid() const { return m_Context != nullptr; }

private:
    void* m_Display = nullptr;
    void* m_Context = nullptr;
};
}
