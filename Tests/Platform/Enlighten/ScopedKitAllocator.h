#pragma once

#include "Platform/Enlighten/KitMemory.h"

namespace gikit::test
{
// Installs the allocator (or none) for a test's lifetime and puts back whichever was installed
// before, such as the GI module's.
class ScopedKitAllocator
{
public:
    explicit ScopedKitAllocator(Allocator* allocator) : m_Previous(GetInstalledAllocator())
    {
        if (allocator != nullptr)
            InstallAllocator(allocator);
        else
            UninstallAllocator();
    }
    ~ScopedKitAllocator()
    {
        if (m_Previous != nullptr)
            InstallAllocator(m_Previous);
        else
            UninstallAllocator();
    }
    ScopedKitAllocator(const ScopedKitAllocator&) = delete;
    ScopedKitAllocator& operator=(const ScopedKitAllocator&) = delete;

private:
    Allocator* m_Previous;
};
}
