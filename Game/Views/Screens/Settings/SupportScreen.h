#pragma once

#include "Game/Views/Screens/SceneScreen.h"
#include "Platform/Corvane/Array.h"
#include "Platform/Corvane/System/GenericDictionary.h"

// The support page of the settings: a help-desk conversation and the two help screens. It also
// builds the metadata that every help-desk request carries: what the player's game looks like
// now, so that support can answer without asking.
class SupportScreen : public SceneScreen
{
    CORVANE_CLASS(SupportScreen, SceneScreen)

public:
    using Metadata = System::Collections::Generic::Dictionary<corvane::String*, corvane::Object*>;

    static void Open(ScreenArgs* args);
    static corvane::String* get_StaticSceneName();
    corvane::String* get_SceneName() override { return get_StaticSceneName(); }

    // The buttons of the screen.
    void ContactSupport();
    void OpenHelp();
    void OpenHelpTopics();

    // The game state under kCustomDataKey (entries in a fixed order, the tags a copy of the given
    // ones, empty without any), kTaggedKey when `tagged`, and kViewKey naming the FAQ view when
    // `faqView`, else the conversation. The player's progress must exist.
    static Metadata* BuildSupportMetadata(corvane::Array<corvane::String*>* tags, bool faqView, bool tagged);

    static constexpr char kSceneName[] = "SupportScreen";
    static constexpr char kCustomDataKey[] = "customData";
    static constexpr char kTaggedKey[] = "source";
    static constexpr char kTaggedValue[] = "game";
    static constexpr char kViewKey[] = "view";
    static constexpr char kFaqView[] = "faq";
    static constexpr char kConversationView[] = "conversation";
    // The custom data's keys, in the order they are added.
    static constexpr const char* kEntryKeys[15] = {
        "dataVersion", "language",  "createdWithAndMinutes", "playTime",     "purchaseMarker",
        "purchases",   "timeWarps", "clockRollback",         "highestStage", "milestone",
        "currencies",  "install",   "socialLogin",           "totals",       "tags"};
    static constexpr char kVersionSeparator[] = " / ";
    static constexpr const char* kCurrencyLabels[3] = {"shop ", ", second ", ", coins "};
    static constexpr char kNoInstall[] = "no install id";
    static constexpr char kInstallPrefix[] = "install ";
    static constexpr char kLoggedIn[] = "logged in";
    static constexpr char kLoggedOut[] = "logged out";
    static constexpr char kShortFormat[] = "0.##";
};
