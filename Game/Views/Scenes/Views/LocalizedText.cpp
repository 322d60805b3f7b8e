/*
 * Keeps a label showing the text of its key, with two classes that take the same steps for two
 * kinds of text component. Awake finds the target, OnEnable sees to the language handler, and
 * Start sets the flag that lets enabling and key changes write. Refresh is the one place that
 * writes, and it gets its text through GetText from a shared helper. A change to one class usually
 * has to be made in the other as well.
 */
#include "Game/Views/Scenes/Views/LocalizedText.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Base/Services/EventSubscription.h"
#include "Game/Model/Presentation/Localization.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Text/TextMesh.h"
#include "UISystem/Text/Text.h"

namespace
{
corvane::String* LocalizedOf(corvane::String* key, bool upperCase)
{
    // A null key is replaced before the lookup, so the localization is handed a string object in
    // every case.
    corvane::String* text = Localization::Get(key != nullptr ? key : corvane::String::New(""));
    return upperCase && text != nullptr ? text->ToUpperInvariant() : text;
}

bool SameKey(corvane::String* a, corvane::String* b)
{
    return corvane::String::op_Equality(a, b);
}

// A template, so that both label classes can use it. The handler is taken by reference because the
// delegate made here has to end up in the component's own field, where OnDisable finds it.
template<class Label>
void ConnectLanguage(Label* label, System::MulticastDelegate*& handler)
{
    if (handler != nullptr)
        return;
    handler = EventSubscription::HandlerOf(corvane::ClassOf<LocalizeNotification>(), label, "OnLanguageChanged", 0);
    EventSubscription::Connect(Localization::LanguageChanged, handler);
}
}

void LocalizedText::Awake()
{
    target = GetComponent<::Text>();
}

void LocalizedText::OnEnable()
{
    ConnectLanguage(this, languageHandler);
    // Before Start has run, the write is left to Start. A later enable writes here and so picks up
    // a language change that came while the label was disabled.
    if (started)
        Refresh();
}

void LocalizedText::OnDisable()
{
    EventSubscription::Disconnect(Localization::LanguageChanged, languageHandler);
}

void LocalizedText::Start()
{
    started = true;
    Refresh();
}

void LocalizedText::Refresh()
{
    // Without a usable target the text is not looked up at all.
    if (KestrumEngine::Object::op_Implicit(target))
        target->set_text(GetText());
}

corvane::String* LocalizedText::GetText()
{
    return LocalizedOf(key, upperCase);
}

void LocalizedText::SetKey(corvane::String* newKey)
{
    if (SameKey(newKey, key))
        return;
    key = newKey != nullptr ? newKey : corvane::String::New("");
    // A key set before Start is just stored, and Start shows it.
    if (started)
        Refresh();
}

void LocalizedTextMesh::Awake()
{
    target = GetComponent<KestrumEngine::TextMesh>();
}

void LocalizedTextMesh::OnEnable()
{
    ConnectLanguage(this, languageHandler);
    if (started)
        Refresh();
}

void LocalizedTextMesh::OnDisable()
{
    EventSubscription::Disconnect(Localization::LanguageChanged, languageHandler);
}

void LocalizedTextMesh::Start()
{
    started = true;
    Refresh();
}

void LocalizedTextMesh::Refresh()
{
    if (KestrumEngine::Object::op_Implicit(target))
        target->set_text(GetText());
}

corvane::String* LocalizedTextMesh::GetText()
{
    return LocalizedOf(key, upperCase);
}

void LocalizedTextMesh::SetKey(corvane::String* newKey)
{
    if (SameKey(newKey, key))
        return;
    key = newKey != nullptr ? newKey : corvane::String::New("");
    // Being enabled is not a condition: a started label is rewritten at once even while it is
    // disabled.
    if (started)
        Refresh();
}

// The target, the started flag and the handler are run-time state and are marked as not
// serialized. OnLanguageChanged is named by a string in ConnectLanguage, so a rename has to cover
// that string and both classes.
CORVANE_DEFINE_CLASS(LocalizedText, GameAssembly, "", "LocalizedText", corvane::kClassPublic,
                     CORVANE_FIELD(key, corvane::kFieldPublic), CORVANE_FIELD(upperCase, corvane::kFieldPublic),
                     CORVANE_FIELD(target, corvane::kFieldPrivate | corvane::kFieldNotSerialized),
                     CORVANE_FIELD(started, corvane::kFieldPrivate | corvane::kFieldNotSerialized),
                     CORVANE_FIELD(languageHandler, corvane::kFieldPrivate | corvane::kFieldNotSerialized),
                     CORVANE_METHOD(Awake), CORVANE_METHOD(OnEnable), CORVANE_METHOD(OnDisable), CORVANE_METHOD(Start),
                     CORVANE_METHOD(Refresh), CORVANE_METHOD(SetKey), CORVANE_METHOD(OnLanguageChanged))
CORVANE_DEFINE_CLASS(LocalizedTextMesh, GameAssembly, "", "LocalizedTextMesh", corvane::kClassPublic,
                     CORVANE_FIELD(key, corvane::kFieldPublic), CORVANE_FIELD(upperCase, corvane::kFieldPublic),
                     CORVANE_FIELD(target, corvane::kFieldPrivate | corvane::kFieldNotSerialized),
                     CORVANE_FIELD(started, corvane::kFieldPrivate | corvane::kFieldNotSerialized),
                     CORVANE_FIELD(languageHandler, corvane::kFieldPrivate | corvane::kFieldNotSerialized),
                     CORVANE_METHOD(Awake), CORVANE_METHOD(OnEnable), CORVANE_METHOD(OnDisable), CORVANE_METHOD(Start),
                     CORVANE_METHOD(Refresh), CORVANE_METHOD(SetKey), CORVANE_METHOD(OnLanguageChanged))
