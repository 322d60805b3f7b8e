#pragma once

#include "Runtime/CoreServices/Memory/MemoryMacros.h"
#include "Runtime/CoreServices/ScriptingRuntime/ScriptingTypes.h"

#include <atomic>
#include <cstdint>

// What upload and download handlers share: a reference count across threads (requests, downloads
// and the handler's script object each hold one; the last Release destroys the handler) and the
// strong handle to the script object that stands for the handler. Handlers are made with
// KS_NEW(T, MemoryLabel::WebRequest).
class ScriptBoundTransferHandler
{
public:
    ScriptBoundTransferHandler() = default;
    ScriptBoundTransferHandler(const ScriptBoundTransferHandler&) = delete;
    ScriptBoundTransferHandler& operator=(const ScriptBoundTransferHandler&) = delete;

    void Retain();
    void Release();
    int32_t GetRefCount() const { return m_References.load(std::memory_order_acquire); }

    // Lets go of the script object held (after OnDetachScriptObject), then holds the one given
    // (null: none) and calls OnAttachScriptObject. Main thread.
    void BindScriptObject(ScriptingObjectPtr object);
    // The script object held; null when there is none.
    ScriptingObjectPtr GetScriptObject() const;
    bool HasScriptObject() const { return m_ScriptObject != 0; }

protected:
    // Frees the script object handle when one is held.
    virtual ~ScriptBoundTransferHandler();
    // Just before the script object handle is freed, and just after one is made.
    virtual void OnDetachScriptObject() {}
    virtual void OnAttachScriptObject() {}

private:
    template<class T>
    friend void DeleteWithLabel(T* object, MemoryLabel label);

    std::atomic<int32_t> m_References{1};
    ScriptingGCHandle m_ScriptObject = 0;
};
