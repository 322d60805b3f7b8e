#pragma once

#include "Runtime/ObjectModel/Managers/ManagerSlotTable.h"
#include "Runtime/ObjectModel/Objects/ClassRegistry.h"
#include "Runtime/ObjectModel/Objects/DestroyObjects.h"

namespace kestrum::test
{
// A fresh engine manager of the class in its slot for the scope; the slot's previous manager comes
// back after it.
template<class T>
class EngineManagerScope
{
public:
    explicit EngineManagerScope(int slot)
        : m_Slot(slot),
          m_Previous(GetManagerInSlotIfAny(slot)),
          m_Manager(
              static_cast<T*>(ClassRegistry::Produce(T::kClassID, 0, MemoryLabel::BaseObject, kCreateObjectDefault)))
    {
        m_Manager->Reset();
        SetManagerInSlot(m_Slot, m_Manager);
    }
    ~EngineManagerScope()
    {
        SetManagerInSlot(m_Slot, m_Previous);
        DeleteObjectImmediately(m_Manager);
    }
    EngineManagerScope(const EngineManagerScope&) = delete;
    EngineManagerScope& operator=(const EngineManagerScope&) = delete;
    T& operator*() { return *m_Manager; }
    T* operator->() { return m_Manager; }

private:
    int m_Slot;
    Object* m_Previous;
    T* m_Manager;
};
}
