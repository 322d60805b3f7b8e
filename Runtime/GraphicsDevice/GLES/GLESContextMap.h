#pragma once

#include <cstddef>
#include <cstdint>
#include <map>

class FramebufferDeviceGLES;
class FramebufferGLES;
class GLCallLayer;
struct RenderSurfaceGLES;

// What the back end keeps per GL context: its framebuffer objects (they are not shared between
// contexts) and its default vertex array.
struct GLESContextRecord
{
    FramebufferGLES* framebuffer;
    uint32_t vertexArray;
};

// The records of every context the engine has rendered through, and which one is current. The
// first context made current is the main one; the handle 1 names it.
class GLESContextMap
{
public:
    static constexpr uintptr_t kMainContextHandle = 1;

    explicit GLESContextMap(FramebufferDeviceGLES& device);
    ~GLESContextMap();
    GLESContextMap(const GLESContextMap&) = delete;
    GLESContextMap& operator=(const GLESContextMap&) = delete;

    // Makes the record of the native context current (creating it on first use) and resets the
    // layer's state for it.
    GLESContextRecord& MakeCurrent(GLCallLayer& layer, void* nativeContext);
    FramebufferGLES& GetCurrentFramebuffer();
    uint32_t GetDefaultFramebuffer();
    uint32_t GetDefaultVertexArray();
    void OnContextLost();
    // Every record but the current one forgets the surface, to delete its framebuffers later.
    void NotifySurfaceDestroyed(const RenderSurfaceGLES* surface);

    GLESContextRecord* GetCurrentRecord() const { return m_Current; }
    size_t GetRecordCount() const { return m_Records.size(); }

private:
    FramebufferDeviceGLES& m_Device;
    GLCallLayer* m_Layer = nullptr;
    std::map<void*, GLESContextRecord*> m_Records;
    void* m_CurrentHandle = nullptr;
    GLESContextRecord* m_Current = nullptr;
    void* m_MainHandle = nullptr;
    GLESContextRecord* m_Main = nullptr;
};
