/*
 * Writes the backend clock's current time, after a fixed prefix, into the label on each update,
 * and leaves things alone while there is no label.
 */
#include "Game/Views/Screens/ServerClockLabel.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Model/Backend/ServerClock.h"
#include "Platform/Corvane/String.h"
#include "UISystem/Text/Text.h"

void ServerClockLabel::Update()
{
    if (!KestrumEngine::Object::op_Implicit(label))
        return;
    label->set_text(corvane::String::Concat(corvane::String::New(kPrefix), ServerClock::get_Now().ToString()));
}

CORVANE_DEFINE_CLASS(ServerClockLabel, GameAssembly, "", "ServerClockLabel", corvane::kClassPublic,
                     CORVANE_FIELD(label, corvane::kFieldPublic), CORVANE_METHOD(Update))
