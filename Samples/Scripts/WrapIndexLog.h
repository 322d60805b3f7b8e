#pragma once

#include "ScriptAPI/Objects/CorvaneBehaviour.h"

#include <cstdint>

namespace KestrumEngine
{
class GameObject;
}
class KitWrapContent;

namespace Showcase
{
// Listens to the wrap content on its object from its wake-up on, before the items are first laid
// out, and logs each item the wrap content places with the data index it now shows
// ("WrapIndexLog: NAME shows INDEX").
class WrapIndexLog : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(WrapIndexLog, KestrumEngine::CorvaneBehaviour)

    void Awake();
    void ItemPlaced(KestrumEngine::GameObject* item, int32_t wrapIndex, int32_t dataIndex);
};
}
