/*
 * Plays, stops and mutes sounds and sets their volume through one service object that is made on
 * first need. PlaySound records a request and passes it to Play, which checks the clip and the
 * once-per-frame rule and then goes by the definition's channel: a one-shot on the shared effect
 * source, the music source, or a fresh source. Fresh sources and named channels share
 * extraSources, whose indexes must stay in step with extraSourceEnds. Switches and volumes are
 * kept in the settings store when there is one.
 */
#include "Game/Views/Presentation/GameAudio.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Base/SaveData/KeyValueStore.h"
#include "Game/Base/SaveData/StoreRegistry.h"
#include "Game/Base/Services/Coroutines.h"
#include "Game/Model/Presentation/GameAudioRecording.h"
#include "Game/Model/Presentation/SoundDefinition.h"
#include "Game/Model/Presentation/SoundService.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Audio/AudioClip.h"
#include "ScriptAPI/Audio/AudioSource.h"
#include "ScriptAPI/Coroutines/YieldInstructions.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Objects/ObjectConversions.h"
#include "ScriptAPI/Objects/Transform.h"
#include "ScriptAPI/Services/Random.h"
#include "ScriptAPI/Services/Time.h"

#include <limits>

using KestrumEngine::AudioClip;
using KestrumEngine::AudioSource;
using KestrumEngine::Object;

namespace
{
corvane::String* Text(const char* literal)
{
    return corvane::String::New(literal);
}

// The definition's clip when it is a live audio clip.
AudioClip* PlayableClip(SoundDefinition* definition)
{
    // op_Implicit is false for a destroyed object as well as for null. The soft cast leaves null
    // for a clip of another type, and callers then play or stop nothing.
    if (!Object::op_Implicit(definition) || !Object::op_Implicit(definition->clip))
        return nullptr;
    return KestrumEngine::SoftCast<AudioClip>(definition->clip);
}

// Code below the component reaches the service through SoundService from the program's start (the
// layers are linked whole).
[[maybe_unused]] const bool s_SoundServiceInstalled =
    (SoundService::calls = {&GameAudio::Initialize, &GameAudio::IsMuted, &GameAudio::SetSourceMuted}, true);
}

bool GameAudio::get_IsInitialized()
{
    // A plain null test would not do: the pointer stays set after the component is destroyed, and
    // Initialize would then keep a dead service.
    return Object::op_Implicit(s_Instance);
}

void GameAudio::Initialize()
{
    if (get_IsInitialized())
        return;
    auto* host = KestrumEngine::GameObject::New(Text(kGameObjectName));
    Object::DontDestroyOnLoad(host);
    s_Instance = host->AddComponent<GameAudio>();
    // Called here rather than left to a later engine callback, so the sources and lists exist as
    // soon as Initialize returns; callers use them straight away.
    s_Instance->SetUp();
}

void GameAudio::Reinitialize()
{
    // The old sources would otherwise play on beside the new ones.
    if (get_IsInitialized())
    {
        StopChannel(SoundDefinition::kEffect);
        StopChannel(SoundDefinition::kMusic);
        for (int32_t i = 0; i < s_Instance->extraSources->get_Count(); ++i)
            if (AudioSource* source = s_Instance->extraSources->get_Item(i); Object::op_Implicit(source))
                source->Stop();
        Object::Destroy(s_Instance->get_gameObject());
    }
    // Cleared by hand so that Initialize makes a new service whether or not the destroyed one
    // already tests as dead.
    s_Instance = nullptr;
    Initialize();
}

void GameAudio::SetUp()
{
    // No set-up line in the log: a clean player run prints nothing but its summary.
    bool effectOff = false;
    bool musicOff = false;
    // Without a store nothing starts muted and the volumes keep the defaults of their fields.
    if (KeyValueStore* store = Settings())
    {
        effectOff = store->Get<int32_t>(Text(kEffectOffKey), 0) != 0;
        musicOff = store->Get<int32_t>(Text(kMusicOffKey), 0) != 0;
        effectVolume = store->Get<float>(Text(kEffectVolumeKey), kDefaultEffectVolume);
        musicVolume = store->Get<float>(Text(kMusicVolumeKey), kDefaultMusicVolume);
    }
    effectSource = CreateSource(Text(kEffectSourceName), true, effectOff, false, effectVolume);
    musicSource = CreateSource(Text(kMusicSourceName), true, musicOff, true, musicVolume);
    extraSources = Sources::New();
    extraSourceEnds = Times::New();
}

