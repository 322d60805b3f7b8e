#pragma once

#include "Platform/Corvane/DeclarationKit.h"
#include "Platform/Corvane/Object.h"

namespace KestrumEngine::Experimental::Networking
{
// What receives a web request's answer: the script object over an engine download handler.
// Dispose (or the finaliser) destroys the engine's handler; a request that owns its handler
// disposes it with itself.
class DownloadHandler : public corvane::Object
{
    CORVANE_CLASS(DownloadHandler, corvane::Object)

    void Dispose();
    void Finalize() override;

    // The engine's handler; must stay the first field.
    void* m_Ptr = nullptr;

protected:
    void InternalCreateString();

private:
    void InternalDestroy();
};

// A download handler that keeps the answer in memory.
class DownloadHandlerBuffer : public DownloadHandler
{
    CORVANE_CLASS(DownloadHandlerBuffer, DownloadHandler)

    static DownloadHandlerBuffer* New();
    void Construct() { InternalCreateString(); }
};

// What sends a web request's body: the script object over an engine upload handler.
class UploadHandler : public corvane::Object
{
    CORVANE_CLASS(UploadHandler, corvane::Object)

    void Dispose();
    void Finalize() override;

    // The engine's handler; must stay the first field.
    void* m_Ptr = nullptr;

private:
    void InternalDestroy();
};
}
