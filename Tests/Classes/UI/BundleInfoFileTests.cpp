// The bundle's information file: what the property-list reader keeps, what it refuses, and the
// file read at launch.

#include "Classes/UI/BundleInfoFile.h"

#include "Tests/Support/LogEntryRecorder.h"
#include "Tests/Support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <fstream>

using namespace kestrum::test;

namespace
{
std::string PropertyList(const std::string& dictContent)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!-- the sample game -->\n<plist version=\"1.0\">\n<dict>\n" +
           dictContent + "</dict>\n</plist>\n";
}

TEST(BundleInfoFile, WellFormedListsKeepTheKindsTheShellReads)
{
    const struct
    {
        const char* name;
        std::string text;
        BundleInfoDictionary expected;
    } rows[] = {
        {"every kept kind",
         PropertyList("<key>UIStatusBarHidden</key><true/>\n"
                      "<key>Flag</key><false></false>\n"
                      "<key>Kestrum_LoadingActivityIndicatorStyle</key> <integer>-2</integer>\n"
                      "<key>UILaunchStoryboardName</key><string>LaunchScreen-iPhone</string>\n"
                      "<key>UISupportedInterfaceOrientations</key>\n<array>\n"
                      "  <string>UIInterfaceOrientationPortrait</string>\n  <!-- and upside down -->\n"
                      "  <string>UIInterfaceOrientationPortraitUpsideDown</string>\n</array>\n"),
         {{"UIStatusBarHidden", true},
          {"Flag", false},
          {"Kestrum_LoadingActivityIndicatorStyle", int64_t{-2}},
          {"UILaunchStoryboardName", std::string("LaunchScreen-iPhone")},
          {"UISupportedInterfaceOrientations",
           std::vector<std::string>{"UIInterfaceOrientationPortrait", "UIInterfaceOrientationPortraitUpsideDown"}}}},
        {"empty forms and references",
         PropertyList("<key>Empty</key><string/>\n<key>None</key><array/>\n"
                      "<key>Text</key><string>a &lt;b&gt; &amp; &#233;&#x20AC;&#x1F600;</string>\n"),
         {{"Empty", std::string()},
          {"None", std::vector<std::string>{}},
          {"Text", std::string("a <b> & \xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80")}}},
        {"kinds the shell never reads are skipped",
         PropertyList("<key>Real</key><real>1.5</real>\n<key>When</key><date>2020-01-01T00:00:00Z</date>\n"
                      "<key>Bytes</key><data>AAEC</data>\n"
                      "<key>Nested</key><dict><key>Inner</key><string>x</string></dict>\n"
                      "<key>Mixed</key><array><string>a</string><integer>1</integer></array>\n"
                      "<key>Kept</key><integer>9223372036854775807</integer>\n"),
         {{"Kept", int64_t{9223372036854775807}}}},
        {"an empty dict and a leading byte-order mark", "\xEF\xBB\xBF<plist><dict/></plist>", {}},
    };
    for (const auto& row : rows)
    {
        BundleInfoDictionary info{{"Stale", true}};
        std::string error;
        EXPECT_TRUE(ParseBundleInfo(row.text, info, error)) << row.name << ": " << error;
        EXPECT_EQ(info, row.expected) << row.name;
    }
}

