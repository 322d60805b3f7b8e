#include "Game/Base/SaveData/ObjectIdentityComparer.h"

#include "Game/Base/GameAssembly.h"

#include <cstdint>

ObjectIdentityComparer* ObjectIdentityComparer::New()
{
    return static_cast<ObjectIdentityComparer*>(corvane::NewObject(corvane::ClassOf<ObjectIdentityComparer>()));
}

int32_t ObjectIdentityComparer::GetHashCode(KestrumEngine::Object* value)
{
    // Objects are at least 16-byte aligned: the low bits carry nothing.
    const auto bits = reinterpret_cast<uintptr_t>(value) >> 4;
    return static_cast<int32_t>(static_cast<uint32_t>(bits) ^ static_cast<uint32_t>(uint64_t(bits) >> 32));
}

CORVANE_DEFINE_CLASS(ObjectIdentityComparer, GameAssembly, "", "ObjectIdentityComparer",
                     corvane::kClassPublic | corvane::kClassSealed)