// Each source gets a game object of its own under the service's, so destroying
// source->get_gameObject() removes that one source and leaves the service standing.
AudioSource* GameAudio::CreateSource(corvane::String* name, bool keepAcrossScenes, bool muted, bool loop, float volume)
{
    auto* host = KestrumEngine::GameObject::New(name);
    auto* source = host->AddComponent<AudioSource>();
    if (keepAcrossScenes)
        Object::DontDestroyOnLoad(host);
    host->get_transform()->SetParent(get_gameObject()->get_transform());
    source->set_volume(volume);
    source->set_mute(muted);
    source->set_loop(loop);
    return source;
}

KeyValueStore* GameAudio::Settings()
{
    return StoreRegistry::Find(StoreRegistry::SettingsStoreName());
}

// Made on first use and held apart from the instance, so the recorded requests outlive a
// Reinitialize.
GameAudioRecording* GameAudio::get_Recording()
{
    if (s_Recording == nullptr)
        s_Recording = GameAudioRecording::New();
    return s_Recording;
}

void GameAudio::PlaySound(SoundDefinition* definition)
{
    if (!Object::op_Implicit(definition) || !Object::op_Implicit(definition->clip) || !s_SoundOn)
        return;
    // Recorded before Play decides, so a request that is then refused, such as a second one in the
    // same frame, is in the recording too. A direct call to Play records nothing.
    Record(definition, definition->volume, false);
    Play(definition);
}

AudioSource* GameAudio::Play(SoundDefinition* definition)
{
    if (!get_IsInitialized())
        Initialize();
    AudioClip* clip = PlayableClip(definition);
    if (clip == nullptr)
        return nullptr;
    // Comes after the clip test so that a definition without a usable clip does not use up its
    // play for this frame.
    if (definition->oncePerFrame && !s_Instance->TakeFramePlay(definition))
        return nullptr;
    switch (definition->channel)
    {
    case SoundDefinition::kEffect:
        if (!Object::op_Implicit(s_Instance->effectSource))
            return nullptr;
        s_Instance->effectSource->PlayOneShot(clip, definition->volume);
        return s_Instance->effectSource;
    case SoundDefinition::kMusic: return s_Instance->PlayMusic(definition, clip);
    case SoundDefinition::kOwnSource: return s_Instance->PlayOwnSource(definition, clip);
    default: return nullptr;
    }
}

// The key is the definition's name, so definitions with equal names share one play per frame. When
// the frame stamp is in use, a name played in frame 100 is refused again in frame 100; in frame
// 101 the stamp differs, the list is cleared and the play goes through.
bool GameAudio::TakeFramePlay(SoundDefinition* definition)
{
    if (playedThisFrame == nullptr)
    {
        playedThisFrame = Names::New();
        // The list has to exist before the coroutine starts, as its first step clears it; the name
        // is added only afterwards and so is not lost.
        playedListCleared = Coroutines::Start(ClearPlayedEachFrame()) != nullptr;
    }
    // Without a runner nothing empties the list each frame: the first play of a new frame does.
    const int32_t frame = KestrumEngine::Time::get_frameCount();
    if (!playedListCleared && playedFrame != frame)
        playedThisFrame->Clear();
    playedFrame = frame;
    corvane::String* name = definition->get_name();
    if (playedThisFrame->Contains(name))
        return false;
    playedThisFrame->Add(name);
    return true;
}

corvane::Enumerator GameAudio::ClearPlayedEachFrame()
{
    // Until the service goes (a reinitialised one leaves its old holder destroyed).
    while (Object::op_Implicit(this))
    {
        playedThisFrame->Clear();
        co_yield nullptr;
    }
}

