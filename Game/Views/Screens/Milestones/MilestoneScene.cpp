/*
 * Loads a milestone scene, fills it from a request and tells the requester when it ends. Show
 * leaves the request in the static pending, and the Awake of the loaded scene takes it from there.
 * A missing scene name, a failed load, the CloseRequested event and the scene's destruction all
 * end in TellEnded, which speaks only once per callback. Closing here only reports the end; it
 * does not itself leave the scene.
 */
#include "Game/Views/Screens/Milestones/MilestoneScene.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Base/Services/EventSubscription.h"
#include "Game/Model/Presentation/Localization.h"
#include "Game/Model/Scenes/Content/ContentCatalog.h"
#include "Game/Model/Screens/ScreenArgs.h"
#include "Game/Views/SceneFlow/GuideOverlay.h"
#include "Game/Views/Screens/Milestones/MilestoneCanvas.h"
#include "Game/Views/Screens/NamedParameterText.h"
#include "Game/Views/Screens/SceneSwitcher.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/Action.h"
#include "ScriptAPI/Animation/Animator.h"
#include "ScriptAPI/Logging/Debug.h"
#include "UISystem/Text/Text.h"

MilestoneRequest* MilestoneRequest::New(corvane::String* sceneName, MilestoneContent* content,
                                        ScreenClosedCallback* callback)
{
    auto* request = static_cast<MilestoneRequest*>(corvane::NewObject(corvane::ClassOf<MilestoneRequest>()));
    request->sceneName = sceneName;
    request->content = content;
    request->callback = callback;
    return request;
}

void MilestoneRequest::TellEnded()
{
    // The local copy lets the field be cleared first, so a callback that leads back here finds
    // null and is not called twice.
    ScreenClosedCallback* told = callback;
    callback = nullptr;
    if (told != nullptr)
        told->Invoke(false);
}

bool MilestoneScene::Show(MilestoneRequest* request)
{
    if (request == nullptr)
        return false;
    if (corvane::String::IsNullOrEmpty(request->sceneName))
    {
        request->TellEnded();
        return false;
    }
    // Set before the load begins, because both OnLoadDone and the new scene's Awake read it.
    pending = request;
    // OnLoadDone is static, hence the null target. It is found by name and by its count of 1
    // argument, and the result is dereferenced at once, so both must match the class table below.
    auto* done = static_cast<SceneLoadCompleted*>(
        System::MulticastDelegate::New(corvane::ClassOf<SceneLoadCompleted>(), nullptr,
                                       *corvane::ClassOf<MilestoneScene>().FindMethod("OnLoadDone", 1)));
    return SceneSwitcher::get_Instance()->LoadScene(request->sceneName, done);
}

void MilestoneScene::OnLoadDone(bool loaded)
{
    // After a successful load the new scene's Awake carries on, so only a failure is handled here.
    if (loaded || pending == nullptr)
        return;
    KestrumEngine::Debug::LogError(
        corvane::String::Concat(corvane::String::Concat(corvane::String::New(kLoadFailedStart), pending->sceneName),
                                corvane::String::New(kLoadFailedEnd)));
    pending->TellEnded();
}

void MilestoneScene::Awake()
{
    // The scene holds its own reference, so a later Show that replaces pending does not change
    // whom this scene reports to.
    request = pending;
    animator = GetComponent<KestrumEngine::Animator>();
    if (KestrumEngine::Object::op_Implicit(animator))
    {
        animator->Play(corvane::String::New(kOpeningState));
        animator->set_speed(1.0f);
    }
    // A component already assigned to the field wins; the search through the children is only a
    // fallback.
    if (!KestrumEngine::Object::op_Implicit(texts))
        texts = GetComponentInChildren<MilestoneTexts>();
    if (!KestrumEngine::Object::op_Implicit(texts))
        KestrumEngine::Debug::LogError(corvane::String::New(kNoTextsMessage));
    FillTexts();
    // Kept in a field because Unsubscribe must hand the same delegate to Disconnect. Missing texts
    // do not stop Awake, so such a scene can still be closed.
    closeHandler = System::MulticastDelegate::New(corvane::ClassOf<System::Action>(), this,
                                                  *corvane::ClassOf<MilestoneScene>().FindMethod("Close", 0));
    EventSubscription::Connect(MilestoneCanvas::CloseRequested, closeHandler);
    // The guide overlay is needed over the milestone scene as over any other.
    GuideOverlay::get_Instance();
}

