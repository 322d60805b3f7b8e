#pragma once

#include "Game/Model/Presentation/Localization.h"
#include "Game/Model/Screens/ScreenArgs.h"
#include "Game/Views/Screens/SceneScreen.h"
#include "Platform/Corvane/System/GenericDelegates.h"

class AttachToAnchor;
class Selectable;
class ShareButton;
class ShareEntry;
class ShareMessage;
class ShareScreen;
class SoundDefinition;
class Text;
namespace KestrumEngine
{
class Component;
class GameObject;
class Texture2D;
namespace UI
{
class Image;
}
}

// What a share button hands to the share screen.
class ShareScreenArgs : public ScreenArgs
{
    CORVANE_CLASS(ShareScreenArgs, ScreenArgs)

public:
    using OpenedHandler = System::Action1<ShareScreen*>;

    static ShareScreenArgs* New(ShareEntry* entry, Localization::Texts* formatArgs, KestrumEngine::Texture2D* texture,
                                ShareButton* button, OpenedHandler* opened);

    ShareEntry* Entry = nullptr;
    Localization::Texts* FormatArgs = nullptr;
    KestrumEngine::Texture2D* Texture = nullptr;
    ShareButton* Button = nullptr;
    OpenedHandler* Opened = nullptr;
};

// One way to share on the share screen. Slot 0 posts (with the picture when there is one and the
// entry wants it) and carries the entry's reward; once shared it shows its marker instead. It is
// disabled while sharing is unavailable.
class ShareItem : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(ShareItem, KestrumEngine::CorvaneBehaviour)

public:
    using SharedHandler = System::Action2<ShareItem*, bool>;

    void Setup(ShareMessage* text, KestrumEngine::Texture2D* picture, ShareEntry* shared);
    void SetShared(bool shared);
    void OnClick();
    void OnShareResult(bool ok);

    static constexpr char kRewardPrefix[] = "+";

    static inline SharedHandler* Shared = nullptr;

    int32_t slot = 0;
    Selectable* button = nullptr;
    KestrumEngine::Component* sharedMarker = nullptr;
    KestrumEngine::GameObject* sharedObject = nullptr;
    KestrumEngine::GameObject* rewardBadge = nullptr;
    ::Text* rewardText = nullptr;
    KestrumEngine::Component* effectOrigin = nullptr;
    ShareMessage* message = nullptr;
    KestrumEngine::Texture2D* texture = nullptr;
    bool withScreenshot = false;
    int32_t reward = 0;
    ShareEntry* entry = nullptr;
};

// Shows a share entry's title, message and screenshot with its share item; a successful share of
// the item pays the item's reward and marks the opening button's slot as shared. Opened with
// arguments of another class, it closes at once.
class ShareScreen : public SceneScreen
{
    CORVANE_CLASS(ShareScreen, SceneScreen)

public:
    static void Open(ShareScreenArgs* args);
    static corvane::String* get_StaticSceneName();
    corvane::String* get_SceneName() override { return get_StaticSceneName(); }
    void SetArgs(ScreenArgs* received) override;
    void OnEnable();
    void OnDisable();
    void OnDestroy() override;
    void OnItemShared(ShareItem* item, bool ok);

    static constexpr char kSceneName[] = "ShareScreen";
    static constexpr char kForeignArgsMessage[] = "The share screen was opened without its arguments";

    ::Text* titleText = nullptr;
    ::Text* messageText = nullptr;
    KestrumEngine::UI::Image* image = nullptr;
    AttachToAnchor* rewardEffect = nullptr;
    SoundDefinition* rewardSound = nullptr;
    ShareItem* shareItem = nullptr;
    ShareScreenArgs* args = nullptr;
    ShareMessage* message = nullptr;

private:
    void ListenToItems(bool add);
    ShareItem::SharedHandler* itemHandler = nullptr;
};
