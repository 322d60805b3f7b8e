#pragma once

#include "Runtime/Scripting/FieldSerialization/ScriptFieldCommandSet.h"

#include <initializer_list>
#include <string>
#include <vector>

// A transfer kind for tests: every command records what it ran ("count=3", "numbers[2]",
// "detail{", "callback before") instead of transferring it.
namespace RecordingKind
{
// Registers the recording commands under the kind numbers while it lives and clears the log.
class Scope
{
public:
    Scope(std::initializer_list<uint8_t> kindNumbers, ScriptFieldCommandFunction callback,
          bool hasOwnBoolCommand = false);
    ~Scope();
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

    const ScriptFieldCommandSet& Commands() const { return m_Commands; }

private:
    std::vector<uint8_t> m_Kinds;
    ScriptFieldCommandSet m_Commands;
};

// The chooser outcome a recording field or element command stands for; none for other functions.
ScriptValueCommand FieldCommandId(ScriptFieldCommandFunction command);
ScriptValueCommand ElementCommandId(ScriptFieldCommandFunction command);
std::vector<std::string>& Log();
}
