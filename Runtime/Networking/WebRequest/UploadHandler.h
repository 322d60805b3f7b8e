#pragma once

#include "Runtime/Networking/WebRequest/ScriptBoundTransferHandler.h"

#include <cstdint>
#include <string>

// The source of a transfer's body.
class UploadHandler : public ScriptBoundTransferHandler
{
public:
    // What Read answers for a handler that has no body at all.
    static constexpr uint32_t kNoBody = 0xFFFFFFFFu;

    // The next read starts at the beginning of the body.
    virtual void Rewind() = 0;
    // Copies up to elementSize x elementCount bytes; the number copied, 0 at the end of the body,
    // kNoBody when there is no body.
    virtual uint32_t Read(void* destination, uint32_t elementSize, uint32_t elementCount) = 0;
    virtual uint64_t GetRemaining() const = 0;
    virtual const void* GetData() const = 0;
    virtual uint64_t GetPosition() const = 0;
    // 0 to 1.
    virtual float GetProgress() const = 0;
    // The transport's count of body bytes sent so far, on the transport's thread.
    virtual void OnUploadProgress(uint64_t bytesWritten);

    // The "Content-Type" a request sends with the body; empty for the default.
    const std::string& GetContentType() const { return m_ContentType; }

protected:
    void SetContentType(const std::string& contentType) { m_ContentType = contentType; }

private:
    std::string m_ContentType;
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
    // Position over size; 1 without a body.
    float GetProgress() const override;
    uint64_t GetSize() const { return m_Size; }

protected:
    ~UploadHandlerRaw() override;

private:
    uint8_t* m_Data = nullptr;
    uint64_t m_Size = 0;
    uint64_t m_Position = 0;
};
