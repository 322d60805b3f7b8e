#pragma once

#include "ScriptAPI/Objects/CorvaneBehaviour.h"

class RemotePlayerRow;
namespace KestrumEngine
{
class Texture2D;
}

namespace Showcase
{
// The remote player rows sample's fixture: at start it writes three other players' saved data with
// their own models, as a download brings it, reads each into a session and shows the sessions in
// the rows, in order, for the second zone (stages 11 to 20): one with a highest mark there, a
// picture and a timed purchase, one with a best time, one still inside the zone. It logs
// "RemotePlayerRowsProbe: rows bound N" once.
class RemotePlayerRowsProbe : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(RemotePlayerRowsProbe, KestrumEngine::CorvaneBehaviour)

    void Start();

    corvane::Array<RemotePlayerRow*>* rows = nullptr;
    KestrumEngine::Texture2D* picture = nullptr;

    static constexpr int32_t kZone = 1;
};
}
