#pragma once

#include "Platform/Corvane/String.h"
#include "Tests/Support/CorvaneTestSupport.h"
#include "Tests/Support/LogEntryRecorder.h"

#include <string>
#include <vector>

namespace kestrum::test
{
// Tests of the embedded tables: a running script runtime whose error log reaches the engine log.
class DataTableTest : public CorvaneTest
{
protected:
    void SetUp() override;
    // The messages logged since the recorder was made.
    std::vector<std::string> LoggedLines() const;
    static corvane::String* Text(const char* utf8) { return corvane::String::New(utf8); }
    static std::string Utf8(corvane::String* text) { return text == nullptr ? "<null>" : text->ToUtf8(); }

    LogEntryRecorder m_Log;
};
}
