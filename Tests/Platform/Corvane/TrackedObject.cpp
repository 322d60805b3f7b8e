/*
 * Registers a test class with its finalizer and three fields under a test assembly, and defines
 * the counter that the finalizer raises.
 */
#include "TrackedObject.h"

namespace CollectorFixtures
{
std::atomic<int> g_Finalized{0};

CORVANE_ASSEMBLY(CollectorAssembly, "CollectorTests.dll")
}

using namespace corvane;

CORVANE_DEFINE_CLASS(CollectorFixtures::Tracked, CollectorFixtures::CollectorAssembly, "Tests", "Tracked", kClassPublic,
                     WithFinalizer(), CORVANE_FIELD(m_ID, kFieldPublic), CORVANE_FIELD(m_Check, kFieldPublic),
                     CORVANE_FIELD(m_Next, kFieldPublic))
