#pragma once

#include "Platform/Corvane/Array.h"
#include "Platform/Corvane/DeclarationKit.h"
#include "Platform/Corvane/System/GenericDictionary.h"

// Settings handed to the process on its command line: the first argument that carries kMarker
// holds "key=value" parts separated by ';'.
class LaunchArguments : public corvane::Object
{
    CORVANE_CLASS(LaunchArguments, corvane::Object)
    using Settings = System::Collections::Generic::Dictionary<corvane::String*, corvane::String*>;

    static corvane::Array<corvane::String*>* Arguments();
    // All arguments joined with kSeparator; without any, an error and the empty text.
    static corvane::String* Joined();
    // The settings of the marked argument. A repeated key keeps its first value (one warning), a
    // part without exactly one '=' is skipped (one warning); no marked argument gives the empty
    // dictionary and a logged error.
    static Settings* Parse();
    // The setting; a missing key logs an error and gives the empty text.
    static corvane::String* Get(corvane::String* key);

    static constexpr char kMarker[] = "--settings=";
    static constexpr char kSeparator[] = " ";
    static constexpr char kNoArguments[] = "LaunchArguments: the process has no arguments";
    static constexpr char kNoMarked[] = "LaunchArguments: no argument carries settings in '";
    static constexpr char kNoMarkedAfter[] = "': ";
    static constexpr char kRepeatedKey[] = "LaunchArguments: a repeated key keeps its first value: '";
    static constexpr char kBadPart[] = "LaunchArguments: a part that is no key=value pair was skipped: '";
    static constexpr char kQuoteEnd[] = "'";
    static constexpr char kMissingKey[] = "LaunchArguments: no setting '";
    static constexpr char kMissingKeyMiddle[] = "' in '";
    static constexpr char kMissingKeyEnd[] = "'";
};
