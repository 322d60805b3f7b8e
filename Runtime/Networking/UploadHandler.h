#pragma once

#include <atomic>
#include <cstdint>

// The source of a transfer's body. Reference counted: the last Release destroys it.
class UploadHandler
{
public:
    // What Read answers for a handler that has no body at all.
    static constexpr uint32_t kNoBody = 0xFFFFFFFFu;

    UploadHandler() = default;
    UploadHandler(const UploadHandler&) = delete;
    UploadHandler& operator=(const UploadHandler&) = delete;

    void Retain();
    void Release();

    // The next read starts at the beginning of the body.
    virtual void Rewind() = 0;
    // Copies up to elementSize x elementCount bytes; the number copied, 0 at the end of the body,
    // kNoBody when there is no body.
    virtual uint32_t Read(void* destination, uint32_t elementSize, uint32_t elementCount) = 0;
    virtual uint64_t GetRemaining() const = 0;
    virtual const void* GetData() const = 0;
    virtual uint64_t GetPosition() const = 0;
    virtual float GetProgress() const = 0;
    // The transport's count of body bytes sent so far.
    virtual void OnUploadProgress(uint64_t bytesWritten);

protected:
    virtual ~UploadHandler() = default;

private:
    std::atomic<int32_t> m_References{1};
};

// An upload handler over its own copy of the body bytes.
class UploadHandlerRaw : public UploadHandler
{
public:
    // No body when the bytes are null or the length is 0.
    UploadHandlerRaw(const void* bytes, uint64_t length);

    void Rewind() override { m_Position = 0; }
    uint32_t Read(void* destination, uint32_t elementSize, uint32_t elementCount) override;
    uint64_t GetRemaining() const override;
    const void* GetData() const override { return m_Data; }
    uint64_t GetPosition() const override { return m_Position; }
    float GetProgress() const override;
    uint64_t GetSize() const { return m_Size; }

protected:
    ~UploadHandlerRaw() override;

private:
    uint8_t* m_Data = nullptr;
    uint64_t m_Size = 0;
    uint64_t m_Position = 0;
};