float GameAudio::RandomPitch(SoundDefinition* definition)
{
    const float half = 0.5f * definition->pitchSpread;
    return definition->pitch + KestrumEngine::Random::Range(-half, half);
}

AudioSource* GameAudio::PlayMusic(SoundDefinition* definition, AudioClip* clip)
{
    if (!Object::op_Implicit(musicSource))
        return nullptr;
    // Asking again for the clip that is already set leaves playback as it is unless the definition
    // wants a restart. Volume, pitch and loop below are applied in either case.
    if (musicSource->get_clip() != clip || definition->restart)
    {
        musicSource->Stop();
        musicSource->set_clip(clip);
        musicSource->Play();
    }
    // A definition at 0.8 with the music volume at 0.75 gives 0.6.
    musicSource->set_volume(definition->volume * musicVolume);
    musicSource->set_pitch(RandomPitch(definition));
    musicSource->set_loop(definition->loop);
    return musicSource;
}

AudioSource* GameAudio::PlayOwnSource(SoundDefinition* definition, AudioClip* clip)
{
    // Runs before the single-instance test, since a source whose time is over would otherwise
    // still be found by name and block the new play.
    DestroyFinishedSources();
    // The prefix keeps these names apart from those of the named channels, which sit in the same
    // list and are searched by the same FindSource.
    corvane::String* name = corvane::String::Concat(Text(kOwnSourcePrefix), definition->get_name());
    if (definition->singleInstance && FindSource(name) != nullptr)
        return nullptr;
    // Read at every play; without a settings store the effects count as on.
    KeyValueStore* store = Settings();
    const bool muted = store != nullptr && store->Get<int32_t>(Text(kEffectOffKey), 0) != 0;
    AudioSource* source = CreateSource(name, false, muted, definition->loop, definition->volume * effectVolume);
    source->set_pitch(RandomPitch(definition));
    source->set_priority(definition->priority);
    source->set_clip(clip);
    source->Play();
    // Infinity makes DestroyFinishedSources leave the source alone. When the coroutine could not
    // start, a clip of 2.5 seconds played at time 12 gets 14.5, and the first own-source play from
    // then on removes it.
    float end = std::numeric_limits<float>::infinity();
    // Without a runner the next own-source play destroys it once its clip's time is over.
    if (!definition->loop && Coroutines::Start(DestroyAfterClip(source)) == nullptr)
        end = KestrumEngine::Time::get_time() + clip->get_length();
    AddExtraSource(source, end);
    return source;
}

// StopOwnSources may have taken the source off the list during the wait; RemoveAndDestroySource
// copes with that and still destroys its game object.
corvane::Enumerator GameAudio::DestroyAfterClip(AudioSource* source)
{
    AudioClip* clip = source->get_clip();
    co_yield KestrumEngine::WaitForSeconds::New(Object::op_Implicit(clip) ? clip->get_length() : 0.0f);
    RemoveAndDestroySource(source);
}

// Both lists grow and shrink together, as the end at an index belongs to the source at the same
// index.
void GameAudio::AddExtraSource(AudioSource* source, float end)
{
    extraSources->Add(source);
    extraSourceEnds->Add(end);
}

void GameAudio::TakeOffExtraSources(AudioSource* source)
{
    const int32_t index = extraSources->IndexOf(source);
    if (index < 0)
        return;
    extraSources->RemoveAt(index);
    extraSourceEnds->RemoveAt(index);
}

void GameAudio::DestroyFinishedSources()
{
    const float now = KestrumEngine::Time::get_time();
    // Backwards, so that removing an entry does not shift the ones still to be visited.
    for (int32_t i = extraSources->get_Count() - 1; i >= 0; --i)
    {
        if (extraSourceEnds->get_Item(i) > now)
            continue;
        AudioSource* source = extraSources->get_Item(i);
        extraSources->RemoveAt(i);
        extraSourceEnds->RemoveAt(i);
        if (Object::op_Implicit(source))
            Object::Destroy(source->get_gameObject());
    }
}

