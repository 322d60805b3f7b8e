/*
 * Forwards a button's call to the scene transition service: the public field second picks
 * OpenSecond or OpenFirst, and either is called with null.
 */
#include "Game/Views/Screens/MainSceneButton.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Views/Screens/SceneTransitionService.h"

void MainSceneButton::Open()
{
    SceneTransitionService* service = SceneTransitionService::get_Instance();
    if (second)
        service->OpenSecond(nullptr);
    else
        service->OpenFirst(nullptr);
}

CORVANE_DEFINE_CLASS(MainSceneButton, GameAssembly, "", "MainSceneButton", corvane::kClassPublic,
                     CORVANE_FIELD(second, corvane::kFieldPublic), CORVANE_METHOD(Open))
