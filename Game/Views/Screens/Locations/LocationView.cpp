/*
 * Prepares a location's scene for play: it turns marker objects into anchors, checks the wave,
 * gathers the random props and puts everything back to a fresh state between uses. Awake raises
 * Awakened first, and a listener such as the cache calls Initialize inside that event; only then
 * does ResetLocation roll the props and clear the anchors that Initialize collected. Content
 * placed during play hangs under the anchors or is recorded in the extras list, and that is how a
 * reset finds it again. ResetLocation makes the location ready to be seen, while ClearForReuse
 * empties it and leaves its chance props hidden.
 */
#include "Game/Views/Screens/Locations/LocationView.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Model/Configuration/GameConfig.h"
#include "Game/Model/Configuration/PresentationConfig.h"
#include "Game/Model/Creatures/Common/Encounter.h"
#include "Game/Views/Screens/EncounterHolder.h"
#include "Game/Views/Screens/Locations/DecorationProps.h"
#include "Game/Views/Screens/Locations/LocationCameraRig.h"
#include "Game/Views/Screens/Locations/LocationWave.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/Action.h"
#include "ScriptAPI/Animation/Animator.h"
#include "ScriptAPI/Logging/Debug.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Objects/ObjectConversions.h"
#include "ScriptAPI/Objects/Transform.h"
#include "ScriptAPI/Rendering/Camera.h"
#include "ScriptAPI/Rendering/MeshFilter.h"
#include "ScriptAPI/Rendering/Renderer.h"
#include "ScriptAPI/Services/Random.h"

using KestrumEngine::GameObject;
using KestrumEngine::Object;
using KestrumEngine::Transform;

namespace LocationViewParts
{
// A null array gives an empty list, so the loops over the prop lists need no null test.
template<class T>
System::Collections::Generic::List<T*>* ListOf(corvane::Array<T*>* found)
{
    auto* list = System::Collections::Generic::List<T*>::New();
    if (found != nullptr)
    {
        for (T* element : *found)
            list->Add(element);
    }
    return list;
}

// "Begins with" is an ordinal match at the first character.
bool BeginsWith(corvane::String* name, const char* prefix)
{
    // A prefix found further along gives an index above 0 and does not count; a null name matches
    // nothing.
    return name != nullptr && name->IndexOf(corvane::String::New(prefix)) == 0;
}
}

void LocationViewEvent::Invoke(LocationView* view)
{
    // The argument array holds an object reference as the pointer itself.
    void* arguments[] = {view};
    MulticastDelegate::Invoke(arguments);
}

void LocationVisibilityEvent::Invoke(LocationView* view, bool visible)
{
    // The bool is a value, so its address is passed, unlike the view pointer. The address is that
    // of the local parameter and is good only during this call.
    void* arguments[] = {view, &visible};
    MulticastDelegate::Invoke(arguments);
}

LocationView* LocationView::Of(KestrumEngine::CorvaneBehaviour* location)
{
    return KestrumEngine::StrictCast<LocationView>(location);
}

// The anchor and prop lists start empty and not null, because Awake resets the location even when
// no listener has initialized it.
LocationView::LocationView()
    : openingState(corvane::String::New(kDefaultOpeningState)),
      openingCue(corvane::String::New("")),
      spawnAnchors(TransformList::New()),
      bossAnchors(TransformList::New()),
      markedA(TransformList::New()),
      markedB(TransformList::New()),
      chanceProps(System::Collections::Generic::List<ChanceProp*>::New()),
      toggleProps(System::Collections::Generic::List<RandomToggleProp*>::New()),
      otherProps(System::Collections::Generic::List<RandomOffsetProp*>::New()),
      choiceProps(System::Collections::Generic::List<WeightedChoiceProp*>::New())
{
}

void LocationView::Awake()
{
    // The cache adopts the view inside this event, before the view resets itself.
    if (Awakened != nullptr)
        Awakened->Invoke(this);
    // Needed when no listener called Initialize, which does the same lookup.
    if (!Object::op_Implicit(animator))
        animator = GetComponent<KestrumEngine::Animator>();
    ResetLocation();
}

