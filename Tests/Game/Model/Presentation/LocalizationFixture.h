#pragma once

#include "Game/Model/Presentation/Localization.h"
#include "Tests/Support/TemporaryFolder.h"
#include "Tests/Support/UI/KitSceneTest.h"

#include <string>
#include <vector>

namespace kestrum::test
{
// Localization over a scene with kit roots, preferences in a folder of the test's own and text
// resources the test gives by name (served through the load hook). Everything starts as in a fresh
// program: nothing loaded, no language selected.
class LocalizationFixture : public KitSceneTest
{
public:
    // The resource names the hook was asked for, in order.
    static std::vector<std::string>& Requests();
    // What was noted, in order: "announced" by the subscriber, "broadcast" under a kit root.
    static std::vector<std::string>& Notes();

protected:
    void SetUp() override;
    void TearDown() override;

    // The text resource of the name holds the bytes (UTF-8 of the text unless given as bytes).
    void AddResource(const char* name, const std::string& bytes);
    // Subscribes a recorder of announcements to Localization::LanguageChanged; it notes "announced".
    static void SubscribeRecorder();
    // A kit root with a child that notes the language-change message.
    void AddRecordingKitRoot();
    static void ResetLocalization();
    // A fresh start within one test: nothing loaded, no resources, nothing noted.
    void Restart();

    TemporaryFolder m_Folder;
    ScopedEnvironment m_Config{"XDG_CONFIG_HOME", m_Folder.Path().c_str()};
    ScopedEnvironment m_Bundle{"KESTRUM_BUNDLE_IDENTIFIER", "com.example.tapper"};
};

corvane::String* LocalizedText(const char* text);
std::string Utf8OrNull(corvane::String* text);
corvane::Array<uint8_t>* BytesOf(const std::string& bytes);
}
