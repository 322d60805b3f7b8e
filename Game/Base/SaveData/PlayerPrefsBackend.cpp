#include "Game/Base/SaveData/PlayerPrefsBackend.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Base/SaveData/BoxedValue.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Services/PlayerPrefs.h"

#include <cmath>
#include <cstring>

using KestrumEngine::PlayerPrefs;

namespace
{
bool SameFloat(float a, float b)
{
    return a == b || (std::isnan(a) && std::isnan(b));
}

// Value equality of the value's own kind: an int only equals an int, NaN equals NaN, texts
// compare ordinally.
bool SameValue(corvane::Object* cached, corvane::Object* value)
{
    if (cached == value)
        return true;
    if (cached == nullptr || value == nullptr || &cached->GetClass() != &value->GetClass())
        return false;
    const corvane::Class& kind = value->GetClass();
    if (&kind == &corvane::ClassOf<int32_t>())
        return BoxedValue::Unbox<int32_t>(cached) == BoxedValue::Unbox<int32_t>(value);
    if (&kind == &corvane::ClassOf<float>())
        return SameFloat(BoxedValue::Unbox<float>(cached), BoxedValue::Unbox<float>(value));
    if (&kind == &corvane::ClassOf<bool>())
        return BoxedValue::Unbox<bool>(cached) == BoxedValue::Unbox<bool>(value);
    return corvane::String::CompareOrdinal(static_cast<corvane::String*>(cached),
                                           static_cast<corvane::String*>(value)) == 0;
}
}

PlayerPrefsBackend* PlayerPrefsBackend::New()
{
    auto* backend = static_cast<PlayerPrefsBackend*>(corvane::NewObject(corvane::ClassOf<PlayerPrefsBackend>()));
    backend->m_Cache = System::Collections::Generic::Dictionary<corvane::String*, corvane::Object*>::New();
    return backend;
}

int32_t PlayerPrefsBackend::GetInt(corvane::String* key, int32_t defaultValue)
{
    const int32_t value = PlayerPrefs::GetInt(key, defaultValue);
    if (value != defaultValue)
        CacheIfAbsent(key, BoxedValue::Box(value));
    return value;
}

float PlayerPrefsBackend::GetFloat(corvane::String* key, float defaultValue)
{
    const float value = PlayerPrefs::GetFloat(key, defaultValue);
    if (!SameFloat(value, defaultValue))
        CacheIfAbsent(key, BoxedValue::Box(value));
    return value;
}

corvane::String* PlayerPrefsBackend::GetString(corvane::String* key, corvane::String* defaultValue)
{
    corvane::String* value = PlayerPrefs::GetString(key, defaultValue);
    if (value != nullptr && !SameValue(value, defaultValue))
        CacheIfAbsent(key, value);
    return value;
}

bool PlayerPrefsBackend::GetBool(corvane::String* key, bool defaultValue)
{
    const int32_t fallback = defaultValue ? 1 : 0;
    const int32_t stored = PlayerPrefs::GetInt(key, fallback);
    const bool value = stored != 0;
    if (stored != fallback)
        CacheIfAbsent(key, BoxedValue::Box(value));
    return value;
}

void PlayerPrefsBackend::SetInt(corvane::String* key, int32_t value)
{
    corvane::Object* boxed = BoxedValue::Box(value);
    if (!NeedsWrite(key, boxed))
        return;
    PlayerPrefs::SetInt(key, value);
    Remember(key, boxed);
}

void PlayerPrefsBackend::SetFloat(corvane::String* key, float value)
{
    corvane::Object* boxed = BoxedValue::Box(value);
    if (!NeedsWrite(key, boxed))
        return;
    PlayerPrefs::SetFloat(key, value);
    Remember(key, boxed);
}

void PlayerPrefsBackend::SetString(corvane::String* key, corvane::String* value)
{
    if (!NeedsWrite(key, value))
        return;
    PlayerPrefs::SetString(key, value);
    Remember(key, value);
}

void PlayerPrefsBackend::SetBool(corvane::String* key, bool value)
{
    corvane::Object* boxed = BoxedValue::Box(value);
    if (!NeedsWrite(key, boxed))
        return;
    PlayerPrefs::SetInt(key, value ? 1 : 0);
    Remember(key, boxed);
}

void PlayerPrefsBackend::DeleteKey(corvane::String* key)
{
    const bool present = m_Cache->Remove(key) || PlayerPrefs::HasKey(key);
    PlayerPrefs::DeleteKey(key);
    if (present)
        ++m_ChangeCount;
}

bool PlayerPrefsBackend::HasKey(corvane::String* key)
{
    return PlayerPrefs::HasKey(key);
}

bool PlayerPrefsBackend::Save()
{
    if (m_ChangeCount < 1)
        return true;
    if (!PlayerPrefs::TrySave())
        return false;
    m_ChangeCount = 0;
    return true;
}

void PlayerPrefsBackend::BeginUpdate()
{
    PlayerPrefs::BeginUpdate();
}

void PlayerPrefsBackend::EndUpdate()
{
    PlayerPrefs::EndUpdate();
}

void PlayerPrefsBackend::CacheIfAbsent(corvane::String* key, corvane::Object* value)
{
    if (!m_Cache->ContainsKey(key))
        m_Cache->Add(key, value);
}

bool PlayerPrefsBackend::NeedsWrite(corvane::String* key, corvane::Object* value)
{
    corvane::Object* cached = nullptr;
    return !m_Cache->TryGetValue(key, &cached) || !SameValue(cached, value) || !StillStored(key, cached);
}

bool PlayerPrefsBackend::StillStored(corvane::String* key, corvane::Object* value)
{
    if (value == nullptr || !PlayerPrefs::HasKey(key))
        return false;
    const corvane::Class& kind = value->GetClass();
    if (&kind == &corvane::ClassOf<int32_t>())
        return PlayerPrefs::GetInt(key, ~BoxedValue::Unbox<int32_t>(value)) == BoxedValue::Unbox<int32_t>(value);
    if (&kind == &corvane::ClassOf<bool>())
    {
        // Any int but 0 reads as true; a key holding no int gives the fallback, which is neither.
        const int32_t stored = PlayerPrefs::GetInt(key, -1);
        return BoxedValue::Unbox<bool>(value) ? stored != 0 && stored != -1 : stored == 0;
    }
    if (&kind == &corvane::ClassOf<float>())
    {
        const float cached = BoxedValue::Unbox<float>(value);
        // A fallback that differs from the cached value (NaN included) tells a missing float.
        const float fallback = std::isnan(cached) ? 0.0f : std::nextafter(cached, INFINITY);
        return SameFloat(PlayerPrefs::GetFloat(key, fallback), cached);
    }
    corvane::String* fallback = nullptr;
    return SameValue(PlayerPrefs::GetString(key, fallback), value);
}

void PlayerPrefsBackend::Remember(corvane::String* key, corvane::Object* value)
{
    m_Cache->set_Item(key, value);
    ++m_ChangeCount;
}

CORVANE_DEFINE_CLASS(PlayerPrefsBackend, GameAssembly, "", "PlayerPrefsBackend", corvane::kClassPublic,
                     CORVANE_FIELD(m_ChangeCount, corvane::kFieldPrivate),
                     CORVANE_FIELD(m_Cache, corvane::kFieldPrivate))
