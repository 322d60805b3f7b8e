#pragma once

#include "ScriptAPI/Objects/CorvaneBehaviour.h"

class KitSprite;

namespace Showcase
{
// Logs the frame a kit sprite shows whenever it changes ("SpriteFrameLog: NAME"), so that a run
// can tell which frames a flip-book played and in what order.
class SpriteFrameLog : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(SpriteFrameLog, KestrumEngine::CorvaneBehaviour)

    void LateUpdate();

    KitSprite* watched = nullptr;
    corvane::String* lastFrame = nullptr;
};
}
