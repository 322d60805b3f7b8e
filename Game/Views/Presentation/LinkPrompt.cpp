/*
 * Offers the player a web link in a popup scene until the link has been followed once. Show packs
 * the texts into a LinkPromptTexts, parks it in the static pendingFill and opens the scene; the
 * popup picks it up in Opening, fills its labels and binds its two buttons. OpenLink checks the
 * address, hands it to UrlOpener, stores the followed flag and closes, while Dismiss closes and
 * leaves the flag alone. That flag in the settings store is what Show reads to decide whether to
 * open at all.
 */
#include "Game/Views/Presentation/LinkPrompt.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Base/SaveData/KeyValueStore.h"
#include "Game/Base/SaveData/StoreRegistry.h"
#include "Game/Base/Services/GameLog.h"
#include "Game/Base/Services/UrlOpener.h"
#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/Action.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "WidgetKit/Core/EventDelegate.h"
#include "WidgetKit/Text/UILabel.h"
#include "WidgetKit/Widgets/KitButton.h"

#include <string>

namespace
{
KeyValueStore* SettingsStore()
{
    return StoreRegistry::Find(StoreRegistry::SettingsStoreName());
}

// The one place that builds the flag's key, so that the read in Show, the write in OpenLink and
// the delete in ResetShown stay on the same entry.
corvane::String* FollowedKey()
{
    return corvane::String::New(LinkPrompt::kFollowedKey);
}

// An http or https address made only of the characters a URL may hold: no spaces, quotes,
// back quotes, angle brackets or control characters.
bool IsPlainWebAddress(const std::string& url)
{
    std::string head = url.substr(0, 8);
    for (char& c : head)
        c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    if (head.rfind("http://", 0) != 0 && head.rfind("https://", 0) != 0)
        return false;
    // The bytes of a non-ASCII letter are 0x80 or above in UTF-8, so an address holding one is
    // refused unless the letter is percent-encoded.
    for (unsigned char c : url)
        if (c <= ' ' || c >= 0x7f || c == '"' || c == '\'' || c == '`' || c == '<' || c == '>' || c == '\\' ||
            c == '{' || c == '}' || c == '|' || c == '^')
            return false;
    return true;
}

// The method is looked up by its name with zero parameters and bound to this popup. A name that
// does not match a method of LinkPrompt is found only at run time, not by the compiler.
void BindClick(KitButton* button, LinkPrompt* popup, const char* method)
{
    if (!KestrumEngine::Object::op_Implicit(button))
        return;
    auto* callback = static_cast<System::Action*>(System::MulticastDelegate::New(
        corvane::ClassOf<System::Action>(), popup, *corvane::ClassOf<LinkPrompt>().FindMethod(method, 0)));
    EventDelegate::Set(button->onClick, callback);
}

void Caption(KitButton* button, corvane::String* text)
{
    if (!KestrumEngine::Object::op_Implicit(button))
        return;
    if (auto* label = button->GetComponentInChildren<UILabel>(); KestrumEngine::Object::op_Implicit(label))
        label->set_text(text);
}
}

void LinkPromptTexts::Fill(LinkPrompt* popup)
{
    if (KestrumEngine::Object::op_Implicit(popup->titleLabel))
        popup->titleLabel->set_text(title);
    if (KestrumEngine::Object::op_Implicit(popup->messageLabel))
        popup->messageLabel->set_text(message);
    // Stored without a check: a null url shows the popup all the same and is refused in OpenLink.
    popup->linkUrl = url;
    Caption(popup->firstButton, firstCaption);
    Caption(popup->secondButton, secondCaption);
}