void MilestoneScene::FillTexts()
{
    if (request == nullptr || request->content == nullptr || !KestrumEngine::Object::op_Implicit(texts))
    {
        KestrumEngine::Debug::LogError(corvane::String::New(kNoContentMessage));
        return;
    }
    MilestoneContent& content = *request->content;
    ChallengeContent* definition = ContentCatalog::get_Instance()->FindById(content.id);
    // An id the catalog does not know leaves only the title empty; both body texts come from the
    // request's own keys and still appear.
    corvane::String* title = definition != nullptr ? definition->get_DisplayName() : corvane::String::Empty();
    if (KestrumEngine::Object::op_Implicit(texts->title))
        texts->title->set_text(title);
    if (KestrumEngine::Object::op_Implicit(texts->firstBody))
        texts->firstBody->set_text(Localization::Get(content.firstTextKey));
    if (KestrumEngine::Object::op_Implicit(texts->secondBody))
        texts->secondBody->set_text(Localization::Get(content.secondTextKey));
    if (KestrumEngine::Object::op_Implicit(texts->formatted))
    {
        // The formatted text receives the same display name under the parameter "title", so it
        // agrees with the title label.
        auto* parameters = NamedParameterText::Parameters::New();
        parameters->Add(corvane::String::New(kTitleParameter), title);
        texts->formatted->SetParameters(parameters);
    }
}

void MilestoneScene::Close()
{
    // Clearing the request makes a second call do nothing, as when the close event is followed by
    // the scene's destruction.
    if (request == nullptr)
        return;
    request->TellEnded();
    request = nullptr;
}

void MilestoneScene::Freeze()
{
    // Speed 0 holds the animation where it is, and Unfreeze continues from there at the speed 1
    // that Awake set.
    if (KestrumEngine::Object::op_Implicit(animator))
        animator->set_speed(0.0f);
}

void MilestoneScene::Unfreeze()
{
    if (KestrumEngine::Object::op_Implicit(animator))
        animator->set_speed(1.0f);
}

void MilestoneScene::OnDestroy()
{
    // Disconnecting comes first, so a close event raised by the callback no longer reaches this
    // object. Close then tells a requester who has not heard yet, which covers a scene replaced
    // without a close request.
    Unsubscribe();
    Close();
}

void MilestoneScene::Unsubscribe()
{
    EventSubscription::Disconnect(MilestoneCanvas::CloseRequested, closeHandler);
}

// The entries for OnLoadDone and Close are what FindMethod looks up at run time, so renaming
// either method means changing its entry and its lookup string together.
CORVANE_DEFINE_CLASS(MilestoneContent, GameAssembly, "", "MilestoneContent", corvane::kClassPublic,
                     CORVANE_FIELD(id, corvane::kFieldPublic), CORVANE_FIELD(firstTextKey, corvane::kFieldPublic),
                     CORVANE_FIELD(secondTextKey, corvane::kFieldPublic))
CORVANE_DEFINE_CLASS(MilestoneRequest, GameAssembly, "", "MilestoneRequest", corvane::kClassPublic,
                     CORVANE_FIELD(sceneName, corvane::kFieldPublic), CORVANE_FIELD(content, corvane::kFieldPublic),
                     CORVANE_FIELD(callback, corvane::kFieldPublic))
CORVANE_DEFINE_CLASS(MilestoneTexts, GameAssembly, "", "MilestoneTexts", corvane::kClassPublic,
                     CORVANE_FIELD(title, corvane::kFieldPublic), CORVANE_FIELD(firstBody, corvane::kFieldPublic),
                     CORVANE_FIELD(secondBody, corvane::kFieldPublic), CORVANE_FIELD(formatted, corvane::kFieldPublic))
CORVANE_DEFINE_CLASS(MilestoneScene, GameAssembly, "", "MilestoneScene", corvane::kClassPublic,
                     CORVANE_FIELD(texts, corvane::kFieldPublic), CORVANE_FIELD(animator, corvane::kFieldPublic),
                     CORVANE_FIELD(request, corvane::kFieldPublic),
                     CORVANE_STATIC_FIELD(pending, corvane::kFieldPublic),
                     CORVANE_FIELD(closeHandler, corvane::kFieldPrivate), CORVANE_METHOD(OnLoadDone),
                     CORVANE_METHOD(Awake), CORVANE_METHOD(Close), CORVANE_METHOD(Freeze), CORVANE_METHOD(Unfreeze),
                     CORVANE_METHOD(OnDisable), CORVANE_METHOD(OnDestroy))
