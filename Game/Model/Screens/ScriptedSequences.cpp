/*
 * Maps sequence names to coroutine factories in one table shared by the whole program.
 * Registering, looking up and removing go through the same key function, which is what makes names
 * match without regard to case. A factory has to be registered before Create can start its
 * sequence.
 */
#include "Game/Model/Screens/ScriptedSequences.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Base/Services/GameLog.h"
#include "Platform/Corvane/String.h"

#include <map>
#include <string>

namespace
{
// Names and plain function pointers only: nothing here needs the collector's scan.
std::map<std::string, ScriptedSequences::Factory>& SequenceFactories()
{
    // Built on the first call, so a registration made during static initialisation in another
    // source file still finds a constructed map.
    static std::map<std::string, ScriptedSequences::Factory> factories;
    return factories;
}

std::string SequenceKey(corvane::String* name)
{
    // A null name becomes the empty key, which Register refuses, so looking it up finds nothing.
    return name != nullptr ? name->ToLowerInvariant()->ToUtf8() : std::string();
}

std::string SequenceKey(const char* name)
{
    return name != nullptr ? SequenceKey(corvane::String::New(name)) : std::string();
}
}

corvane::IteratorBlock* ScriptedSequences::Create(corvane::String* name, corvane::Array<corvane::Object*>* arguments)
{
    const auto found = SequenceFactories().find(SequenceKey(name));
    if (found == SequenceFactories().end() || found->first.empty())
    {
        GameLog::Error(corvane::String::Concat(corvane::String::New(kUnknownMessage),
                                               name != nullptr ? name : corvane::String::New("(none)")));
        return nullptr;
    }
    // Factories receive an empty array instead of null and can read its length without a test.
    if (arguments == nullptr)
        arguments = corvane::Array<corvane::Object*>::New(0);
    return found->second(arguments);
}

bool ScriptedSequences::Contains(corvane::String* name)
{
    const std::string key = SequenceKey(name);
    return !key.empty() && SequenceFactories().count(key) != 0;
}

bool ScriptedSequences::Register(const char* name, Factory factory)
{
    const std::string key = SequenceKey(name);
    // emplace leaves an existing entry alone: after "Intro", adding "INTRO" yields the same key,
    // "intro", and is refused.
    if (factory == nullptr || key.empty() || !SequenceFactories().emplace(key, factory).second)
    {
        GameLog::Error(corvane::String::New((std::string(kRefusedMessage) + (name != nullptr ? name : "")).c_str()));
        return false;
    }
    return true;
}

bool ScriptedSequences::Unregister(const char* name)
{
    return SequenceFactories().erase(SequenceKey(name)) != 0;
}

CORVANE_DEFINE_CLASS(ScriptedSequences, GameAssembly, "", "ScriptedSequences", corvane::kClassPublic,
                     CORVANE_METHOD(Create), CORVANE_METHOD(Contains))
