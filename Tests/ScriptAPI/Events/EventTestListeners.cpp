#include "Tests/ScriptAPI/Events/EventTestListeners.h"

#include "Platform/Corvane/Assembly.h"

namespace EventTestListeners
{
CORVANE_ASSEMBLY(EventTestsAssembly, "ScriptAPIEventTests.dll")

std::vector<std::string>& CallLog()
{
    static std::vector<std::string> log;
    return log;
}
}

using namespace EventTestListeners;

CORVANE_DEFINE_CLASS(ListenerBase, EventTestsAssembly, "Tests", "ListenerBase", corvane::kClassPublic,
                     CORVANE_FIELD(m_Tag, corvane::kFieldPublic), CORVANE_METHOD(PrivateHello, corvane::kMethodPrivate))
CORVANE_DEFINE_CLASS(Thing, EventTestsAssembly, "Tests", "Thing", corvane::kClassPublic)
CORVANE_DEFINE_CLASS(Listener, EventTestsAssembly, "Tests", "Listener", corvane::kClassPublic,
                     CORVANE_METHOD(OnNothing), CORVANE_METHOD(OnInt), CORVANE_METHOD(OnFloat), CORVANE_METHOD(OnText),
                     CORVANE_METHOD(OnFlag), CORVANE_METHOD(OnEngineObject), CORVANE_METHOD(OnThing),
                     CORVANE_METHOD(TakesAnything))
CORVANE_DEFINE_CLASS(Meddler, EventTestsAssembly, "Tests", "Meddler", corvane::kClassPublic,
                     CORVANE_METHOD(RemoveLater), CORVANE_METHOD(AddAnother), CORVANE_METHOD(RaiseNested))