// Meant to run once for a view: ScanMarkers only appends, so a second run would give each spawn or
// boss marker another anchor and list the marked nodes twice.
void LocationView::Initialize()
{
    // Runs inside the Awakened event, before Awake does its own lookup, and BuildWaves below needs
    // the animator to check the wave.
    if (!Object::op_Implicit(animator))
        animator = GetComponent<KestrumEngine::Animator>();
    if (Object::op_Implicit(animator) && !animator->get_enabled())
        LogAbout(kDisabledAnimatorWarning, kDisabledAnimatorEnd, false);
    ScanMarkers(get_transform());
    BuildWaves();
    chanceProps = LocationViewParts::ListOf(get_gameObject()->GetComponentsInChildren<ChanceProp>(true));
    toggleProps = LocationViewParts::ListOf(get_gameObject()->GetComponentsInChildren<RandomToggleProp>(true));
    otherProps = LocationViewParts::ListOf(get_gameObject()->GetComponentsInChildren<RandomOffsetProp>(true));
    choiceProps = LocationViewParts::ListOf(get_gameObject()->GetComponentsInChildren<WeightedChoiceProp>(true));
}

// Rolls the chance, toggle and choice props anew, empties the anchors and builds a new encounter
// holder. The speed factor returns to 1 here and not in ClearForReuse.
void LocationView::ResetLocation()
{
    ClearPlayFlags();
    RollChanceProps();
    RollProps();
    RebuildAnchors();
    DestroyExtras();
    ResetPlaybackFlags();
    speedFactor = 1.0f;
}

// Unlike ResetLocation this rolls nothing: chance props are hidden, while toggle and choice props
// keep their last pick.
void LocationView::ClearForReuse()
{
    RebuildAnchors();
    HideChanceProps();
    DestroyExtras();
    ResetPlaybackFlags();
}

void LocationView::ResetPlaybackFlags()
{
    starting = false;
    paused = false;
    advancePending = false;
}

void LocationView::ShowSpawnAnchors(int32_t count)
{
    ShowFirst(spawnAnchors, count);
}

// Sets each anchor both ways, so a smaller count hides what a larger one showed. With five anchors
// and a count of 2, items 0 and 1 are active and 2 to 4 are not; 0 hides them all, and a count
// above the size shows them all.
void LocationView::ShowFirst(TransformList* list, int32_t count)
{
    for (int32_t i = 0; i < list->get_Count(); ++i)
    {
        Transform* anchor = list->get_Item(i);
        if (anchor != nullptr)
            anchor->get_gameObject()->SetActive(i < count);
    }
}

void LocationView::AddTapHint(Transform* parent)
{
    if (extras == nullptr)
        extras = System::Collections::Generic::List<GameObject*>::New();
    GameConfig* config = GameConfig::get_Instance();
    GameObject* prefab = config != nullptr ? config->tapHintPrefab : nullptr;
    if (!Object::op_Implicit(prefab))
        return;
    GameObject* hint = Object::Instantiate(prefab);
    Transform* placed = hint->get_transform();
    Transform* original = prefab->get_transform();
    // The prefab's local position, rotation and scale are copied after parenting, so the hint sits
    // relative to its parent as the prefab is laid out.
    placed->SetParent(parent, false);
    placed->set_localPosition(original->get_localPosition());
    placed->set_localRotation(original->get_localRotation());
    placed->set_localScale(original->get_localScale());
    // Recorded so that DestroyExtras removes the hint at the next reset, whatever parent it was
    // given.
    extras->Add(hint);
}

// Switches only the camera, not the location's objects. Listeners are told even when there is no
// camera.
void LocationView::SetVisible(bool visible)
{
    KestrumEngine::Camera* camera = get_Camera();
    if (camera != nullptr)
        camera->set_enabled(visible);
    if (VisibilityChanged != nullptr)
        VisibilityChanged->Invoke(this, visible);
}

// Returns plain null when the rig or its camera fails the engine's object test, so callers can
// compare with nullptr.
KestrumEngine::Camera* LocationView::get_Camera()
{
    if (!Object::op_Implicit(cameraRig) || !Object::op_Implicit(cameraRig->camera))
        return nullptr;
    return cameraRig->camera;
}

// The first boss anchor is preferred. Without one the last spawn anchor serves, so four spawn
// anchors give item 3; with neither there is no place for a holder.
Transform* LocationView::GetHolderAnchor()
{
    if (bossAnchors->get_Count() > 0)
        return bossAnchors->get_Item(0);
    if (spawnAnchors->get_Count() > 0)
        return spawnAnchors->get_Item(spawnAnchors->get_Count() - 1);
    return nullptr;
}

