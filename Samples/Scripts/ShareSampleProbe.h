#pragma once

#include "Platform/Corvane/Array.h"
#include "ScriptAPI/Objects/CorvaneBehaviour.h"

class ShareButton;

namespace Showcase
{
// The share sample's game screen: at its start it gives its share buttons the stage they name
// ("stage" = stage) and refreshes them; once the share screen shows a picture it logs
// "ShareSampleProbe: picture W x H".
class ShareSampleProbe : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(ShareSampleProbe, KestrumEngine::CorvaneBehaviour)

    void Start();
    void Update();

    corvane::Array<ShareButton*>* buttons = nullptr;
    corvane::String* stage = nullptr;
    bool pictureLogged = false;
};
}
