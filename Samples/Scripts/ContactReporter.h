#pragma once

#include "ScriptAPI/Objects/CorvaneBehaviour.h"

namespace KestrumEngine
{
class Collision;
}

namespace Showcase
{
// The physics contact sample's reporter: logs each collision its game object starts and ends,
// with the other body, the number of contact points and the first point's normal
// ("ContactReporter: Crate hit Floor, 4 points, normal (0.00, 1.00, 0.00)").
class ContactReporter : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(ContactReporter, KestrumEngine::CorvaneBehaviour)

    void OnCollisionEnter(KestrumEngine::Collision* collision);
    void OnCollisionExit(KestrumEngine::Collision* collision);
};
}
