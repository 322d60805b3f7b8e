#include "Tests/Game/Model/Presentation/LocalizationFixture.h"

#include "Classes/Kestrum/UserDefaults.h"
#include "Game/Base/GameAssembly.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Objects/CorvaneBehaviour.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Objects/Transform.h"
#include "WidgetKit/Core/KitGameHooks.h"
#include "WidgetKit/Kernel/KitRoot.h"

#include <gtest/gtest.h>

#include <cstring>

namespace localization_fixture
{
using Resources = System::Collections::Generic::Dictionary<corvane::String*, corvane::Array<uint8_t>*>;

// The test's text resources and a recorder of announcements and of the kit's broadcast.
class FixtureResources : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(FixtureResources, KestrumEngine::CorvaneBehaviour)
    static corvane::Array<uint8_t>* Load(corvane::String* name)
    {
        kestrum::test::LocalizationFixture::Requests().push_back(name->ToUtf8());
        corvane::Array<uint8_t>* bytes = nullptr;
        return s_Resources != nullptr && s_Resources->TryGetValue(name, &bytes) ? bytes : nullptr;
    }
    static void OnAnnounced() { kestrum::test::LocalizationFixture::Notes().push_back("announced"); }
    void OnLanguageChanged() { kestrum::test::LocalizationFixture::Notes().push_back("broadcast"); }

    static inline Resources* s_Resources = nullptr;
};
}

CORVANE_DEFINE_CLASS(localization_fixture::FixtureResources, GameAssembly, "Tests", "LocalizationFixtureResources",
                     corvane::kClassPublic, CORVANE_STATIC_FIELD(s_Resources, corvane::kFieldPrivate),
                     CORVANE_METHOD(Load), CORVANE_METHOD(OnAnnounced), CORVANE_METHOD(OnLanguageChanged))

namespace kestrum::test
{
using localization_fixture::FixtureResources;

void LocalizationFixture::SetUp()
{
    KitSceneTest::SetUp();
    Restart();
}

void LocalizationFixture::Restart()
{
    ResetLocalization();
    Requests().clear();
    Notes().clear();
    FixtureResources::s_Resources = localization_fixture::Resources::New();
    Localization::loadHook = static_cast<LocalizationLoadHook*>(
        System::MulticastDelegate::New(corvane::ClassOf<LocalizationLoadHook>(), nullptr,
                                       *corvane::ClassOf<FixtureResources>().FindMethod("Load", 1)));
}

void LocalizationFixture::TearDown()
{
    ResetLocalization();
    FixtureResources::s_Resources = nullptr;
    KitSceneTest::TearDown();
    ASSERT_TRUE(ReloadUserDefaults());
}

void LocalizationFixture::ResetLocalization()
{
    Localization::loadHook = nullptr;
    Localization::LanguageChanged = nullptr;
    Localization::hasBeenSet = false;
    Localization::languages = nullptr;
    Localization::oneLanguageTexts = nullptr;
    Localization::languageTable = nullptr;
    Localization::selectedColumn = -1;
    Localization::language = nullptr;
    Localization::merging = false;
    KitGameHooks::currentLanguage = nullptr;
    KitGameHooks::localize = nullptr;
    KitGameHooks::languageNames = nullptr;
    KitGameHooks::languageFont = nullptr;
}

void LocalizationFixture::AddResource(const char* name, const std::string& bytes)
{
    FixtureResources::s_Resources->set_Item(LocalizedText(name), BytesOf(bytes));
}

std::vector<std::string>& LocalizationFixture::Requests()
{
    static std::vector<std::string> requests;
    return requests;
}

std::vector<std::string>& LocalizationFixture::Notes()
{
    static std::vector<std::string> notes;
    return notes;
}

void LocalizationFixture::SubscribeRecorder()
{
    Localization::LanguageChanged = static_cast<LocalizeNotification*>(System::MulticastDelegate::Combine(
        Localization::LanguageChanged,
        System::MulticastDelegate::New(corvane::ClassOf<LocalizeNotification>(), nullptr,
                                       *corvane::ClassOf<FixtureResources>().FindMethod("OnAnnounced", 0))));
}

void LocalizationFixture::AddRecordingKitRoot()
{
    KestrumEngine::GameObject* root = NewHost("Root");
    root->AddComponent<KitRoot>();
    KestrumEngine::GameObject* below = NewHost("Below");
    below->get_transform()->set_parent(root->get_transform());
    below->AddComponent<FixtureResources>();
}

corvane::String* LocalizedText(const char* text)
{
    return text != nullptr ? corvane::String::New(text) : nullptr;
}

std::string Utf8OrNull(corvane::String* text)
{
    return text != nullptr ? text->ToUtf8() : "<null>";
}

corvane::Array<uint8_t>* BytesOf(const std::string& bytes)
{
    auto* array = corvane::Array<uint8_t>::New(static_cast<int64_t>(bytes.size()));
    if (!bytes.empty())
        std::memcpy(array->Data(), bytes.data(), bytes.size());
    return array;
}
}
