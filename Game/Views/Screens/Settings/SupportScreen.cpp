/*
 * Opens the support page, leads on to the help screens and gathers a snapshot of the player's game
 * for the help desk. The helpers at the top turn balances, numbers and the install id into text
 * and put defaults in place of missing values. BuildSupportMetadata uses them to fill an inner
 * dictionary by position against kEntryKeys, then wraps it in an outer one with the view to show.
 * ContactSupport builds this afresh at each press, so a conversation carries the state of that
 * moment.
 */
#include "Game/Views/Screens/Settings/SupportScreen.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Base/SaveData/DataVersion.h"
#include "Game/Base/SaveData/SaveData.h"
#include "Game/Model/Creatures/Common/SessionClock.h"
#include "Game/Model/Creatures/Progress/Game.h"
#include "Game/Model/Creatures/Progress/KeyedTotalsModel.h"
#include "Game/Model/Creatures/Progress/PlayerProgress.h"
#include "Game/Model/Creatures/Wallet/Wallet.h"
#include "Game/Model/PlatformServices/AccountRecord.h"
#include "Game/Model/PlatformServices/SocialLogin.h"
#include "Game/Model/Presentation/Localization.h"
#include "Game/Model/Scenes/Progress/CurrencyAccount.h"
#include "Game/Model/Scenes/Progress/KeyedValuesModel.h"
#include "Game/Model/Scenes/Progress/StageProgressModel.h"
#include "Game/Model/Screens/KeyedCountsModel.h"
#include "Game/Model/Screens/PlayerStatistics.h"
#include "Game/Model/Screens/ScreenArgs.h"
#include "Game/Model/Screens/ScreenLoader.h"
#include "Game/Model/Screens/TimeFormat.h"
#include "Game/Model/TapLoop/Currency.h"
#include "Game/Model/TapLoop/NumberFormat.h"
#include "Game/Views/PlatformServices/SupportDesk.h"
#include "Game/Views/SceneFlow/HelpScreen.h"
#include "Game/Views/SceneFlow/HelpTopicsScreen.h"
#include "Platform/Corvane/ClassOf.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/NumberFormatting.h"

#include <string>

namespace
{
corvane::String* SupportText(const std::string& text)
{
    return corvane::String::New(text.c_str());
}

// A null string becomes an empty one, so callers can join the result or test it with empty()
// without a null check of their own.
std::string SupportUtf8(corvane::String* text)
{
    return text != nullptr ? text->ToUtf8() : std::string();
}

// The runtime's default text of a number.
template<class T>
std::string DefaultText(T value)
{
    return corvane::FormatNumber(corvane::NumberValue::Of(value), "G");
}

// Dictionary values are object pointers, so a plain integer has to be boxed. The entry then stays
// a number instead of becoming text.
corvane::Object* BoxedInt(int32_t value)
{
    return corvane::Box(corvane::ClassOf<int32_t>(), &value);
}

std::string ShortAmount(double amount)
{
    return SupportUtf8(NumberFormat::FormatShort(corvane::String::New(SupportScreen::kShortFormat), amount));
}

// A missing account counts as a balance of 0, which keeps all three amounts in the currencies
// text.
double BalanceOf(CurrencyAccount* account)
{
    return account != nullptr ? account->get_Balance() : 0.0;
}

// Joins each label with its amount, giving "shop A, second B, coins C". The separators are part of
// the labels, so the order of kCurrencyLabels must match the order of the amounts here.
std::string CurrenciesText(Wallet* wallet)
{
    const double coins = wallet->get_Coins() != nullptr ? wallet->get_Coins()->get_Amount() : 0.0;
    return SupportScreen::kCurrencyLabels[0] + ShortAmount(BalanceOf(wallet->get_CurrencyKind0())) +
           SupportScreen::kCurrencyLabels[1] + ShortAmount(BalanceOf(wallet->get_CurrencyKind1())) +
           SupportScreen::kCurrencyLabels[2] + ShortAmount(coins);
}

// An id "abc" gives "install abc"; a null or empty id gives "no install id".
std::string InstallText()
{
    const std::string id = SupportUtf8(AccountRecord::get_Instance()->get_InstallId());
    return id.empty() ? std::string(SupportScreen::kNoInstall) : SupportScreen::kInstallPrefix + id;
}

// A null array gives an array of length 0, so the tags entry always holds an array. The copy keeps
// later changes to the caller's array out of the metadata; the strings themselves are shared.
corvane::Array<corvane::String*>* CopyOfTags(corvane::Array<corvane::String*>* tags)
{
    const int32_t count = tags != nullptr ? tags->get_Length() : 0;
    auto* copy = corvane::Array<corvane::String*>::New(count);
    for (int32_t i = 0; i < count; ++i)
        copy->UncheckedAt(i) = tags->UncheckedAt(i);
    return copy;
}
}

