/*
 * Narrows a GoogleTest run to the tests whose source file lies in one folder. RunOnlyTestsOfFolder
 * walks the registered tests, keeps those that pass both IsInTestFolder and the filter already
 * given, and writes the result back as the new filter. The glob helpers repeat GoogleTest's
 * matching, because the old filter has to be applied here before it is replaced.
 */
#include "Tests/Support/TestFolderFilter.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <vector>

namespace kestrum::test
{
namespace
{
bool MatchesPattern(std::string_view text, std::string_view pattern)
{
    // Iterative glob matching: on a mismatch, the last '*' takes one more character.
    size_t t = 0, p = 0, starPattern = std::string_view::npos, starText = 0;
    while (t < text.size())
    {
        if (p < pattern.size() && (pattern[p] == '?' || pattern[p] == text[t]))
        {
            ++t;
            ++p;
        }
        else if (p < pattern.size() && pattern[p] == '*')
        {
            starPattern = p++;
            starText = t;
        }
        else if (starPattern != std::string_view::npos)
        {
            // For "abcbd" against "a*bd", the star first takes nothing and "b" matches, but "c" is
            // not "d". The star then takes "b", then "bc", after which "bd" matches to the end.
            p = starPattern + 1;
            t = ++starText;
        }
        else
            return false;
    }
    // Stars left at the end match the empty rest, so "Suite.*" also accepts "Suite.".
    while (p < pattern.size() && pattern[p] == '*')
        ++p;
    return p == pattern.size();
}

bool MatchesAnyPattern(std::string_view name, std::string_view patterns)
{
    while (true)
    {
        const size_t end = patterns.find(':');
        // Without a further ':' the end is npos, and substr then takes everything that remains.
        if (MatchesPattern(name, patterns.substr(0, end)))
            return true;
        if (end == std::string_view::npos)
            return false;
        patterns.remove_prefix(end + 1);
    }
}
}

bool IsInTestFolder(std::string_view file, std::string_view folder)
{
    std::string prefix = "Tests/";
    prefix.append(folder);
    prefix.push_back('/');
    // The match must start a path component: "MyTests/Support/a.cpp" is not in Support. The search
    // goes on after a rejected match, since a later one may qualify.
    for (size_t at = file.find(prefix); at != std::string_view::npos; at = file.find(prefix, at + 1))
    {
        if (at == 0 || file[at - 1] == '/')
            return true;
    }
    return false;
}

bool PassesTestFilter(std::string_view name, std::string_view filter)
{
    const size_t dash = filter.find('-');
    const std::string_view positive = filter.substr(0, dash);
    // A filter such as "-Slow.*" has no positive part and so starts from all tests.
    const bool included = positive.empty() ? true : MatchesAnyPattern(name, positive);
    return included && (dash == std::string_view::npos || !MatchesAnyPattern(name, filter.substr(dash + 1)));
}

// Call this after InitGoogleTest has parsed the command line, whose filter it reads, and before
// RUN_ALL_TESTS, which uses the new one.
bool RunOnlyTestsOfFolder(std::string_view folder)
{
    const ::testing::UnitTest& unit = *::testing::UnitTest::GetInstance();
    const std::string given = GTEST_FLAG_GET(filter);
    std::string narrowed;
    bool anyInFolder = false;
    for (int s = 0; s < unit.total_test_suite_count(); ++s)
    {
        const ::testing::TestSuite& suite = *unit.GetTestSuite(s);
        std::vector<std::string> chosen;
        for (int t = 0; t < suite.total_test_count(); ++t)
        {
            const ::testing::TestInfo& test = *suite.GetTestInfo(t);
            if (!IsInTestFolder(test.file(), folder))
                continue;
            // Set before the filter is applied, so a folder whose tests are all filtered out still
            // counts as found.
            anyInFolder = true;
            std::string name = std::string(suite.name()) + "." + test.name();
            if (PassesTestFilter(name, given))
                chosen.push_back(std::move(name));
        }
        // A suite kept whole is one pattern: the filter stays short however many tests it holds.
        if (chosen.size() == static_cast<size_t>(suite.total_test_count()))
            chosen.assign(1, std::string(suite.name()) + ".*");
        for (const std::string& pattern : chosen)
            narrowed.append(narrowed.empty() ? "" : ":").append(pattern);
    }
    if (!anyInFolder)
    {
        std::fprintf(stderr, "No test of this program is defined under Tests/%.*s/\n", static_cast<int>(folder.size()),
                     folder.data());
        return false;
    }
    // Nothing of the folder passed the given filter: run nothing, as GoogleTest does then.
    GTEST_FLAG_SET(filter, narrowed.empty() ? std::string("-*") : narrowed);
    return true;
}
}
