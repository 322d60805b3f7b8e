#include "Tests/Support/FakeNatives.h"

#include "Platform/Corvane/InternalCalls.h"
#include "ScriptAPI/Bindings/InternalCallBinding.h"

#include <cstring>

namespace kestrum::test
{
FakeNatives::FakeNatives()
{
    KestrumEngine::ForgetBoundInternalCalls();
}

FakeNatives::~FakeNatives()
{
    // Latest first, so a name faked twice gets back what it had before the first fake.
    for (auto replaced = m_Replaced.rbegin(); replaced != m_Replaced.rend(); ++replaced)
    {
        corvane::ScriptRuntimeAddInternalCall(replaced->name.c_str(), replaced->previous);
        replaced->release();
    }
    KestrumEngine::ForgetBoundInternalCalls();
}

void FakeNatives::Register(const char* name, const void* function, std::function<void()> release)
{
    if (strchr(name, '(') != nullptr)
    {
        // The lookup of a name with a parameter list also finds the short name, so what it had
        // before could not be told apart and put back.
        ADD_FAILURE() << "fakes take the registered name, without a parameter list: " << name;
        release();
        return;
    }
    // A name without a parameter list is looked up exactly: null when nothing is registered,
    // and registering null again later leaves it as unregistered as it was.
    m_Replaced.push_back({name, corvane::LookupInternalCall(name), std::move(release)});
    corvane::ScriptRuntimeAddInternalCall(name, function);
    // A wrapper of this name bound since the constructor ran must bind the fake.
    KestrumEngine::ForgetBoundInternalCalls();
}
}