void SupportScreen::Open(ScreenArgs* args)
{
    ScreenLoader::Open(get_StaticSceneName(), args);
}

corvane::String* SupportScreen::get_StaticSceneName()
{
    static corvane::String* const name = corvane::String::New(kSceneName);
    return name;
}

// Sends no tags, asks for the conversation view and includes the source entry.
void SupportScreen::ContactSupport()
{
    SupportDesk::ShowConversation(BuildSupportMetadata(nullptr, false, true), nullptr);
}

void SupportScreen::OpenHelp()
{
    HelpScreen::Open(nullptr);
}

void SupportScreen::OpenHelpTopics()
{
    HelpTopicsScreen::Open(nullptr);
}

// Only the creation version is checked for null. The wallet, the timed state, the stage progress
// and the keyed models are used directly and must exist as well.
SupportScreen::Metadata* SupportScreen::BuildSupportMetadata(corvane::Array<corvane::String*>* tags, bool faqView,
                                                             bool tagged)
{
    PlayerProgress* progress = Game::get_Progress();
    KeyedCountsModel* counts = progress->get_KeyedCounts();
    DataVersion* created = progress->get_CreationVersion();
    // Division by 60.0 keeps the fraction: a total of 90 gives "1.5".
    const std::string minutesPlayed = DefaultText(SessionClock::GetTotalPlayTime() / 60.0);

    auto* custom = Metadata::New();
    int32_t entry = 0;
    // Each call takes the next key from kEntryKeys, so the order of the calls below decides which
    // value lands under which key. The 15 calls use up the 15 keys; a new entry needs a key at the
    // same position, or the index runs past the array.
    auto add = [&](corvane::Object* value) { custom->Add(SupportText(kEntryKeys[entry++]), value); };
    add(SaveData::get_CurrentVersion());
    add(Localization::get_Language());
    // With version "1.2" and 1.5 minutes the text is "1.2 / 1.5"; without a creation version it
    // starts with the separator.
    add(SupportText((created != nullptr ? SupportUtf8(created->ToString()) : std::string()) + kVersionSeparator +
                    minutesPlayed));
    add(TimeFormat::FormatClock(progress->get_TimedState()->GetTotalPlayTime()));
    add(SupportText(std::to_string(progress->get_KeyedValues()->GetOrDefault(static_cast<KeyedValueKey>(0)))));
    add(SupportText(DefaultText(progress->get_TimedState()->PurchasedKind0)));
    add(SupportText(std::to_string(counts->GetOrDefault(5))));
    add(SupportText(DefaultText(SessionClock::GetCounter()) + TimeFormat::kSecondsSuffix));
    add(BoxedInt(progress->get_StageProgress()->get_HighestStage()));
    add(BoxedInt(counts->GetOrDefault(0)));
    add(SupportText(CurrenciesText(progress->get_Wallet())));
    add(SupportText(InstallText()));
    add(corvane::String::New(SocialLogin::IsLoggedIn() ? kLoggedIn : kLoggedOut));
    add(SupportText(std::to_string(progress->get_KeyedTotals()->GetOrDefault(0))));
    add(CopyOfTags(tags));

    // The snapshot goes in as one nested value, so its keys can't collide with the source and view
    // keys beside it.
    auto* metadata = Metadata::New();
    metadata->Add(corvane::String::New(kCustomDataKey), custom);
    // Without the flag the key is left out altogether, not stored with an empty value.
    if (tagged)
        metadata->Add(corvane::String::New(kTaggedKey), corvane::String::New(kTaggedValue));
    metadata->Add(corvane::String::New(kViewKey), corvane::String::New(faqView ? kFaqView : kConversationView));
    return metadata;
}

CORVANE_DEFINE_CLASS(SupportScreen, GameAssembly, "", "SupportScreen", corvane::kClassPublic, CORVANE_METHOD(Open),
                     CORVANE_METHOD(get_SceneName), CORVANE_METHOD(ContactSupport), CORVANE_METHOD(OpenHelp),
                     CORVANE_METHOD(OpenHelpTopics), CORVANE_METHOD(BuildSupportMetadata))
