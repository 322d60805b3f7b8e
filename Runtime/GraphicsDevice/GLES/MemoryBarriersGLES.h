#pragma once

#include <cstdint>

// Which GPU writes a later read must wait for. Writers stamp their resource with the counter + 1;
// a reader of a kind needs a barrier when that kind's last barrier is older than the stamp, and a
// barrier moves the counter on and covers every stamp up to it. The GL bits to issue are
// returned; the caller sends them with glMemoryBarrier.
class MemoryBarriersGLES
{
public:
    enum Kind
    {
        kVertexAttribArray = 0,
        kElementArray = 1,
        kUniform = 2,
        kTextureFetch = 3,
        kShaderImageAccess = 4,
        kCommand = 5,
        kPixelBuffer = 6,
        kTextureUpdate = 7,
        kBufferUpdate = 8,
        kFramebuffer = 9,
        kTransformFeedback = 10,
        kAtomicCounter = 11,
        kShaderStorage = 12,
        kKindCount = 13,
    };
    // The GL bits a flush may issue: what draws read, what a dispatch reads, and draws that read
    // their arguments from a buffer.
    static constexpr uint32_t kDrawAllowed = 0x3C2F;
    static constexpr uint32_t kDispatchAllowed = 0x382C;
    static constexpr uint32_t kIndirectDrawAllowed = 0x3C6F;

    uint64_t GetCounter() const { return m_Counter; }
    uint64_t GetLastBarrier(Kind kind) const { return m_LastBarrier[kind]; }
    uint32_t GetPending() const { return m_Pending; }
    bool Needs(Kind kind, uint64_t lastWrite) const { return m_LastBarrier[kind] < lastWrite; }
    void AddPending(Kind kind);
    void AddPendingIfNeeded(Kind kind, uint64_t lastWrite);
    void Allow(uint32_t glBits) { m_Allowed = glBits; }
    // A barrier of the kind now when the resource's last write needs one (uploads, readbacks).
    uint32_t WaitFor(Kind kind, uint64_t lastWrite);
    // The pending bits the allowed mask lets through; then only draw bits are allowed.
    uint32_t Flush();
    void Reset();

private:
    uint64_t m_Counter = 1;
    uint64_t m_LastBarrier[kKindCount] = {};
    uint32_t m_Pending = 0;
    uint32_t m_Allowed = kDrawAllowed;
};