// A prefab set on the view wins over the configured one. The configured one is stored in the
// field, so later resets use it without asking again.
void LocationView::CreateEncounterHolder()
{
    if (!Object::op_Implicit(encounterHolderPrefab))
    {
        PresentationConfig* config = PresentationConfig::get_Current();
        encounterHolderPrefab = config != nullptr ? config->encounterHolderPrefab : nullptr;
    }
    Transform* anchor = GetHolderAnchor();
    if (!Object::op_Implicit(encounterHolderPrefab) || anchor == nullptr)
        return;
    encounterHolder = EncounterHolder::Create(encounterHolderPrefab, anchor)->GetComponent<EncounterHolder>();
}

bool LocationView::HasEncounterHolder()
{
    return Object::op_Implicit(encounterHolder);
}

// Needs a boss and an existing holder, which HasEncounterHolder can confirm beforehand.
void LocationView::PresentBoss(Encounter* boss, bool alternate)
{
    // Cleared before the boss is attached, so the clearing acts on what the holder had before and
    // not on the new boss.
    if (alternate)
        encounterHolder->Clear();
    boss->Attach(encounterHolder->container);
    if (alternate)
        encounterHolder->PresentAlternate();
    else
        encounterHolder->Present();
}

corvane::Array<Transform*>* LocationView::GetWaveAnchors(int32_t index)
{
    // The index counts in waves, not in activeWaves, so it includes waves that BuildWaves did not
    // accept.
    return corvane::Required(waves)[index]->anchors;
}

// Depth first, parent before children; the anchors made on the way are visited too.
void LocationView::ScanMarkers(Transform* node)
{
    corvane::String* name = node->get_name();
    if (LocationViewParts::BeginsWith(name, kSpawnPrefix))
    {
        StripMarker(node);
        // The new anchor is a child of this node and is scanned below. Its name must begin with
        // neither the spawn nor the boss prefix, or each anchor would get another one without end.
        CreateAnchor(node, spawnAnchors);
    }
    else if (LocationViewParts::BeginsWith(name, kMarkedAPrefix))
        markedA->Add(node);
    else if (LocationViewParts::BeginsWith(name, kMarkedBPrefix))
        markedB->Add(node);
    else if (LocationViewParts::BeginsWith(name, kBossPrefix))
    {
        StripMarker(node);
        CreateAnchor(node, bossAnchors);
    }
    // The child count is read on each pass because CreateAnchor may just have added a child.
    for (int32_t i = 0; i < node->get_childCount(); ++i)
        ScanMarkers(node->GetChild(i));
}

// A marker is seen only by the designer: it keeps its place and loses what draws it.
void LocationView::StripMarker(Transform* marker)
{
    if (!Object::op_Implicit(marker))
        return;
    // Looks only at the marker's own object; children keep what draws them.
    auto* renderer = marker->GetComponent<KestrumEngine::Renderer>();
    if (Object::op_Implicit(renderer))
        Object::Destroy(renderer);
    auto* filter = marker->GetComponent<KestrumEngine::MeshFilter>();
    if (Object::op_Implicit(filter))
        Object::Destroy(filter);
}

// Content goes under this separate child, so that ClearChildren can empty the anchor without
// destroying the marker's own children.
void LocationView::CreateAnchor(Transform* marker, TransformList* anchors)
{
    GameObject* anchor = GameObject::New(corvane::String::New(kAnchorName));
    anchor->set_layer(marker->get_gameObject()->get_layer());
    Transform* placed = anchor->get_transform();
    placed->set_parent(marker);
    // Set after parenting, because local values are relative to the marker: zero puts the anchor
    // exactly on it.
    placed->set_localPosition(KestrumEngine::Vector3{0.0f, 0.0f, 0.0f});
    placed->set_localScale(KestrumEngine::Vector3{1.0f, 1.0f, 1.0f});
    anchors->Add(placed);
}

// Uses the first wave only. With three waves it warns and looks at item 0; if that one is refused,
// the active list stays empty and the others are not tried.
void LocationView::BuildWaves()
{
    activeWaves = System::Collections::Generic::List<LocationWave*>::New();
    if (waves == nullptr || waves->get_Length() == 0)
        return;
    if (waves->get_Length() > 1)
        LogAbout(kManyWavesWarning, kManyWavesEnd, false);
    if (AcceptWave((*waves)[0]))
        activeWaves->Add((*waves)[0]);
}