TEST(BundleInfoFile, MalformedListsAreRefusedWithTheirLine)
{
    const struct
    {
        std::string text;
        const char* error;
    } rows[] = {
        {"", "line 1: expected an element"},
        {"not xml", "line 1: expected an element"},
        {"<dict></dict>", "line 1: expected <plist>"},
        {"<plist><array/></plist>", "line 1: the property list must hold one <dict>"},
        {"<plist><dict></dict>", "line 1: expected </plist>"},
        {"<plist><dict></dict></plist><plist/>", "line 1: text after </plist>"},
        {PropertyList("<key>A</key>\n"), "line 6: key \"A\" has no value"},
        {PropertyList("<string>A</string>\n"), "line 5: expected <key> in <dict>, found <string>"},
        {PropertyList("<key>A</key><true/>\n<key>A</key><false/>\n"), "line 6: duplicate key \"A\""},
        {PropertyList("<key>A</key><integer>12a</integer>\n"), "line 5: not an integer: \"12a\""},
        {PropertyList("<key>A</key><integer>9223372036854775808</integer>\n"),
         "line 5: not an integer: \"9223372036854775808\""},
        {PropertyList("<key>A</key><integer></integer>\n"), "line 5: not an integer: \"\""},
        {PropertyList("<key>A</key><string>a</strin>\n"), "line 5: expected </string>"},
        {PropertyList("<key>A</key><string>a &nbsp; b</string>\n"), "line 5: unknown entity &nbsp;"},
        {PropertyList("<key>A</key><string>&#0;</string>\n"), "line 5: character reference out of range &#0;"},
        {PropertyList("<key>A</key><string>&#xD800;</string>\n"), "line 5: character reference out of range &#xD800;"},
        {PropertyList("<key>A</key><string><![CDATA[x]]></string>\n"), "line 5: expected </string>"},
        {PropertyList("<key>A</key><string id=\"1\">a</string>\n"), "line 5: unexpected attributes on <string>"},
        {PropertyList("<key>A</key><set/>\n"), "line 5: unsupported element <set>"},
        {PropertyList("<key>A</key>text\n"), "line 5: expected an element"},
        {PropertyList("<key>A</key><string>unterminated"), "line 5: expected </string>"},
        {"<!-- open <plist><dict/></plist>", "line 1: unterminated comment or declaration"},
        {"<!DOCTYPE plist [<!ENTITY e \"x\">]><plist><dict/></plist>",
         "line 1: document type declarations with internal subsets are not supported"},
        {PropertyList("<key>A</key>" + std::string(40, '<') + "\n"), "line 5: expected an element name"},
        {PropertyList("<key>A</key>" +
                      [] {
                          std::string nested;
                          for (int i = 0; i < 40; ++i)
                              nested += "<array>";
                          return nested;
                      }()),
         "line 5: values nested too deeply"},
    };
    for (const auto& row : rows)
    {
        BundleInfoDictionary info{{"Stale", true}};
        std::string error;
        EXPECT_FALSE(ParseBundleInfo(row.text, info, error)) << row.text;
        EXPECT_EQ(error, row.error) << row.text;
        EXPECT_TRUE(info.empty()) << row.text;
    }
}

TEST(BundleInfoFile, LaunchReadsTheBundlesFileAndABadOneLeavesTheKeysEmpty)
{
    TemporaryFolder bundle;
    const std::string path = bundle.Path() + "/Info.plist";
    LogEntryRecorder log;

    SetBundleInfo({{"Stale", true}});
    LoadBundleInfo(bundle.Path());
    EXPECT_TRUE(GetBundleInfo().empty()) << "no file: no keys";
    EXPECT_EQ(log.Count(), 0) << "a missing file is normal";

    std::ofstream(path) << PropertyList("<key>UIStatusBarHidden</key><false/>\n"
                                        "<key>UISupportedInterfaceOrientations</key>"
                                        "<array><string>UIInterfaceOrientationLandscapeLeft</string></array>\n");
    LoadBundleInfo(bundle.Path());
    ASSERT_NE(GetBundleInfoBool("UIStatusBarHidden"), nullptr);
    EXPECT_FALSE(*GetBundleInfoBool("UIStatusBarHidden"));
    ASSERT_NE(GetBundleInfoStrings("UISupportedInterfaceOrientations"), nullptr);
    EXPECT_EQ(*GetBundleInfoStrings("UISupportedInterfaceOrientations"),
              std::vector<std::string>{"UIInterfaceOrientationLandscapeLeft"});
    EXPECT_EQ(log.Count(), 0);

    std::ofstream(path) << "<plist><dict><key>UIStatusBarHidden</key></dict></plist>";
    LoadBundleInfo(bundle.Path());
    EXPECT_TRUE(GetBundleInfo().empty());
    ASSERT_EQ(log.Count(), 1);
    EXPECT_EQ(log.Entries()[0].message,
              "Cannot read the bundle information \"" + path + "\": line 1: key \"UIStatusBarHidden\" has no value");
    SetBundleInfo({});
}
}
