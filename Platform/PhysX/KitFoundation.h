#pragma once

#include <cstddef>
#include <cstdint>
#include <new>
#include <string>
#include <utility>
#include <vector>

// The 3D physics kit's foundation: the host's allocator and error sink, through which every kit
// allocation and every kit message passes, plus the test switches and call recorder of the kit.
namespace kit3d
{
// The version the kit answers to; callers pass it to the creation functions.
constexpr uint32_t kKitVersionCode = 0x3030100;

// Kit message codes (bits, so that a foundation can mask them).
enum ErrorCode : int32_t
{
    eNO_ERROR = 0,
    eDEBUG_INFO = 1,
    eDEBUG_WARNING = 2,
    eINVALID_PARAMETER = 4,
    eINVALID_OPERATION = 8,
    eOUT_OF_MEMORY = 16,
    eINTERNAL_ERROR = 32,
    eABORT = 64,
    ePERF_WARNING = 128,
    eMASK_ALL = -1,
};

// The host's memory: every block the kit uses comes from here, 16-byte aligned.
class AllocatorCallback
{
public:
    virtual ~AllocatorCallback() = default;
    virtual void* allocate(size_t size, const char* typeName, const char* fileName, int line) = 0;
    virtual void deallocate(void* pointer) = 0;
};

// The host's sink for kit messages; called on whichever thread the kit runs.
class ErrorCallback
{
public:
    virtual ~ErrorCallback() = default;
    virtual void reportError(ErrorCode code, const char* message, const char* file, int line) = 0;
};

class Foundation
{
public:
    // Codes outside the mask are dropped before they reach the error callback.
    void setErrorLevel(int32_t mask) { m_ErrorLevel = mask; }
    int32_t getErrorLevel() const { return m_ErrorLevel; }
    AllocatorCallback& getAllocatorCallback() { return m_Allocator; }
    ErrorCallback& getErrorCallback() { return m_ErrorCallback; }
    void release();

    Foundation(AllocatorCallback& allocator, ErrorCallback& errorCallback)
        : m_Allocator(allocator),
          m_ErrorCallback(errorCallback)
    {
    }

private:
    AllocatorCallback& m_Allocator;
    ErrorCallback& m_ErrorCallback;
    int32_t m_ErrorLevel = eMASK_ALL;
};

// The one foundation of the process; null when the version differs, one exists already or the test
// switch makes it fail.
Foundation* createFoundation(uint32_t version, AllocatorCallback& allocator, ErrorCallback& errorCallback);
// The foundation while one exists.
Foundation* getFoundation();

// Switches for tests: each makes one kit operation fail as a real kit can.
struct KitTestSwitches
{
    bool failFoundation = false;
    bool failExtensions = false;
    bool failCreateShape = false;
    bool failCreateRigidStatic = false;
    bool failCreateRigidDynamic = false;
    bool failCreateClothFabric = false;
};
KitTestSwitches& GetKitTestSwitches();

// Records the names of the kit's creation, release and scene calls while enabled, in call order,
// so that tests can check the order in which the host drives the kit.
void SetCallRecording(bool enabled);
std::vector<std::string> TakeRecordedCalls();
void RecordCall(const char* name);

namespace detail
{
// Formats and hands a message to the foundation's error callback when its code passes the mask.
void ReportError(ErrorCode code, const char* file, int line, const char* format, ...)
    __attribute__((format(printf, 4, 5)));
void* Allocate(size_t size, const char* typeName, const char* file, int line);
void Deallocate(void* pointer);
}

// Kit objects and arrays live in the host's memory.
template<class T, class... Arguments>
T* KitNew(Arguments&&... arguments)
{
    void* memory = detail::Allocate(sizeof(T), "kit object", __FILE__, __LINE__);
    if (memory == nullptr)
        return nullptr;
    return new (memory) T(std::forward<Arguments>(arguments)...);
}

template<class T>
void KitDelete(T* object)
{
    if (object == nullptr)
        return;
    object->~T();
    detail::Deallocate(object);
}

template<class T>
struct KitStlAllocator
{
    typedef T value_type;
    KitStlAllocator() = default;
    template<class U>
    KitStlAllocator(const KitStlAllocator<U>&)
    {
    }
    T* allocate(size_t count)
    {
        void* memory = detail::Allocate(count * sizeof(T), "kit array", __FILE__, __LINE__);
        if (memory == nullptr)
            throw std::bad_alloc();
        return static_cast<T*>(memory);
    }
    void deallocate(T* pointer, size_t) { detail::Deallocate(pointer); }
    template<class U>
    bool operator==(const KitStlAllocator<U>&) const
    {
        return true;
    }
};

template<class T>
using KitArray = std::vector<T, KitStlAllocator<T>>;
}

#define KIT_REPORT(code, ...) ::kit3d::detail::ReportError(code, __FILE__, __LINE__, __VA_ARGS__)
