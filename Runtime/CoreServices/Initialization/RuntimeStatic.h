#pragma once

#include "Runtime/CoreServices/Initialization/RuntimeInitialization.h"
#include "Runtime/CoreServices/Memory/MemoryAllocation.h"

#include <cstring>
#include <new>

// How a runtime static comes into being.
enum RuntimeStaticCreateMode : int32_t
{
    // Created while the static initialiser runs.
    kRuntimeStaticCreateAtOnce = 0,
    // Created when the runtime initialisations run.
    kRuntimeStaticCreateOnInitialize = 1,
    // Created only when its owner calls Create (on first use).
    kRuntimeStaticCreateOnDemand = 2,
};

// A process-wide object whose storage is allocated with a memory label during runtime
// initialisation (or on demand) instead of during static initialisation, and released at the
// runtime clean-up. The name and area only describe the storage for memory accounting.
//
// Declare it as a global:
//   static RuntimeStatic<MySet> s_MySet(MemoryLabel::Utility, 16, "MySet", "Area",
//                                       kRuntimeStaticCreateOnInitialize, 0);
template<class T>
class RuntimeStatic
{
public:
    static constexpr size_t kNameCapacity = 32;

    RuntimeStatic(MemoryLabel label, int alignment, const char* objectName, const char* areaName, int32_t createMode,
                  int32_t order, RuntimeInitializeRegistry& registry = GetRuntimeInitializeRegistry())
        : m_Object(nullptr),
          m_Label(label),
          m_Alignment(alignment)
    {
        CopyName(m_ObjectName, objectName);
        CopyName(m_AreaName, areaName);
        if (createMode == kRuntimeStaticCreateAtOnce)
            Create();
        registry.Register(createMode == kRuntimeStaticCreateOnInitialize ? &InitializeCallback : nullptr,
                          &CleanupCallback, order, this);
    }
    // The object lives until the runtime clean-up, not until this holder's destruction: static
    // destruction order must not pull an object out from under code that still runs.
    ~RuntimeStatic() = default;
    RuntimeStatic(const RuntimeStatic&) = delete;
    RuntimeStatic& operator=(const RuntimeStatic&) = delete;

    // Creates the object when it does not exist yet.
    T* Create()
    {
        if (m_Object != nullptr)
            return m_Object;
        const int alignment = m_Alignment > static_cast<int>(alignof(T)) ? m_Alignment : static_cast<int>(alignof(T));
        void* memory = AllocateWithLabel(sizeof(T), alignment, m_Label, kAllocateOptionNone, __FILE__, __LINE__);
        if (memory == nullptr)
            return nullptr;
        try
        {
            m_Object = new (memory) T();
        }
        catch (...)
        {
            FreeWithLabel(memory, m_Label);
            throw;
        }
        return m_Object;
    }

    // Destroys the object and frees it with the static's label; nothing when it was never created.
    void Destroy()
    {
        T* object = m_Object;
        if (object == nullptr)
            return;
        m_Object = nullptr;
        object->~T();
        FreeWithLabel(object, m_Label);
    }

    // Null before creation and after clean-up.
    T* Get() const { return m_Object; }
    T* operator->() const { return m_Object; }
    T& operator*() const { return *m_Object; }
    bool IsCreated() const { return m_Object != nullptr; }

    MemoryLabel GetMemoryLabel() const { return m_Label; }
    int GetAlignment() const { return m_Alignment; }
    const char* GetObjectName() const { return m_ObjectName; }
    const char* GetAreaName() const { return m_AreaName; }

private:
    static void CopyName(char (&destination)[kNameCapacity], const char* name)
    {
        // Cut at kNameCapacity - 1 characters and always terminated.
        size_t length = 0;
        if (name != nullptr)
        {
            while (length < kNameCapacity - 1 && name[length] != '\0')
                ++length;
            memcpy(destination, name, length);
        }
        destination[length] = '\0';
    }
    static void InitializeCallback(void* self) { static_cast<RuntimeStatic*>(self)->Create(); }
    static void CleanupCallback(void* self) { static_cast<RuntimeStatic*>(self)->Destroy(); }

    T* m_Object;
    MemoryLabel m_Label;
    int m_Alignment;
    char m_ObjectName[kNameCapacity];
    char m_AreaName[kNameCapacity];
};
