#pragma once

#include "Platform/Corvane/DeclarationKit.h"

#include <atomic>

// Script objects for collector tests: each counts its finalization and carries a payload, so that
// an object wrongly collected and its memory reused shows.
namespace CollectorFixtures
{
corvane::Assembly& CollectorAssembly();

extern std::atomic<int> g_Finalized;

class Tracked : public corvane::Object
{
    CORVANE_CLASS(Tracked, corvane::Object)
    void Finalize() override { g_Finalized.fetch_add(1); }
    static Tracked* New(int32_t id)
    {
        auto* tracked = static_cast<Tracked*>(corvane::NewObject(corvane::ClassOf<Tracked>()));
        tracked->m_ID = id;
        tracked->m_Check = ~id;
        return tracked;
    }
    bool IsIntact(int32_t id) const
    {
        return m_ID == id && m_Check == ~id && &GetClass() == &corvane::ClassOf<Tracked>();
    }

    int32_t m_ID = 0;
    int32_t m_Check = 0;
    Tracked* m_Next = nullptr;
};
}
