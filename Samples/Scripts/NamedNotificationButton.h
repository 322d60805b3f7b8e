#pragma once

#include "ScriptAPI/Objects/CorvaneBehaviour.h"

namespace Showcase
{
// The notification panel sample's "Named" button: a press sends the definition the test panel
// names from the definitions asset (a button reaches components, the panel's sender is static).
class NamedNotificationButton : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(NamedNotificationButton, KestrumEngine::CorvaneBehaviour)

    void Press();
};
}
