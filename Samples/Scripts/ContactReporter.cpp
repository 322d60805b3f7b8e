/*
 * Both collision callbacks pass through one formatter and differ only in the verb they hand it. No
 * state is kept between calls, so an enter and its exit are logged independently.
 */
#include "Samples/Scripts/ContactReporter.h"

#include "Platform/Corvane/Array.h"
#include "Platform/Corvane/String.h"
#include "Samples/Scripts/SamplesAssembly.h"
#include "ScriptAPI/Logging/Debug.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Physics/Collider.h"
#include "ScriptAPI/Physics/Collision.h"

#include <cstdio>
#include <string>

namespace Showcase
{
namespace
{
// Falls back to "nothing" when the engine's own null test fails, so a collision without a collider
// still gives a full line.
std::string ContactPartyName(KestrumEngine::Object* object)
{
    return KestrumEngine::Object::op_Implicit(object) ? object->get_name()->ToUtf8() : "nothing";
}

void LogContact(KestrumEngine::CorvaneBehaviour& reporter, const char* verb, KestrumEngine::Collision* collision)
{
    corvane::Array<KestrumEngine::ContactPoint>* points = collision->get_contactPoints();
    const size_t count = points != nullptr ? points->GetLength() : 0;
    char normal[64] = "";
    // Without points the normal text stays empty and the line ends after the count, as in "Crate
    // left Floor, 0 points".
    if (count > 0)
    {
        const KestrumEngine::Vector3& n = (*points)[0].m_Normal;
        // Adding zero prints a negative zero as 0.00.
        const float x = n.x + 0.0f, y = n.y + 0.0f, z = n.z + 0.0f;
        std::snprintf(normal, sizeof(normal), ", normal (%.2f, %.2f, %.2f)", x, y, z);
    }
    char line[256];
    // snprintf cuts an overlong line at 255 characters. The name strings are temporaries that live
    // until this call ends, which keeps their c_str pointers valid.
    std::snprintf(line, sizeof(line), "ContactReporter: %s %s %s, %zu %s%s",
                  ContactPartyName(reporter.get_gameObject()).c_str(), verb,
                  ContactPartyName(collision->get_collider()).c_str(), count, count == 1 ? "point" : "points", normal);
    KestrumEngine::Debug::Log(corvane::String::New(line));
}
}

void ContactReporter::OnCollisionEnter(KestrumEngine::Collision* collision)
{
    LogContact(*this, "hit", collision);
}

void ContactReporter::OnCollisionExit(KestrumEngine::Collision* collision)
{
    LogContact(*this, "left", collision);
}
}

CORVANE_DEFINE_CLASS(Showcase::ContactReporter, SamplesAssembly, "Showcase", "ContactReporter", corvane::kClassPublic,
                     CORVANE_METHOD(OnCollisionEnter), CORVANE_METHOD(OnCollisionExit))
