// Looking texts up in language tables and one-language resources: selection, fallbacks, device
// variants, loading and merging tables, refused tables, placeholders and formatting.

#include "Game/Model/Presentation/Localization.h"
#include "Game/Model/Presentation/LocalizedString.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Services/PlayerPrefs.h"
#include "Tests/Game/Model/Presentation/LocalizationFixture.h"
#include "Tests/Support/LocalizationTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace localization_tests
{
using kestrum::test::BytesOf;
using kestrum::test::LocalizationFixture;
using kestrum::test::Utf8OrNull;
// Same shorthand as in the language tests: a literal in, a corvane string out.
corvane::String* (*const T)(const char*) = &kestrum::test::LocalizedText;

// English first, then German: "title" has no German text, its device variant an empty one.
constexpr char kTitleTable[] = "Key,English,Deutsch\n"
                               "title,Hello,\n"
                               "greeting,Good day,Guten Tag\n";
// Appended to the title table only by cases that ask for it. The German cell is written with
// quotes, where the title row just stops after its comma, and the two lead to different lookups.
constexpr char kDeviceRow[] = "title_desktop,Hi there,\"\"\n";

class LocalizationTest : public LocalizationFixture
{
protected:
    // Goes through the public lookup, so the first call in a test also loads the table or the
    // language's resource.
    static std::string Get(const char* key) { return Utf8OrNull(Localization::Get(T(key))); }
    static void StoreLanguage(const char* name)
    {
        // Writes the preference without set_Language, as if an earlier run had stored it. It has
        // to come before the first lookup, which reads the language once.
        KestrumEngine::PlayerPrefs::SetString(T(Localization::kLanguageKey), T(name));
    }
    static std::string StoredLanguage()
    {
        // The default given here shows up when no language is stored, which keeps that state apart
        // from any stored name.
        return Utf8OrNull(KestrumEngine::PlayerPrefs::GetString(T(Localization::kLanguageKey), T("<none>")));
    }
};

// The device variant is tried before the plain key. With the extra row and English selected,
// "title" finds "title_desktop" and gives "Hi there", and without the row German finds no text for
// "title" and gives the English "Hello".
TEST_F(LocalizationTest, LookupsFallBackFromTheDeviceVariantToTheFirstLanguageToTheKey)
{
    const struct
    {
        const char* name;
        const char* language;
        bool deviceRow;
        const char* key;
        const char* expected;
    } cases[] = {
        {"German text", "Deutsch", false, "greeting", "Guten Tag"},
        {"an empty German cell gives the first language", "Deutsch", false, "title", "Hello"},
        {"the device variant is returned as it is, empty too", "Deutsch", true, "title", ""},
        {"the device variant in English", "English", true, "title", "Hi there"},
        {"a missing key is the key", "Deutsch", false, "missing", "missing"},
    };
    for (const auto& row : cases)
    {
        SCOPED_TRACE(row.name);
        Restart();
        // The preference and the resource are both in place before the lookup below, which is the
        // first since the restart and so does the loading.
        StoreLanguage(row.language);
        AddResource(Localization::kTableResource, std::string(kTitleTable) + (row.deviceRow ? kDeviceRow : ""));
        EXPECT_EQ(Get(row.key), row.expected);
        EXPECT_EQ(ErrorsContaining(""), 0);
    }
}

TEST_F(LocalizationTest, TheTableIsLoadedOnceOnTheFirstLookupWithTheStoredLanguage)
{
    StoreLanguage("Deutsch");
    AddResource(Localization::kTableResource, kTitleTable);
    EXPECT_EQ(Get("greeting"), "Guten Tag");
    EXPECT_EQ(Get("title"), "Hello");
    // One request after two lookups means the second was answered from what the first had loaded.
    // It also shows that no resource named Deutsch is asked for once the table is accepted.
    EXPECT_EQ(Requests(), std::vector<std::string>{Localization::kTableResource});
    EXPECT_EQ(Utf8OrNull(Localization::get_Language()), "Deutsch");
    ASSERT_NE(Localization::get_KnownLanguages(), nullptr);
    // The key column is not a language: the header has three fields and two languages come out.
    EXPECT_EQ(Localization::get_KnownLanguages()->get_Length(), 2);
}

TEST_F(LocalizationTest, WithoutAStoredLanguageTheDefaultIsSelected)
{
    AddResource(Localization::kTableResource, kTitleTable);
    EXPECT_EQ(Get("greeting"), "Good day");
    EXPECT_EQ(Utf8OrNull(Localization::get_Language()), Localization::kDefaultLanguage);
}

// The fallback is a matter of this run only. The selection becomes the table's first language,
// while the preference keeps the name the player had chosen.
TEST_F(LocalizationTest, AStoredLanguageTheTableLacksUsesTheFirstColumnWithOneWarningAndKeepsThePreference)
{
    StoreLanguage("Français");
    AddResource(Localization::kTableResource, kTitleTable);
    EXPECT_EQ(Get("greeting"), "Good day");
    EXPECT_EQ(Get("greeting"), "Good day");
    // Two lookups and one warning: the first one settles the selection on English, so the second
    // no longer searches for the missing column.
    EXPECT_EQ(EntriesContaining(Localization::kLanguageNotFoundMessage), 1);
    EXPECT_EQ(Utf8OrNull(Localization::get_Language()), "English");
    EXPECT_EQ(StoredLanguage(), "Français");
}

// A name is accepted if the table has a column for it or a resource carries it. Français has
// neither here, so both the selection and the stored preference stay on Deutsch.
TEST_F(LocalizationTest, SelectingALanguageTheTableLacksKeepsThePreviousSelection)
{
    AddResource(Localization::kTableResource, kTitleTable);
    Localization::set_Language(T("Deutsch"));
    ASSERT_EQ(Get("greeting"), "Guten Tag");
    Localization::set_Language(T("Français"));
    EXPECT_EQ(Get("greeting"), "Guten Tag") << "no column and no resource of that name";
    EXPECT_EQ(StoredLanguage(), "Deutsch");
}

TEST_F(LocalizationTest, WithoutAnyDataEveryLookupLogsTheErrorAndGivesTheKey)
{
    EXPECT_EQ(Get("title"), "title");
    EXPECT_EQ(Get("title"), "title");
    // A failed load is not remembered as done, so each of the two lookups reports it. The count is
    // taken before Exists is called, which keeps that call out of it.
    EXPECT_EQ(ErrorsContaining(Localization::kNoDataMessage), 2);
    EXPECT_FALSE(Localization::Exists(T("title")));
}

// Without a table the language's name is also the name of its resource, and that resource holds
// key = value lines for this language alone.
TEST_F(LocalizationTest, OneLanguageResourcesAreUsedWhenThereIsNoTable)
{
    // The doubled backslash puts a backslash and an n into the resource, and the reader turns the
    // two into a real line break. The line that starts with slashes is a comment.
    AddResource("English", "// greetings\ntitle = Hello\nlines = one\\ntwo\n");
    AddResource("Deutsch", "title = Hallo\n");
    EXPECT_EQ(Get("title"), "Hello");
    EXPECT_EQ(Get("lines"), "one\ntwo");
    EXPECT_TRUE(Localization::Exists(T("title")));
    // Subscribed after the first lookups, so that the notes hold only what the change to Deutsch
    // causes.
    SubscribeRecorder();
    Localization::set_Language(T("Deutsch"));
    EXPECT_EQ(Get("title"), "Hallo");
    // Only the English resource has "lines". Selecting Deutsch replaced its texts, and with no
    // table there is no first column to fall back on, so the key comes back.
    EXPECT_EQ(Get("lines"), "lines");
    EXPECT_EQ(StoredLanguage(), "Deutsch");
    EXPECT_EQ(Notes(), std::vector<std::string>{"announced"});
}

TEST_F(LocalizationTest, RefusedTablesChangeNothingAndAreReported)
{
    // The last three rows break UTF-8 in different ways: C3 needs a continuation byte and 28 is
    // none, E2 needs two and gets only 82, and C0 AF spells 2F, a one-byte character, in two
    // bytes.
    const struct
    {
        const char* name;
        std::string bytes;
        // Null stands for a table that is refused without an error in the log.
        const char* error;
    } cases[] = {
        {"a header of one field", "Key\ntitle,Other\n", nullptr},
        {"a language named twice", "Key,English,English\ntitle,Other,Other\n", Localization::kRepeatedLanguageMessage},
        {"bytes that are not UTF-8", "Key,English\ntitle,Oth\xC3\x28r\n", Localization::kBadBytesMessage},
        {"a truncated UTF-8 sequence", "Key,English\ntitle,Other\xE2\x82", Localization::kBadBytesMessage},
        {"an overlong form", "Key,English\ntitle,\xC0\xAF\n", Localization::kBadBytesMessage},
    };
    for (const auto& row : cases)
    {
        SCOPED_TRACE(row.name);
        Restart();
        AddResource(Localization::kTableResource, kTitleTable);
        // This lookup loads the good table first. Without it the refused load would have nothing
        // to leave unchanged.
        ASSERT_EQ(Get("title"), "Hello");
        // Counts are compared with their values before the load, so errors from earlier rows or
        // from the good table do not matter.
        const int errorsBefore = ErrorsContaining("");
        const int namedBefore = row.error != nullptr ? ErrorsContaining(row.error) : 0;
        // The flag asks for a replacement, which would drop the old texts. The whole table has to
        // be judged before the old one is given up, as both old keys must still answer.
        EXPECT_FALSE(Localization::LoadCSVBytes(BytesOf(row.bytes), false));
        EXPECT_EQ(Get("title"), "Hello");
        EXPECT_EQ(Get("greeting"), "Good day");
        EXPECT_EQ(ErrorsContaining(""), errorsBefore + (row.error != nullptr ? 1 : 0));
        if (row.error != nullptr)
        {
            EXPECT_EQ(ErrorsContaining(row.error), namedBefore + 1);
        }
    }
}

// A refused table counts as no table: the load goes on to the resource named after the language,
// and the refusal is still reported once.
TEST_F(LocalizationTest, ARefusedTableResourceFallsBackToTheLanguagesResource)
{
    AddResource(Localization::kTableResource, "Key,English,English\ntitle,Other,Other\n");
    AddResource("English", "title = Hello\n");
    EXPECT_EQ(Get("title"), "Hello");
    EXPECT_EQ(ErrorsContaining(Localization::kRepeatedLanguageMessage), 1);

    Restart();
    // The byte FF occurs in no UTF-8 text. The row is shaped like a key = value line on purpose,
    // so a second attempt to read the same bytes as such lines would find a "title" and fail the
    // check below.
    AddResource(Localization::kTableResource, "Key,English\ntitle = \xFF\n");
    EXPECT_EQ(Get("title"), "title") << "bytes that are not text are not read as key = value lines either";
    EXPECT_EQ(ErrorsContaining(Localization::kBadBytesMessage), 1);
}

TEST_F(LocalizationTest, RowsRepeatedKeysLaterWinSurplusFieldsGoShortRowsFallBack)
{
    // In turn the rows repeat a key, carry two fields too many, lack the German field, have no
    // key, and quote a comma and doubled quotes. One bad row does not refuse the table, unlike a
    // repeated language in the header.
    AddResource(Localization::kTableResource, "Key,English,Deutsch\n"
                                              "a,first,erste\n"
                                              "a,second,zweite\n"
                                              "wide,one,eins,surplus,more\n"
                                              "short,only\n"
                                              ",no key,kein\n"
                                              "\"quoted, key\",\"with, comma\",\"mit \"\"Zitat\"\"\"\n");
    // Storing the language after adding the table is early enough, since neither is read before
    // the first lookup.
    StoreLanguage("Deutsch");
    EXPECT_EQ(Get("a"), "zweite");
    EXPECT_EQ(ErrorsContaining(Localization::kRepeatedKeyMessage), 1);
    EXPECT_EQ(Get("wide"), "eins");
    // The row had four texts for two languages. The stored array is as long as the list of
    // languages, so an index into that list fits it.
    EXPECT_EQ(Localization::get_Dictionary()->get_Item(T("wide"))->get_Length(), 2);
    EXPECT_EQ(Get("short"), "only");
    EXPECT_EQ(Get("quoted, key"), "mit \"Zitat\"");
    EXPECT_FALSE(Localization::get_Dictionary()->ContainsKey(T("")));
}

TEST_F(LocalizationTest, MergingATableAddsItsLanguageFilledFromTheFirstAndOverwritesOnlyItsCells)
{
    AddResource(Localization::kTableResource, kTitleTable);
    ASSERT_EQ(Get("greeting"), "Good day");
    // The new header names Français before Deutsch, and the old table has Deutsch second, so cells
    // are matched by language name and not by position. Afterwards "greeting" reads "Good day" in
    // English, "Guten Tag" in German and "Bonjour" in French.
    ASSERT_TRUE(Localization::LoadCSVBytes(BytesOf("Key,Français,Deutsch\n"
                                                   "greeting,Bonjour\n"
                                                   "farewell,Au revoir,Tschüss\n"),
                                           true));
    ASSERT_EQ(Localization::get_KnownLanguages()->get_Length(), 3);
    // Merging adds a language but does not select it: English stays in use until set_Language is
    // called.
    EXPECT_EQ(Get("greeting"), "Good day");
    Localization::set_Language(T("Français"));
    EXPECT_EQ(Get("greeting"), "Bonjour");
    EXPECT_EQ(Get("title"), "Hello") << "the new column of an old row holds its first language's text";
    EXPECT_EQ(Get("farewell"), "Au revoir");
    Localization::set_Language(T("Deutsch"));
    EXPECT_EQ(Get("greeting"), "Guten Tag") << "a short row leaves the cells it has no field for";
    EXPECT_EQ(Get("farewell"), "Tschüss");
    EXPECT_EQ(ErrorsContaining(Localization::kRepeatedKeyMessage), 0) << "merging repeats keys on purpose";
}

// The order is part of the rule: subscribers of LanguageChanged hear first, then the message goes
// out under the kit roots.
TEST_F(LocalizationTest, AChangeOfLanguageIsAnnouncedOnceToSubscribersThenUnderEveryKitRoot)
{
    AddResource(Localization::kTableResource, kTitleTable);
    AddRecordingKitRoot();
    // Loads the table before the recorder subscribes, so the notes start with the change to
    // Deutsch.
    ASSERT_EQ(Get("greeting"), "Good day");
    SubscribeRecorder();
    Localization::set_Language(T("Deutsch"));
    EXPECT_EQ(Notes(), (std::vector<std::string>{"announced", "broadcast"}));
    EXPECT_EQ(StoredLanguage(), "Deutsch");
    EXPECT_EQ(Get("greeting"), "Guten Tag");
    // Still two notes after this call: choosing the selected language again neither announces nor
    // broadcasts.
    Localization::set_Language(T("Deutsch"));
    EXPECT_EQ(Notes().size(), 2u) << "the same language again changes nothing";
}

TEST_F(LocalizationTest, ATableLoadTellsSubscribersOnceWithoutBroadcastAndTheirLoadsMerge)
{
    AddResource(Localization::kTableResource, kTitleTable);
    AddRecordingKitRoot();
    ASSERT_EQ(Get("greeting"), "Good day");
    SubscribeRecorder();
    // The new table has only "new", and the flag asks for a replacement, so "greeting" is gone
    // afterwards and its key comes back. The kit root is there to show that a load, unlike
    // set_Language, sends no broadcast.
    ASSERT_TRUE(Localization::LoadCSVBytes(BytesOf("Key,English\nnew,New\n"), false));
    EXPECT_EQ(Notes(), std::vector<std::string>{"announced"});
    EXPECT_EQ(Get("new"), "New");
    EXPECT_EQ(Get("greeting"), "greeting") << "replaced, not merged";
    // Checked after the announcement has run: if the load left the subscribers detached, the next
    // change of language would reach nobody.
    ASSERT_NE(Localization::LanguageChanged, nullptr) << "the subscribers are attached again";
}

// Numbers are tried from $1 upwards and the first one the text lacks ends the work. "only $2" has
// no $1 and stays whole, and "$1 and $3" stops at $2 and keeps its $3.
TEST_F(LocalizationTest, NumberedPlaceholdersAreReplacedInOrderUntilOneIsMissing)
{
    auto* texts = Localization::Texts::New();
    // Replacing a plain "$1" everywhere would turn $10 into "a0", so the row with eleven arguments
    // expects "j k" at its end. The "[$1]" row shows that inserted text is not searched again. One
    // leading underscore is a marker and is dropped, so "__two" keeps its second.
    const struct
    {
        const char* text;
        std::vector<const char*> arguments;
        const char* expected;
    } cases[] = {
        {"$1 $2", {"3", "10"}, "3 10"},
        {"$2 before $1", {"a", "b"}, "b before a"},
        {"only $2", {"a", "b"}, "only $2"},
        {"$1 and $3", {"x", "y", "z"}, "x and $3"},
        {"_marked $1", {"x"}, "marked x"},
        {"__two", {}, "_two"},
        {"_", {}, ""},
        {"$1$2$3$4$5$6$7$8$9 $10 $11", {"a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k"}, "abcdefghi j k"},
        {"$1 $1", {"[$1]"}, "[$1] [$1]"},
        {"$1", {nullptr}, ""},
    };
    int number = 0;
    for (const auto& row : cases)
    {
        SCOPED_TRACE(row.text);
        // The texts table is shared by all rows and grows with them, so each row gets a key of its
        // own, starting at case1.
        const std::string key = "case" + std::to_string(++number);
        texts->set_Item(T(key.c_str()), T(row.text));
        kestrum::test::UseLocalizedTexts(texts);
        auto* arguments = corvane::Array<corvane::Object*>::New(static_cast<int64_t>(row.arguments.size()));
        for (size_t i = 0; i < row.arguments.size(); ++i)
            (*arguments)[i] = T(row.arguments[i]);
        EXPECT_EQ(Utf8OrNull(Localization::GetWithArgs(T(key.c_str()), arguments)), row.expected);
    }
}

// Names are given without the dollar sign and each is replaced wherever it occurs, "who" twice
// here. A name the text lacks is passed over, where a missing number would end the work.
TEST_F(LocalizationTest, NamedPlaceholdersAreAllReplacedAndAbsentOnesDoNotStop)
{
    auto* texts = Localization::Texts::New();
    texts->set_Item(T("named"), T("_$who found $count coins, $who!"));
    kestrum::test::UseLocalizedTexts(texts);
    auto* named = Localization::Texts::New();
    named->set_Item(T("absent"), T("x"));
    named->set_Item(T("who"), T("Aldric"));
    named->set_Item(T("count"), T("12"));
    EXPECT_EQ(Utf8OrNull(Localization::GetWithNamedArgs(T("named"), named)), "Aldric found 12 coins, Aldric!");
}

TEST_F(LocalizationTest, FormatFillsArgumentsAndGivesThePatternBackOnAFormatError)
{
    auto* texts = Localization::Texts::New();
    // Numbering starts at zero here, unlike the $1 placeholders, and the part after the colon is a
    // number format: 2.5 under 0.0 gives "2.5".
    texts->set_Item(T("good"), T("{0} of {1:0.0}"));
    texts->set_Item(T("bad"), T("{0 unclosed"));
    texts->set_Item(T("_marked"), T("_kept {0}"));
    kestrum::test::UseLocalizedTexts(texts);
    // The argument array holds objects, so the double has to be boxed with its class before it can
    // be stored there.
    double value = 2.5;
    auto* arguments = corvane::Array<corvane::Object*>::New(2);
    (*arguments)[0] = T("one");
    (*arguments)[1] = corvane::Box(corvane::ClassOf<double>(), &value);
    EXPECT_EQ(Utf8OrNull(Localization::Format(T("good"), arguments)), "one of 2.5");
    // The unclosed brace makes the formatting fail. The caller gets the pattern itself and the log
    // one error, and no exception leaves Format.
    EXPECT_EQ(Utf8OrNull(Localization::Format(T("bad"), arguments)), "{0 unclosed");
    EXPECT_EQ(ErrorsContaining(Localization::kFormatMessage), 1);
    EXPECT_EQ(Utf8OrNull(Localization::Format(T("_marked"), arguments)), "_kept one") << "no marker removal";
}

// The ways of reading differ: the plain ToString gives the stored text with its marker, the
// versions with arguments drop the marker and fill placeholders, and the implicit conversion drops
// the marker but leaves "$1" standing.
TEST_F(LocalizationTest, ALocalizedStringReadsItsKeysText)
{
    auto* texts = Localization::Texts::New();
    texts->set_Item(T("hello"), T("_Hello $1"));
    kestrum::test::UseLocalizedTexts(texts);
    auto* arguments = corvane::Array<corvane::Object*>::New(1);
    (*arguments)[0] = T("you");
    auto* named = Localization::Texts::New();
    // A name may be a digit, so the named version can fill "$1" as well.
    named->set_Item(T("1"), T("all"));
    LocalizedString* text = LocalizedString::New(T("hello"));
    EXPECT_EQ(Utf8OrNull(text->ToString()), "_Hello $1");
    EXPECT_EQ(Utf8OrNull(text->ToString(arguments)), "Hello you");
    EXPECT_EQ(Utf8OrNull(text->ToString(named)), "Hello all");
    EXPECT_EQ(Utf8OrNull(LocalizedString::op_Implicit(text)), "Hello $1");
    // The cast is needed because a braced list in a range-for must have one element type, and a
    // bare nullptr has a type of its own.
    for (corvane::String* key : {static_cast<corvane::String*>(nullptr), T("")})
    {
        LocalizedString* empty = LocalizedString::New(key);
        EXPECT_EQ(Utf8OrNull(empty->ToString()), "");
        // Arguments are passed although there is no text to fill, so the missing key has to be
        // dealt with before any replacing starts.
        EXPECT_EQ(Utf8OrNull(empty->ToString(arguments)), "");
        EXPECT_EQ(Utf8OrNull(LocalizedString::op_Implicit(empty)), "");
    }
    EXPECT_EQ(ErrorsContaining(""), 0);
}
}
