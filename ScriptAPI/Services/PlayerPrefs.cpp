/*
 * Carries preference reads and writes from script code to the engine's store; no value is kept in
 * these methods. KS_INTERNAL_CALL takes an engine function by its full signature text, and the C++
 * function type beside it describes the same call, so the two must change together. The plain
 * setters run through their Try counterparts and turn a refusal into a PreferencesException, while
 * the Try forms hand the bare answer back. The tables at the end list the classes and the methods
 * registered for script code.
 */
#include "ScriptAPI/Services/PlayerPrefs.h"

#include "Platform/Corvane/String.h"
#include "ScriptAPI/Bindings/InternalCallBinding.h"
#include "ScriptAPI/KestrumEngineAssembly.h"

namespace KestrumEngine
{
namespace
{
constexpr char kPreferenceWriteFailed[] = "Could not store preference value";

// Shared by SetInt, SetFloat and SetString, so a refusal raises the same exception type and
// message whatever the value's kind. The message names neither key nor value; a caller that needs
// them must add them itself.
void RaiseUnlessStored(bool stored)
{
    if (!stored)
        corvane::Raise(PreferencesException::New(corvane::String::New(kPreferenceWriteFailed)));
}
}

// The object comes from the class record, and the message is set in a second step.
PreferencesException* PreferencesException::New(corvane::String* message)
{
    auto* exception = static_cast<PreferencesException*>(corvane::NewObject(CorvaneStaticClass()));
    exception->SetMessage(message);
    return exception;
}

bool PlayerPrefs::TrySetInt(corvane::String* key, int32_t value)
{
    return KS_INTERNAL_CALL("KestrumEngine.PlayerPrefs::TrySetInt(System.String,System.Int32)",
                            bool(corvane::String*, int32_t))(key, value);
}

bool PlayerPrefs::TrySetFloat(corvane::String* key, float value)
{
    return KS_INTERNAL_CALL("KestrumEngine.PlayerPrefs::TrySetFloat(System.String,System.Single)",
                            bool(corvane::String*, float))(key, value);
}

// The doubled "Set" is part of the name in the signature text and in the method table below as
// well as here, so a rename has to cover them together.
bool PlayerPrefs::TrySetSetString(corvane::String* key, corvane::String* value)
{
    return KS_INTERNAL_CALL("KestrumEngine.PlayerPrefs::TrySetSetString(System.String,System.String)",
                            bool(corvane::String*, corvane::String*))(key, value);
}

// Returns normally when the store took the value; otherwise the exception leaves through this
// call. Use TrySetInt where a refusal is an expected outcome.
void PlayerPrefs::SetInt(corvane::String* key, int32_t value)
{
    RaiseUnlessStored(TrySetInt(key, value));
}

void PlayerPrefs::SetFloat(corvane::String* key, float value)
{
    RaiseUnlessStored(TrySetFloat(key, value));
}

void PlayerPrefs::SetString(corvane::String* key, corvane::String* value)
{
    RaiseUnlessStored(TrySetSetString(key, value));
}

int32_t PlayerPrefs::GetInt(corvane::String* key, int32_t defaultValue)
{
    return KS_INTERNAL_CALL("KestrumEngine.PlayerPrefs::GetInt(System.String,System.Int32)",
                            int32_t(corvane::String*, int32_t))(key, defaultValue);
}

float PlayerPrefs::GetFloat(corvane::String* key, float defaultValue)
{
    return KS_INTERNAL_CALL("KestrumEngine.PlayerPrefs::GetFloat(System.String,System.Single)",
                            float(corvane::String*, float))(key, defaultValue);
}

corvane::String* PlayerPrefs::GetString(corvane::String* key, corvane::String* defaultValue)
{
    return KS_INTERNAL_CALL("KestrumEngine.PlayerPrefs::GetString(System.String,System.String)",
                            corvane::String * (corvane::String*, corvane::String*))(key, defaultValue);
}

// Passes the runtime's shared empty string as the default, as the one-argument GetInt in the
// header passes 0.
corvane::String* PlayerPrefs::GetString(corvane::String* key)
{
    return GetString(key, corvane::String::Empty());
}

bool PlayerPrefs::HasKey(corvane::String* key)
{
    return KS_INTERNAL_CALL("KestrumEngine.PlayerPrefs::HasKey(System.String)", bool(corvane::String*))(key);
}

void PlayerPrefs::DeleteKey(corvane::String* key)
{
    KS_INTERNAL_CALL("KestrumEngine.PlayerPrefs::DeleteKey(System.String)", void(corvane::String*))(key);
}

void PlayerPrefs::DeleteAll()
{
    KS_INTERNAL_CALL("KestrumEngine.PlayerPrefs::DeleteAll()", void())();
}

// Drops the answer, so a failed write does not reach the caller from here. Call TrySave when the
// outcome matters.
void PlayerPrefs::Save()
{
    TrySave();
}

// The engine function is named Save, not TrySave; the signature text must keep that name although
// the method differs.
bool PlayerPrefs::TrySave()
{
    return KS_INTERNAL_CALL("KestrumEngine.PlayerPrefs::Save()", bool())();
}

// Must be paired with EndUpdate on every path out, including one taken when a setter raises.
// Because spans nest, an inner pair leaves the outer span open.
void PlayerPrefs::BeginUpdate()
{
    KS_INTERNAL_CALL("KestrumEngine.PlayerPrefs::BeginUpdate()", void())();
}

void PlayerPrefs::EndUpdate()
{
    KS_INTERNAL_CALL("KestrumEngine.PlayerPrefs::EndUpdate()", void())();
}
}

using KestrumEngine::PlayerPrefs;
using GetStringWithDefault = corvane::String* (*)(corvane::String*, corvane::String*);
using GetStringWithoutDefault = corvane::String* (*)(corvane::String*);

// GetInt and GetString are overloaded, so a bare address would be ambiguous; the casts pick one
// overload for each entry. BeginUpdate and EndUpdate are not in the list, so a new method needs
// its own entry here to be registered.
CORVANE_DEFINE_CLASS(KestrumEngine::PreferencesException, KestrumEngine::KestrumEngineAssembly, "KestrumEngine",
                     "PreferencesException", corvane::kClassPublic | corvane::kClassSealed)
CORVANE_DEFINE_CLASS(KestrumEngine::PlayerPrefs, KestrumEngine::KestrumEngineAssembly, "KestrumEngine", "PlayerPrefs",
                     corvane::kClassPublic, CORVANE_METHOD(TrySetInt), CORVANE_METHOD(TrySetFloat),
                     CORVANE_METHOD(TrySetSetString), CORVANE_METHOD(SetInt), CORVANE_METHOD(SetFloat),
                     CORVANE_METHOD(SetString),
                     CORVANE_METHOD_NAMED("GetInt",
                                          static_cast<int32_t (*)(corvane::String*, int32_t)>(&PlayerPrefs::GetInt)),
                     CORVANE_METHOD_NAMED("GetInt", static_cast<int32_t (*)(corvane::String*)>(&PlayerPrefs::GetInt)),
                     CORVANE_METHOD(GetFloat),
                     CORVANE_METHOD_NAMED("GetString", static_cast<GetStringWithDefault>(&PlayerPrefs::GetString)),
                     CORVANE_METHOD_NAMED("GetString", static_cast<GetStringWithoutDefault>(&PlayerPrefs::GetString)),
                     CORVANE_METHOD(HasKey), CORVANE_METHOD(DeleteKey), CORVANE_METHOD(DeleteAll), CORVANE_METHOD(Save),
                     CORVANE_METHOD(TrySave))