// Logs an error and refuses a null or invalid wave. The anchors of a wave lose their drawing parts
// only once the wave is accepted.
bool LocationView::AcceptWave(LocationWave* wave)
{
    if (wave == nullptr)
    {
        LogAbout(kNoWaveError, kNullWaveEnd, true);
        return false;
    }
    if (!wave->IsValid(animator))
    {
        LogAbout(kNoWaveError, kInvalidWaveEnd, true);
        return false;
    }
    // The anchors are walked without a null test, so this loop relies on the IsValid check above
    // and must stay behind it.
    for (Transform* anchor : *wave->anchors)
        StripMarker(anchor);
    return true;
}

void LocationView::RollChanceProps()
{
    for (int32_t i = 0; i < chanceProps->get_Count(); ++i)
    {
        ChanceProp* prop = chanceProps->get_Item(i);
        const float chance = prop->chance;
        // A chance of 1 or more always shows the prop and draws no random number. With a chance of
        // 0.3, a draw of 0.25 shows it and a draw of 0.7 hides it.
        prop->Show(chance >= 1.0f || KestrumEngine::Random::get_value() <= chance);
    }
}

void LocationView::HideChanceProps()
{
    for (int32_t i = 0; i < chanceProps->get_Count(); ++i)
        chanceProps->get_Item(i)->Show(false);
}

// These props make their own pick in Roll, while a chance prop is told the result by
// RollChanceProps.
void LocationView::RollProps()
{
    for (int32_t i = 0; i < toggleProps->get_Count(); ++i)
        toggleProps->get_Item(i)->Roll();
    for (int32_t i = 0; i < choiceProps->get_Count(); ++i)
        choiceProps->get_Item(i)->Roll();
}

// Destroys what hangs under the anchors and marked nodes but keeps the nodes themselves, so the
// lists stay valid for the next use.
void LocationView::RebuildAnchors()
{
    ClearChildren(spawnAnchors);
    ClearChildren(bossAnchors);
    ClearChildren(markedA);
    ClearChildren(markedB);
    if (waves != nullptr)
    {
        // Goes through all waves, not just the accepted one, and skips null waves and waves
        // without anchors.
        for (LocationWave* wave : *waves)
        {
            if (wave == nullptr || wave->anchors == nullptr)
                continue;
            for (Transform* anchor : *wave->anchors)
            {
                if (!Object::op_Implicit(anchor))
                    continue;
                // Counts down, so the indexes still to come stay right even if a destroyed child
                // leaves its parent at once: three children go in the order 2, 1, 0.
                for (int32_t child = anchor->get_childCount() - 1; child >= 0; --child)
                    Object::Destroy(anchor->GetChild(child)->get_gameObject());
            }
        }
    }
    // Comes after the clearing; created earlier, a holder placed under its anchor would be
    // destroyed with the other children.
    CreateEncounterHolder();
}

void LocationView::ClearChildren(TransformList* list)
{
    for (int32_t i = 0; i < list->get_Count(); ++i)
    {
        Transform* node = list->get_Item(i);
        if (!Object::op_Implicit(node))
            continue;
        for (int32_t child = node->get_childCount() - 1; child >= 0; --child)
            Object::Destroy(node->GetChild(child)->get_gameObject());
    }
}

void LocationView::DestroyExtras()
{
    if (extras == nullptr)
        return;
    for (int32_t i = 0; i < extras->get_Count(); ++i)
    {
        GameObject* extra = extras->get_Item(i);
        // An extra may be gone already, for instance when its parent was an anchor's child that
        // RebuildAnchors destroyed just before.
        if (Object::op_Implicit(extra))
            Object::Destroy(extra);
    }
    // The list object is kept for the next hint, but without its references to destroyed objects.
    extras->Clear();
}

// Puts the object's name between the two texts, so the message tells which location it concerns;
// the flag picks error or warning.
void LocationView::LogAbout(const char* before, const char* after, bool error)
{
    corvane::String* text =
        corvane::String::Concat(corvane::String::Concat(corvane::String::New(before), get_gameObject()->get_name()),
                                corvane::String::New(after));
    if (error)
        KestrumEngine::Debug::LogError(text);
    else
        KestrumEngine::Debug::LogWarning(text);
}

