#pragma once

#include "Runtime/CoreServices/ScriptingRuntime/ScriptingTypes.h"
#include "Runtime/CoreServices/Threads/Thread.h"
#include "Runtime/Scripting/Bridge/ScriptingThreads.h"

// Attaches one of the kit's threads to the script runtime for the scope, so that a kit callback
// may run script code; the main thread is attached already.
class KitThreadAttachment
{
public:
    explicit KitThreadAttachment(ScriptingDomainPtr domain)
    {
        if (CurrentThreadIsMainThread())
            m_Attached = true;
        else
            m_Counted = m_Attached = domain != nullptr && ScriptingThreadAttachCounted(domain) != nullptr;
    }
    ~KitThreadAttachment()
    {
        if (m_Counted)
            ScriptingThreadDetachCounted();
    }
    KitThreadAttachment(const KitThreadAttachment&) = delete;
    KitThreadAttachment& operator=(const KitThreadAttachment&) = delete;

    bool IsAttached() const { return m_Attached; }

private:
    bool m_Attached = false;
    bool m_Counted = false;
};