AudioSource* GameAudio::FindSource(corvane::String* name)
{
    if (!get_IsInitialized())
        return nullptr;
    Sources* sources = s_Instance->extraSources;
    for (int32_t i = 0; i < sources->get_Count(); ++i)
    {
        AudioSource* source = sources->get_Item(i);
        if (Object::op_Implicit(source) && corvane::String::op_Equality(source->get_name(), name))
            return source;
    }
    return nullptr;
}

corvane::String* GameAudio::ChannelSourceName(corvane::String* channel)
{
    return corvane::String::Concat(Text(kChannelPrefix), channel);
}

// A new channel takes over the mute of the effect source and is reached by later mutes because
// SetSourceMuted also goes through extraSources. Its infinite end keeps DestroyFinishedSources
// away from it.
AudioSource* GameAudio::GetOrCreateSource(corvane::String* channel)
{
    if (!get_IsInitialized())
        Initialize();
    corvane::String* name = ChannelSourceName(channel);
    if (AudioSource* existing = FindSource(name))
        return existing;
    GameAudio* service = s_Instance;
    const bool muted = Object::op_Implicit(service->effectSource) && service->effectSource->get_mute();
    AudioSource* source = service->CreateSource(name, true, muted, false, service->effectVolume);
    service->AddExtraSource(source, std::numeric_limits<float>::infinity());
    return source;
}

bool GameAudio::RemoveSource(corvane::String* channel)
{
    AudioSource* source = FindSource(ChannelSourceName(channel));
    if (source == nullptr)
        return false;
    RemoveAndDestroySource(source);
    return true;
}

void GameAudio::RemoveAndDestroySource(AudioSource* source)
{
    if (get_IsInitialized())
        s_Instance->TakeOffExtraSources(source);
    if (Object::op_Implicit(source))
        Object::Destroy(source->get_gameObject());
}

void GameAudio::StopSound(SoundDefinition* definition)
{
    if (!Object::op_Implicit(definition) || !Object::op_Implicit(definition->clip))
        return;
    // The stop is recorded even when no service exists; unlike Play, this does not make one.
    Record(definition, definition->volume, true);
    if (!get_IsInitialized())
        return;
    if (definition->channel == SoundDefinition::kOwnSource)
    {
        if (AudioClip* clip = PlayableClip(definition))
            s_Instance->StopOwnSources(clip);
        return;
    }
    StopChannel(definition->channel);
}

void GameAudio::StopOwnSources(AudioClip* clip)
{
    // Newest first. The game object stays: it is destroyed once its clip's time is over.
    for (int32_t i = extraSources->get_Count() - 1; i >= 0; --i)
    {
        AudioSource* source = extraSources->get_Item(i);
        // Matched by clip and not by name, so a listed source that another definition started with
        // the same clip is stopped too.
        if (!Object::op_Implicit(source) || source->get_clip() != clip)
            continue;
        source->Stop();
        extraSources->RemoveAt(i);
        extraSourceEnds->RemoveAt(i);
    }
}

void GameAudio::StopChannel(int32_t channel)
{
    if (!get_IsInitialized())
        return;
    AudioSource* source = channel == SoundDefinition::kEffect  ? s_Instance->effectSource
                          : channel == SoundDefinition::kMusic ? s_Instance->musicSource
                                                               : nullptr;
    if (Object::op_Implicit(source))
        source->Stop();
}

// Reads the source and not the stored switch, so a mute made by SetSourceMuted alone shows here as
// well. A destroyed source counts as not muted.
bool GameAudio::IsMuted(bool music)
{
    if (!get_IsInitialized())
        Initialize();
    AudioSource* source = music ? s_Instance->musicSource : s_Instance->effectSource;
    return Object::op_Implicit(source) && source->get_mute();
}

// The mute is the first argument here, while SetVolume takes the music flag first; with two bools
// a swap would compile unnoticed. Without a store the sources are still changed, but the choice is
// not kept.
void GameAudio::SetMuted(bool muted, bool music)
{
    SetSourceMuted(muted, music);
    KeyValueStore* store = Settings();
    if (store == nullptr)
        return;
    store->Set<int32_t>(Text(music ? kMusicOffKey : kEffectOffKey), muted ? 1 : 0);
    store->Save();
}