// The parameter lists given for Invoke must agree in number and order with the argument arrays
// that the two Invoke methods pack.
CORVANE_DEFINE_CLASS(LocationViewEvent, GameAssembly, "", "LocationViewEvent",
                     corvane::kClassPublic | corvane::kClassSealed,
                     corvane::AbstractMethod<void(LocationView*)>("Invoke"))
CORVANE_DEFINE_CLASS(LocationVisibilityEvent, GameAssembly, "", "LocationVisibilityEvent",
                     corvane::kClassPublic | corvane::kClassSealed,
                     corvane::AbstractMethod<void(LocationView*, bool)>("Invoke"))
CORVANE_DEFINE_CLASS(
    LocationView, GameAssembly, "", "LocationView", corvane::kClassPublic,
    CORVANE_FIELD(cueCallback, corvane::kFieldPublic), CORVANE_FIELD(loopsDoneCallback, corvane::kFieldPublic),
    CORVANE_FIELD(stoppedCallback, corvane::kFieldPublic), CORVANE_FIELD(animator, corvane::kFieldPublic),
    CORVANE_FIELD(cameraRig, corvane::kFieldPublic), CORVANE_FIELD(tint, corvane::kFieldPublic),
    CORVANE_FIELD(waves, corvane::kFieldPublic), CORVANE_FIELD(entranceConfigured, corvane::kFieldPublic),
    CORVANE_FIELD(openingState, corvane::kFieldPublic), CORVANE_FIELD(openingCue, corvane::kFieldPublic),
    CORVANE_FIELD(sceneName, corvane::kFieldPublic), CORVANE_FIELD(spawnAnchors, corvane::kFieldPrivate),
    CORVANE_FIELD(bossAnchors, corvane::kFieldPrivate), CORVANE_FIELD(markedA, corvane::kFieldPrivate),
    CORVANE_FIELD(markedB, corvane::kFieldPrivate), CORVANE_FIELD(chanceProps, corvane::kFieldPrivate),
    CORVANE_FIELD(toggleProps, corvane::kFieldPrivate), CORVANE_FIELD(otherProps, corvane::kFieldPrivate),
    CORVANE_FIELD(choiceProps, corvane::kFieldPrivate), CORVANE_FIELD(activeWaves, corvane::kFieldPrivate),
    CORVANE_FIELD(encounterHolderPrefab, corvane::kFieldPublic), CORVANE_FIELD(encounterHolder, corvane::kFieldPrivate),
    CORVANE_FIELD(extras, corvane::kFieldPrivate), CORVANE_FIELD(stopped, corvane::kFieldPrivate),
    CORVANE_FIELD(loopCount, corvane::kFieldPrivate), CORVANE_FIELD(loopTarget, corvane::kFieldPrivate),
    CORVANE_FIELD(starting, corvane::kFieldPrivate), CORVANE_FIELD(waveIndex, corvane::kFieldPrivate),
    CORVANE_FIELD(paused, corvane::kFieldPrivate), CORVANE_FIELD(advancePending, corvane::kFieldPrivate),
    CORVANE_FIELD(requestedSpeed, corvane::kFieldPrivate), CORVANE_FIELD(speedFactor, corvane::kFieldPrivate),
    CORVANE_STATIC_FIELD(Awakened, corvane::kFieldPublic),
    CORVANE_STATIC_FIELD(VisibilityChanged, corvane::kFieldPublic), CORVANE_METHOD(Awake), CORVANE_METHOD(Initialize),
    CORVANE_METHOD(ResetLocation), CORVANE_METHOD(ClearForReuse), CORVANE_METHOD(ShowSpawnAnchors),
    CORVANE_METHOD(AddTapHint), CORVANE_METHOD(SetVisible), CORVANE_METHOD(OnCue), CORVANE_METHOD(OnLoopEnd),
    CORVANE_METHOD(OnStopCue), CORVANE_METHOD(OnCueArgument), CORVANE_METHOD(PlayState), CORVANE_METHOD(PlayOpening),
    CORVANE_METHOD(Pause), CORVANE_METHOD(Resume), CORVANE_METHOD(Advance),
    CORVANE_FIELD(partStateName, corvane::kFieldPublic))
