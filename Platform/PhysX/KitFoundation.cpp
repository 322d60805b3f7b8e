/*
 * Holds the process-wide foundation and routes the kit's memory and messages through the host
 * callbacks stored in it. The detail functions look the foundation up on each call, so they do
 * nothing useful before createFoundation succeeds or after release. The test switches and the call
 * recorder are separate globals that work without a foundation.
 */
#include "Platform/PhysX/KitFoundation.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <mutex>

namespace kit3d
{
namespace
{
Foundation* s_Foundation = nullptr;
KitTestSwitches s_Switches;

// Guards both the recording flag and the list of names.
std::mutex s_RecordMutex;
bool s_Recording = false;
std::vector<std::string> s_Recorded;
}

Foundation* createFoundation(uint32_t version, AllocatorCallback& allocator, ErrorCallback& errorCallback)
{
    RecordCall("createFoundation");
    if (version != kKitVersionCode)
    {
        // Errors here go straight to the caller's callback, since KIT_REPORT needs a foundation to
        // find one.
        errorCallback.reportError(eINVALID_PARAMETER, "createFoundation: version mismatch", __FILE__, __LINE__);
        return nullptr;
    }
    if (s_Foundation != nullptr)
    {
        errorCallback.reportError(eINVALID_OPERATION, "createFoundation: a foundation exists already", __FILE__,
                                  __LINE__);
        return nullptr;
    }
    if (s_Switches.failFoundation)
        return nullptr;
    // The object is built in the host's memory, so it must end through release() and not through
    // delete.
    void* memory = allocator.allocate(sizeof(Foundation), "Foundation", __FILE__, __LINE__);
    if (memory == nullptr)
        return nullptr;
    s_Foundation = new (memory) Foundation(allocator, errorCallback);
    return s_Foundation;
}

Foundation* getFoundation()
{
    return s_Foundation;
}

void Foundation::release()
{
    RecordCall("Foundation::release");
    // The reference is copied out first because the member that holds it is gone once the
    // destructor has run.
    AllocatorCallback& allocator = m_Allocator;
    s_Foundation = nullptr;
    this->~Foundation();
    allocator.deallocate(this);
}

KitTestSwitches& GetKitTestSwitches()
{
    return s_Switches;
}

void SetCallRecording(bool enabled)
{
    std::lock_guard<std::mutex> lock(s_RecordMutex);
    s_Recording = enabled;
    // Switching in either direction drops names not yet taken, so take them before turning
    // recording off.
    s_Recorded.clear();
}

std::vector<std::string> TakeRecordedCalls()
{
    std::lock_guard<std::mutex> lock(s_RecordMutex);
    std::vector<std::string> calls;
    // The swap empties the list but leaves recording as it was.
    calls.swap(s_Recorded);
    return calls;
}

void RecordCall(const char* name)
{
    std::lock_guard<std::mutex> lock(s_RecordMutex);
    if (s_Recording)
        s_Recorded.emplace_back(name);
}

namespace detail
{
void ReportError(ErrorCode code, const char* file, int line, const char* format, ...)
{
    Foundation* foundation = s_Foundation;
    if (foundation == nullptr || (foundation->getErrorLevel() & code) == 0)
        return;
    // A message longer than 511 characters is cut short, and vsnprintf still ends it with a zero.
    char message[512];
    va_list arguments;
    va_start(arguments, format);
    vsnprintf(message, sizeof(message), format, arguments);
    va_end(arguments);
    foundation->getErrorCallback().reportError(code, message, file, line);
}

void* Allocate(size_t size, const char* typeName, const char* file, int line)
{
    Foundation* foundation = s_Foundation;
    // KitNew passes this null on to its caller, while KitStlAllocator turns it into
    // std::bad_alloc.
    if (foundation == nullptr)
        return nullptr;
    return foundation->getAllocatorCallback().allocate(size, typeName, file, line);
}

void Deallocate(void* pointer)
{
    if (pointer == nullptr)
        return;
    // Blocks are only handed out while the foundation lives, and the kit frees every one of them
    // before the foundation goes.
    if (Foundation* foundation = s_Foundation)
        foundation->getAllocatorCallback().deallocate(pointer);
}
}
}