void LinkPrompt::Show(corvane::String* url, corvane::String* popupSceneName, corvane::String* title,
                      corvane::String* message, corvane::String* firstCaption, corvane::String* secondCaption)
{
    auto* texts = static_cast<LinkPromptTexts*>(corvane::NewObject(corvane::ClassOf<LinkPromptTexts>()));
    texts->title = title;
    texts->message = message;
    texts->url = url;
    texts->firstCaption = firstCaption;
    texts->secondCaption = secondCaption;
    // A missing flag reads as false, which means not followed yet. Returning here leaves
    // pendingFill as it was.
    if (corvane::Required(SettingsStore()).Get<bool>(FollowedKey(), false))
        return;
    // Must be set before the scene is opened, since Opening reads it. There is one slot: a second
    // Show before the popup opens replaces the first one's texts.
    pendingFill = texts;
    // Opened as a dialog: the request names the scene, so the popup unloads it when it closes.
    SceneDialog::Open(popupSceneName, nullptr);
}

void LinkPrompt::ResetShown()
{
    corvane::Required(SettingsStore()).DeleteKey<bool>(FollowedKey());
}

void LinkPrompt::Opening()
{
    HandleOpened();
    opened = true;
    if (pendingFill != nullptr)
    {
        // The slot is emptied before use, so a popup opened later without Show keeps the texts of
        // its scene.
        LinkPromptTexts* texts = pendingFill;
        pendingFill = nullptr;
        texts->Fill(this);
    }
    BindClick(firstButton, this, "OpenLink");
    BindClick(secondButton, this, "Dismiss");
}

void LinkPrompt::OpenLink()
{
    // A null link becomes an empty text, which the check below refuses, so UrlOpener is not
    // reached without an address.
    const std::string url = linkUrl != nullptr ? linkUrl->ToUtf8() : std::string();
    if (!IsPlainWebAddress(url))
    {
        // Not followed: the prompt may be offered again with a mended link.
        GameLog::Error(corvane::String::New((std::string(kRefusedLink) + url).c_str()));
        CloseScene();
        return;
    }
    UrlOpener::Open(linkUrl);
    KeyValueStore& store = corvane::Required(SettingsStore());
    store.Set<bool>(FollowedKey(), true);
    store.Save();
    CloseScene();
}

void LinkPrompt::OnDisable()
{
    // Pairs each HandleClosed with an earlier HandleOpened: a popup disabled before Opening ran
    // has nothing to close, and clearing the flag stops a second disable from closing twice.
    if (!opened)
        return;
    opened = false;
    HandleClosed();
}

void LinkPrompt::Dismiss()
{
    CloseScene();
}

CORVANE_DEFINE_CLASS(LinkPromptTexts, GameAssembly, "", "LinkPromptTexts", corvane::kClassPublic,
                     CORVANE_FIELD(title, corvane::kFieldPublic), CORVANE_FIELD(message, corvane::kFieldPublic),
                     CORVANE_FIELD(url, corvane::kFieldPublic), CORVANE_FIELD(firstCaption, corvane::kFieldPublic),
                     CORVANE_FIELD(secondCaption, corvane::kFieldPublic), CORVANE_METHOD(Fill))
CORVANE_DEFINE_CLASS(LinkPrompt, GameAssembly, "", "LinkPrompt", corvane::kClassPublic,
                     CORVANE_FIELD(firstButton, corvane::kFieldPublic),
                     CORVANE_FIELD(secondButton, corvane::kFieldPublic),
                     CORVANE_FIELD(titleLabel, corvane::kFieldPublic),
                     CORVANE_FIELD(messageLabel, corvane::kFieldPublic), CORVANE_FIELD(linkUrl, corvane::kFieldPublic),
                     CORVANE_FIELD(opened, corvane::kFieldPrivate | corvane::kFieldNotSerialized),
                     CORVANE_STATIC_FIELD(pendingFill, corvane::kFieldPrivate), CORVANE_METHOD(Show),
                     CORVANE_METHOD(ResetShown), CORVANE_METHOD(OpenLink), CORVANE_METHOD(Dismiss),
                     CORVANE_METHOD(Start), CORVANE_METHOD(OnDisable), CORVANE_METHOD(Opening))