void GameAudio::SetSourceMuted(bool muted, bool music)
{
    if (!get_IsInitialized())
        Initialize();
    if (music)
    {
        if (Object::op_Implicit(s_Instance->musicSource))
            s_Instance->musicSource->set_mute(muted);
    }
    else
    {
        if (Object::op_Implicit(s_Instance->effectSource))
            s_Instance->effectSource->set_mute(muted);
        // Own sources and named channels go with the effects; the music mute leaves them as they
        // are.
        for (int32_t i = 0; i < s_Instance->extraSources->get_Count(); ++i)
            if (AudioSource* source = s_Instance->extraSources->get_Item(i); Object::op_Implicit(source))
                source->set_mute(muted);
    }
}

float GameAudio::GetVolume(bool music)
{
    if (!get_IsInitialized())
        Initialize();
    return music ? s_Instance->musicVolume : s_Instance->effectVolume;
}

void GameAudio::SetVolume(bool music, float volume)
{
    if (!get_IsInitialized())
        Initialize();
    AudioSource* source = music ? s_Instance->musicSource : s_Instance->effectSource;
    (music ? s_Instance->musicVolume : s_Instance->effectVolume) = volume;
    // Extra sources keep the volume they were made with; for effects, those made later start from
    // the new value.
    if (Object::op_Implicit(source))
        source->set_volume(volume);
    if (KeyValueStore* store = Settings())
    {
        store->Set<float>(Text(music ? kMusicVolumeKey : kEffectVolumeKey), volume);
        store->Save();
    }
}

void GameAudio::Record(SoundDefinition* definition, float volume, bool stop)
{
    get_Recording()->Add(
        GameAudioRequest::New(definition, volume, stop, KestrumEngine::Time::get_realtimeSinceStartup()));
}

CORVANE_DEFINE_CLASS(
    GameAudio, GameAssembly, "", "GameAudio", corvane::kClassPublic,
    CORVANE_STATIC_FIELD(s_Instance, corvane::kFieldPrivate), CORVANE_STATIC_FIELD(s_Recording, corvane::kFieldPrivate),
    CORVANE_STATIC_FIELD(s_SoundOn, corvane::kFieldPrivate), CORVANE_FIELD(effectSource, corvane::kFieldPrivate),
    CORVANE_FIELD(musicSource, corvane::kFieldPrivate), CORVANE_FIELD(extraSources, corvane::kFieldPrivate),
    CORVANE_FIELD(extraSourceEnds, corvane::kFieldPrivate), CORVANE_FIELD(playedThisFrame, corvane::kFieldPrivate),
    CORVANE_FIELD(playedListCleared, corvane::kFieldPrivate), CORVANE_FIELD(playedFrame, corvane::kFieldPrivate),
    CORVANE_FIELD(effectVolume, corvane::kFieldPrivate), CORVANE_FIELD(musicVolume, corvane::kFieldPrivate),
    CORVANE_METHOD(get_IsInitialized), CORVANE_METHOD(Initialize), CORVANE_METHOD(Reinitialize),
    CORVANE_METHOD(PlaySound), CORVANE_METHOD(Play), CORVANE_METHOD(StopSound), CORVANE_METHOD(StopChannel),
    CORVANE_METHOD(IsMuted), CORVANE_METHOD(SetMuted), CORVANE_METHOD(SetSourceMuted), CORVANE_METHOD(GetVolume),
    CORVANE_METHOD(SetVolume), CORVANE_METHOD(get_SoundOn), CORVANE_METHOD(set_SoundOn), CORVANE_METHOD(get_Recording),
    CORVANE_METHOD(GetOrCreateSource), CORVANE_METHOD(RemoveSource), CORVANE_METHOD(FindSource),
    CORVANE_METHOD(ChannelSourceName), CORVANE_METHOD(RemoveAndDestroySource))
