#pragma once

#include "Platform/Corvane/System/Delegate.h"
#include "Tests/Support/UI/KitTouchScene.h"
#include "Tests/WidgetKit/Input/KitEventRecorder.h"

namespace kit_input_tests
{
// Two targets side by side in a drawn panel under one event camera, each 120 pixels square and
// carrying a recorder: A over x 40-160 and B over x 160-280, both over y 180-300 (touch y 180-300
// as well, the screen being 480 high).
class KitTwoTargetScene : public kestrum::test::KitTouchScene
{
protected:
    void SetUp() override;
    KestrumEngine::GameObject* Target(const char* name, float x);
    // A listener of the delegate type over one of A's recorder methods.
    template<class D>
    D* Listener(const char* method, int parameters)
    {
        return static_cast<D*>(
            System::MulticastDelegate::New(corvane::ClassOf<D>(), m_A->GetComponent<KitEventRecorder>(),
                                           *corvane::ClassOf<KitEventRecorder>().FindMethod(method, parameters)));
    }

    UICamera* m_Camera = nullptr;
    KitPanel* m_Panel = nullptr;
    KestrumEngine::GameObject* m_A = nullptr;
    KestrumEngine::GameObject* m_B = nullptr;
};
}
