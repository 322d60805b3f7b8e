/*
 * Draws one zone of the world map for a given stage and handles its selection, its details screen
 * and the session markers along its path. Nodes coordinate through static events: an enabled node
 * listens to Selected and DetailsOpened, while class-wide handlers record the targets in
 * SelectedTarget and ActiveTarget. A tap goes through OnTap to SetSelected or Open, and the
 * details screen reports back to OnDetailsClosed. Show works from the stage passed in, so a later
 * change of stage needs another call. Markers take a separate route: RefreshSessionMarkers
 * rebuilds them on enabling and when the friend sessions refresh, and ClearSessionMarkers drops
 * them when the session changes.
 */
#include "Game/Views/Scenes/WorldMap/ZoneNode.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Base/Services/EventSubscription.h"
#include "Game/Base/Services/GameLog.h"
#include "Game/Model/Creatures/Common/StageRef.h"
#include "Game/Model/Creatures/Heroes/HeroDefinition.h"
#include "Game/Model/Creatures/Heroes/HeroTable.h"
#include "Game/Model/Creatures/Progress/Game.h"
#include "Game/Model/Creatures/Progress/PlayerProgress.h"
#include "Game/Model/GameData/GameData.h"
#include "Game/Model/Scenes/Progress/StageProgressModel.h"
#include "Game/Model/Scenes/Session/FriendSessions.h"
#include "Game/Model/Scenes/Session/GameSession.h"
#include "Game/Model/Scenes/WorldMap/ZoneTable.h"
#include "Game/Model/Screens/ObjectActivation.h"
#include "Game/Model/Screens/StageTable.h"
#include "Game/Views/Presentation/PolylinePath.h"
#include "Game/Views/Scenes/WorldMap/MapTargetButton.h"
#include "Game/Views/Scenes/WorldMap/MapTouchInput.h"
#include "Game/Views/Scenes/WorldMap/SessionMarker.h"
#include "Game/Views/Screens/ZoneDetails/ZoneDetailsScreen.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/Action.h"
#include "ScriptAPI/Animation/Animator.h"
#include "ScriptAPI/Math/Mathf.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Objects/Transform.h"
#include "ScriptAPI/Rendering/Material.h"
#include "ScriptAPI/Rendering/Renderer.h"
#include "ScriptAPI/Rendering/SpriteRenderer.h"
#include "ScriptAPI/Text/TextMesh.h"

#include <cstdio>
#include <string>

using KestrumEngine::Mathf;
using KestrumEngine::Object;
using KestrumEngine::Vector3;

namespace
{
corvane::String* NodeText(const char* text)
{
    return corvane::String::New(text);
}

// Null while there is no GameData instance, so callers check the result before using it.
ZoneTable* Zones()
{
    GameData* data = GameData::get_Instance();
    return data != nullptr ? data->zoneTable : nullptr;
}

int32_t CurrentStage()
{
    return Game::get_Progress()->get_StageProgress()->GetCurrent()->get_Number();
}

// The stage's fraction within the zone that holds it; 0 without a zone.
float FractionInZone(int32_t stage)
{
    // The stage is looked up in the whole table, so the fraction belongs to whichever zone holds
    // it. With IndexInZone at 3 and a stageCount of 12 the result is 0.25. A stageCount of 0 has
    // already returned 0, which keeps the division valid, and the casts keep it from being an
    // integer division.
    ZoneTable* zones = Zones();
    ZoneDefinition* zone = zones != nullptr ? zones->FindByStage(stage) : nullptr;
    if (zone == nullptr || zone->stageCount <= 0)
        return 0.0f;
    return Mathf::Clamp01(static_cast<float>(zone->IndexInZone(stage)) / static_cast<float>(zone->stageCount));
}

// The class's own handlers, made once and kept so that they are added only once.
System::MulticastDelegate* s_SelectedStore = nullptr;
System::MulticastDelegate* s_OpenedStore = nullptr;
System::MulticastDelegate* s_ClosedStore = nullptr;
System::MulticastDelegate* s_EmptyDeselect = nullptr;

// Creates the handler on first use from a static method found by name and argument count, hence
// the null target. The lookup result is dereferenced at once, so the name and count must match a
// method of ZoneNode.
template<class Event>
void AddOnce(Event*& event, System::MulticastDelegate*& handler, const corvane::Class& eventClass, const char* method,
             int arguments)
{
    if (handler == nullptr)
        handler = System::MulticastDelegate::New(eventClass, nullptr,
                                                 *corvane::ClassOf<ZoneNode>().FindMethod(method, arguments));
    // Removing before combining leaves the handler in the list exactly once, however often this
    // runs. Removing a handler that is not in the list changes nothing.
    event = static_cast<Event*>(System::MulticastDelegate::Remove(event, handler));
    event = static_cast<Event*>(System::MulticastDelegate::Combine(event, handler));
}
}

// Without a definition, a table row or a portrait the sprite keeps its previous picture; the
// visibility is applied in either case.
void ZoneBossIcon::Show(HeroDefinition* definition, bool visible)
{
    if (Object::op_Implicit(sprite) && definition != nullptr)
    {
        HeroRow* row = definition->get_TableRow();
        if (KestrumEngine::Sprite* portrait = row != nullptr ? row->GetPortrait(0) : nullptr)
            sprite->set_sprite(portrait);
    }
    ObjectActivation::SetActiveIfChanged(root, visible);
}

// Runs both as the class initializer and from Awake of each node; AddOnce makes the repetition
// harmless. EmptyTapped belongs to MapTouchInput, so a tap on empty map reaches Deselect without
// any node being involved.
void ZoneNode::EnsureClassHandlers()
{
    AddOnce(Selected, s_SelectedStore, corvane::ClassOf<MapTargetEvent>(), "SetSelectedTarget", 1);
    AddOnce(DetailsOpened, s_OpenedStore, corvane::ClassOf<MapTargetOpenedEvent>(), "SetActiveTargetOpened", 2);
    AddOnce(DetailsClosed, s_ClosedStore, corvane::ClassOf<MapTargetEvent>(), "SetActiveTarget", 1);
    AddOnce(MapTouchInput::EmptyTapped, s_EmptyDeselect, corvane::ClassOf<System::Action>(), "Deselect", 0);
}

// Raising Selected with null does the work: SetSelectedTarget stores the null, and a selected node
// sees a target other than itself in OnOtherSelected and switches itself off. ActiveTarget does
// not follow Selected, so it is cleared separately.
void ZoneNode::Deselect()
{
    if (Selected != nullptr)
        Selected->Invoke(nullptr);
    ActiveTarget = nullptr;
}

void ZoneNode::Awake()
{
    EnsureClassHandlers();
    EnsureReferences();
    opening = false;
}

// The handlers are kept in fields so that OnDisable can disconnect the very delegates that were
// connected here.
void ZoneNode::OnEnable()
{
    otherSelectedHandler = EventSubscription::HandlerOf(corvane::ClassOf<MapTargetEvent>(), this, "OnOtherSelected", 1);
    EventSubscription::Connect(Selected, otherSelectedHandler);
    openedAnywhereHandler =
        EventSubscription::HandlerOf(corvane::ClassOf<MapTargetOpenedEvent>(), this, "OnDetailsOpenedAnywhere", 2);
    EventSubscription::Connect(DetailsOpened, openedAnywhereHandler);
    friendsHandler = EventSubscription::HandlerOf(corvane::ClassOf<System::Action>(), this, "RefreshSessionMarkers", 0);
    EventSubscription::Connect(FriendSessions::Refreshed, friendsHandler);
    sessionHandler = EventSubscription::HandlerOf(corvane::ClassOf<System::Action>(), this, "ClearSessionMarkers", 0);
    EventSubscription::Connect(Game::SessionChanged, sessionHandler);
    // Session events raised while the node was disabled did not reach it, so the markers are
    // rebuilt now.
    RefreshSessionMarkers();
}

void ZoneNode::OnDisable()
{
    EventSubscription::Disconnect(Selected, otherSelectedHandler);
    EventSubscription::Disconnect(DetailsOpened, openedAnywhereHandler);
    EventSubscription::Disconnect(FriendSessions::Refreshed, friendsHandler);
    EventSubscription::Disconnect(Game::SessionChanged, sessionHandler);
    // Switching off raises no event, so SelectedTarget is left as it is. Session markers also stay
    // until the next rebuild or clear.
    SetSelected(false);
}

// Looked up on first use and then cached. A null result is not cached, so a call made before the
// zone table exists is simply tried again by the next one.
ZoneDefinition* ZoneNode::get_Definition()
{
    // Outside the table the node stays without a definition and shows locked; the table logs the
    // bad index.
    if (definition == nullptr)
        if (ZoneTable* zones = Zones())
            definition = zones->Get(zoneIndex);
    return definition;
}

// Fills only what is still missing, so it can run before every Show. An anchor that was not
// assigned becomes the node's own transform, a case RefreshSessionMarkers has to recognise.
void ZoneNode::EnsureReferences()
{
    if (!Object::op_Implicit(markerAnchor))
        markerAnchor = get_transform();
    if (!Object::op_Implicit(progressMaterial) && Object::op_Implicit(progressRenderer))
        progressMaterial = progressRenderer->get_material();
    get_Definition();
}

void ZoneNode::ShowCurrent()
{
    Show(CurrentStage(), false);
}

// Brings labels, progress, animator and boss icons in line with the given stage. With instant set,
// a trigger is fired in addition to the animator's bools; without it only the bools change.
void ZoneNode::Show(int32_t stage, bool instant)
{
    EnsureReferences();
    float progress = 0.0f;
    if (ZoneDefinition* zone = get_Definition())
    {
        RefreshName();
        // At most one of the two flags is set as long as the first stage is not above the last.
        // For a zone from stage 11 to 20, stage 10 gives locked, 11 to 20 give neither, which
        // counts as current, and 21 gives completed.
        locked = stage < zone->firstStage;
        completed = zone->get_LastStage() < stage;
        if (Object::op_Implicit(stageLabel))
            stageLabel->set_text(StageRef::New(stage)->Format(NodeText(kStageFormat)));
        progress = FractionInZone(stage);
    }
    else
    {
        locked = true;
        completed = false;
    }
    if (Object::op_Implicit(progressMaterial))
        progressMaterial->SetFloat(NodeText(kProgressProperty), progress);
    const bool current = !locked && !completed;
    ObjectActivation::SetActiveIfChanged(currentIndicator, current);
    if (Object::op_Implicit(animator))
    {
        if (!animator->get_isInitialized())
            animator->Rebind();
        // A trigger stays set until a transition consumes it, so one left from an earlier call
        // could fire along with the new one. All three are reset before the matching one is set
        // below.
        if (instant)
        {
            animator->ResetTrigger(NodeText(kLockedTrigger));
            animator->ResetTrigger(NodeText(kCompletedTrigger));
            animator->ResetTrigger(NodeText(kCurrentTrigger));
        }
        animator->SetBool(NodeText(kLockedParameter), locked);
        animator->SetBool(NodeText(kCompletedParameter), completed);
        if (instant)
            animator->SetTrigger(NodeText(locked ? kLockedTrigger : completed ? kCompletedTrigger : kCurrentTrigger));
    }
    if (Object::op_Implicit(bossIconRoot))
    {
        // Icons are shown for the current zone only. Current also implies that a definition was
        // found, because a node without one is locked; ShowBossIcons relies on this when it uses
        // the definition unchecked.
        ObjectActivation::SetActiveIfChanged(bossIconRoot->get_gameObject(), current);
        if (current)
            ShowBossIcons(stage);
    }
}

void ZoneNode::ShowBossIcons(int32_t stage)
{
    // The featured stages are fetched once and kept for the life of the node.
    if (bossEntries == nullptr)
        bossEntries = definition->get_FeaturedStages();
    const int32_t n = bossEntries->get_Count();
    EnsureBossIcons(n);
    // Bounded by both counts, since EnsureBossIcons can stop early and leave fewer icons than
    // entries.
    for (int32_t i = 0; i < n && i < bossIcons->get_Count(); ++i)
    {
        HeroUnlock* entry = bossEntries->get_Item(i);
        // The comparison is strict: the icon of an entry at stage 15 is still hidden at stage 15
        // and appears from stage 16.
        if (Object::op_Implicit(bossIcons->get_Item(i)))
            bossIcons->get_Item(i)->Show(entry->hero, entry->stage < stage);
    }
}

// Grows the icon list to at least n and lays out the first n icons. The list never shrinks;
// surplus icons are switched off and can be used again later.
void ZoneNode::EnsureBossIcons(int32_t n)
{
    if (bossIcons == nullptr)
        bossIcons = IconList::New();
    KestrumEngine::Transform* parent = bossIconRoot->get_transform();
    while (bossIcons->get_Count() < n && Object::op_Implicit(bossIconPrefab))
    {
        Object* copy = Object::Instantiate(bossIconPrefab);
        // The prefab field is a plain Object, so the copy may be the icon component itself or a
        // game object that carries one.
        auto* icon = dynamic_cast<ZoneBossIcon*>(copy);
        if (icon == nullptr)
            if (auto* object = dynamic_cast<KestrumEngine::GameObject*>(copy))
                icon = object->GetComponent<ZoneBossIcon>();
        // Leaving the loop is essential here: without a new entry the count would stay below n and
        // the loop would keep instantiating copies.
        if (!Object::op_Implicit(icon))
            break;
        icon->get_transform()->SetParent(parent, false);
        bossIcons->Add(icon);
    }
    for (int32_t i = 0; i < bossIcons->get_Count(); ++i)
    {
        ZoneBossIcon* icon = bossIcons->get_Item(i);
        if (!Object::op_Implicit(icon))
            continue;
        icon->get_gameObject()->SetActive(i < n);
        // Centres the row on the parent's origin: three icons lie at -1, 0 and 1 times the
        // spacing, two at -0.5 and 0.5 times.
        if (i < n)
            icon->get_transform()->set_localPosition(bossIconSpacing * static_cast<float>(i) +
                                                     bossIconSpacing * static_cast<float>(n - 1) * -0.5f);
    }
}

void ZoneNode::RefreshName()
{
    if (ZoneDefinition* zone = get_Definition(); zone != nullptr && Object::op_Implicit(nameLabel))
        nameLabel->set_text(zone->FormatName(true));
}

// The flag is stored before Selected is raised, so listeners already see the new state. Only
// selecting raises the event; the node's own OnOtherSelected ignores it because the target is this
// node, and the others answer with SetSelected(false), which raises nothing and so ends the chain.
void ZoneNode::SetSelected(bool value)
{
    selected = value;
    if (Object::op_Implicit(animator))
        animator->SetBool(NodeText(kSelectedParameter), value);
    if (value && Selected != nullptr)
        Selected->Invoke(this);
}

void ZoneNode::OnOtherSelected(corvane::Object* other)
{
    if (other != this && selected)
        SetSelected(false);
}

// The opening flag is set before the screen is opened and holds until OnDetailsClosed, blocking
// TryOpen in between. DetailsOpened then makes the enabled nodes, this one included, drop their
// selection and sets ActiveTarget to this node.
void ZoneNode::Open(bool fromTap)
{
    opening = true;
    auto* closed = static_cast<ScreenClosedCallback*>(
        EventSubscription::HandlerOf(corvane::ClassOf<ScreenClosedCallback>(), this, "OnDetailsClosed", 1));
    ZoneDetailsScreen::Open(ZoneDetailsArgs::New(closed, zoneIndex));
    if (DetailsOpened != nullptr)
        DetailsOpened->Invoke(this, fromTap);
}

// Opening had removed the selection, so a screen closed without acceptance gives it back, which
// raises Selected again. DetailsClosed follows in both cases and leaves ActiveTarget on this node.
void ZoneNode::OnDetailsClosed(bool accepted)
{
    opening = false;
    if (!accepted)
        SetSelected(true);
    if (DetailsClosed != nullptr)
        DetailsClosed->Invoke(this);
}

bool ZoneNode::OnTap(bool fromTap, KestrumEngine::Vector2)
{
    if (!get_CanTap())
        return false;
    if (selected)
        Open(fromTap);
    else
        SetSelected(true);
    return true;
}

// Opens directly without the selecting tap, but refuses while this node's details are still open.
// The false handed to Open tells DetailsOpened listeners that no tap was involved.
bool ZoneNode::TryOpen()
{
    if (!get_CanTap() || opening)
        return false;
    Open(false);
    return true;
}

// Repeats the anchor fallback so that a marker can be attached before EnsureReferences has run.
// The fallback is done even when there is no marker to attach.
void ZoneNode::AttachMarker(SessionMarker* marker)
{
    if (!Object::op_Implicit(markerAnchor))
        markerAnchor = get_transform();
    if (!Object::op_Implicit(marker))
        return;
    marker->AttachTo(markerAnchor);
    marker->SetVisible(!hidePlayerMarker);
}

// The prefab may be a game object or a component, so both the copy and the prefab are resolved to
// their game objects. A missing CompletionEffect component is tolerated; the copy is then placed
// but not played.
void ZoneNode::PlayCompletionEffect(bool big)
{
    if (!Object::op_Implicit(completionEffectPrefab))
        return;
    Object* copy = Object::Instantiate(completionEffectPrefab);
    KestrumEngine::GameObject* object = dynamic_cast<KestrumEngine::GameObject*>(copy);
    if (object == nullptr)
        if (auto* component = dynamic_cast<KestrumEngine::Component*>(copy))
            object = component->get_gameObject();
    if (object == nullptr)
        return;
    KestrumEngine::Transform* placed = object->get_transform();
    placed->SetParent(completionEffectParent, false);
    KestrumEngine::GameObject* prefabObject = dynamic_cast<KestrumEngine::GameObject*>(completionEffectPrefab);
    if (prefabObject == nullptr)
        if (auto* component = dynamic_cast<KestrumEngine::Component*>(completionEffectPrefab))
            prefabObject = component->get_gameObject();
    if (prefabObject != nullptr)
    {
        // Parenting uses the local frame, and the prefab's own local position and rotation are
        // then applied, so the offset authored in the prefab counts relative to
        // completionEffectParent.
        placed->set_localPosition(prefabObject->get_transform()->get_localPosition());
        placed->set_localRotation(prefabObject->get_transform()->get_localRotation());
    }
    if (auto* effect = object->GetComponent<CompletionEffect>(); Object::op_Implicit(effect))
        effect->Play(big);
}

// Collects the friends in this zone, limits them, adds the own session, spreads the positions and
// places the markers. The two lists run in parallel: entry j of fractions is the place of entry j
// of sessions, so each removal or insertion has to be made in both.
void ZoneNode::RefreshSessionMarkers()
{
    ClearSessionMarkers();
    sessionMarkers = MarkerList::New();
    SessionList* sessions = SessionList::New();
    FractionList* fractions = FractionList::New();
    ZoneTable* zones = Zones();
    GameSession* own = Game::get_Session();
    // Without an own session the friends are not consulted at all, and the node ends up with an
    // empty marker list.
    FriendSessions* friends = own != nullptr ? Game::get_Friends() : nullptr;
    if (friends != nullptr && zones != nullptr && friends->get_Sessions() != nullptr)
        for (SessionBase* session : friends->get_Sessions()->get_Values())
        {
            if (session == nullptr)
                continue;
            const int32_t stage = session->GetHighestStage();
            ZoneDefinition* zone = zones->FindByStage(stage);
            if (zone != nullptr && zone->index == zoneIndex)
            {
                sessions->Add(session);
                fractions->Add(FractionInZone(stage));
            }
        }
    // Sessions and fractions are sorted separately, yet stay paired because within one zone a
    // higher stage is expected to give no smaller fraction. Friends at the same stage have equal
    // fractions, so their order among themselves does not matter.
    sessions->Sort([](SessionBase* a, SessionBase* b) {
        return System::Collections::Generic::DefaultCompare(a->GetHighestStage(), b->GetHighestStage());
    });
    fractions->Sort();
    // A negative limit counts as 0. Entries are dropped from the end, so the friends with the
    // highest stages go first.
    const int32_t limit = Mathf::Max(maxOtherSessions, 0);
    while (sessions->get_Count() > limit)
    {
        sessions->RemoveAt(sessions->get_Count() - 1);
        fractions->RemoveAt(fractions->get_Count() - 1);
    }
    // The own session is added after the cut, so the limit cannot remove it. It goes behind
    // friends at the same stage: with friends at 12, 15, 15 and 18 and the player at 15 it is
    // inserted at index 3.
    if (own != nullptr)
    {
        const int32_t stage = CurrentStage();
        int32_t at = 0;
        while (at < sessions->get_Count() && sessions->get_Item(at)->GetHighestStage() <= stage)
            ++at;
        sessions->Insert(at, own);
        fractions->Insert(at, FractionInZone(stage));
    }
    if (fractions->get_Count() > 1)
        SpreadFractions(fractions);
    for (int32_t j = 0; j < sessions->get_Count(); ++j)
    {
        // Without a path all entries share the node's own position, and the spreading has no
        // visible effect.
        const Vector3 p =
            Object::op_Implicit(path) ? path->Evaluate(fractions->get_Item(j)) : get_transform()->get_position();
        SessionBase* session = sessions->get_Item(j);
        // The player gets no spawned marker here; the anchor that AttachMarker uses is moved
        // instead.
        if (session->get_IsLocalPlayer())
        {
            // An anchor that fell back to the node's own transform stays put: moving it would carry
            // the node itself (and everything under it) away by the offset at every layout.
            if (Object::op_Implicit(markerAnchor) && Object::op_Inequality(markerAnchor, get_transform()))
                markerAnchor->set_position(p + sessionMarkerOffset);
            continue;
        }
        SessionMarker* marker = SessionMarker::Spawn(sessionMarkerPrefab, sessionMarkerParent);
        if (!Object::op_Implicit(marker))
            continue;
        marker->SetSession(session);
        marker->SetPosition(p.x, p.y, p.z);
        sessionMarkers->Add(marker);
    }
}

// Destroys the spawned game objects and forgets the list, so a second call does nothing. Markers
// already destroyed elsewhere are skipped.
void ZoneNode::ClearSessionMarkers()
{
    if (sessionMarkers == nullptr)
        return;
    for (int32_t i = 0; i < sessionMarkers->get_Count(); ++i)
        if (Object::op_Implicit(sessionMarkers->get_Item(i)))
            Object::Destroy(sessionMarkers->get_Item(i)->get_gameObject());
    sessionMarkers = nullptr;
}

// Each pass widens only the smallest gap, by half of what it lacks. For 0.5 and 0.5 the target is
// 0.25: the first pass gives 0.4375 and 0.5625, the second 0.40625 and 0.59375, so the gap
// approaches the target without jumping to it.
void ZoneNode::SpreadFractions(FractionList* r)
{
    const int32_t n = r->get_Count();
    const float d = 1.0f / static_cast<float>(n + 2);
    for (int32_t pass = 0; pass < 3 * n; ++pass)
    {
        float g = 3.4028235e38f;
        int32_t b = 0;
        for (int32_t i = 1; i < n; ++i)
        {
            const float gap = r->get_Item(i) - r->get_Item(i - 1);
            if (gap < g)
            {
                g = gap;
                b = i;
            }
        }
        // Ends once even the smallest gap exceeds the target. An index of 0 means that no gap was
        // found, as with fewer than two values, and b - 1 would then be out of range.
        if (d < g || b == 0)
            return;
        const float w = (d - g) * 0.25f;
        float lo = r->get_Item(b - 1) - w;
        float hi = r->get_Item(b) + w;
        // At an end of the range the pair is shifted as a whole, which keeps the widened gap. Two
        // values at 0 first become -0.0625 and 0.0625, then 0 and 0.125.
        if (lo < 0.0f)
        {
            hi -= lo;
            lo = 0.0f;
        }
        else if (hi > 1.0f)
        {
            lo -= hi - 1.0f;
            hi = 1.0f;
        }
        r->set_Item(b - 1, lo);
        r->set_Item(b, hi);
        // A moved value can pass its neighbour, and the next pass reads gaps between adjacent
        // entries, so the order is restored. The caller also matches fractions to sessions by
        // index.
        r->Sort();
    }
}

// Writes the values to the log with three decimals, such as 0.250, 0.500. A null or empty list
// logs the prefix alone.
void ZoneNode::DebugPrint(FractionList* values)
{
    std::string text = kDebugPrefix;
    for (int32_t i = 0; values != nullptr && i < values->get_Count(); ++i)
    {
        char number[32];
        std::snprintf(number, sizeof number, "%.3f", static_cast<double>(values->get_Item(i)));
        if (i > 0)
            text += kDebugSeparator;
        text += number;
    }
    GameLog::Info(corvane::String::New(text.c_str()));
}

// The event handlers above are looked up by method name and argument count, and those names recur
// in ZoneNode's method list here. Renaming such a method means changing the string, the list and
// the declaration together.
CORVANE_DEFINE_CLASS(ZoneBossIcon, GameAssembly, "", "ZoneBossIcon", corvane::kClassPublic,
                     CORVANE_FIELD(root, corvane::kFieldPublic), CORVANE_FIELD(sprite, corvane::kFieldPublic),
                     CORVANE_METHOD(Show))
CORVANE_DEFINE_CLASS(
    ZoneNode, GameAssembly, "", "ZoneNode", corvane::kClassPublic, CORVANE_FIELD(zoneIndex, corvane::kFieldPublic),
    CORVANE_FIELD(animator, corvane::kFieldPublic), CORVANE_FIELD(nameLabel, corvane::kFieldPublic),
    CORVANE_FIELD(stageLabel, corvane::kFieldPublic), CORVANE_FIELD(progressRenderer, corvane::kFieldPublic),
    CORVANE_FIELD(currentIndicator, corvane::kFieldPublic), CORVANE_FIELD(markerAnchor, corvane::kFieldPublic),
    CORVANE_FIELD(hidePlayerMarker, corvane::kFieldPublic),
    CORVANE_FIELD(completionEffectPrefab, corvane::kFieldPublic),
    CORVANE_FIELD(completionEffectParent, corvane::kFieldPublic),
    CORVANE_FIELD(sessionMarkerPrefab, corvane::kFieldPublic), CORVANE_FIELD(path, corvane::kFieldPublic),
    CORVANE_FIELD(sessionMarkerParent, corvane::kFieldPublic), CORVANE_FIELD(maxOtherSessions, corvane::kFieldPublic),
    CORVANE_FIELD(sessionMarkerOffset, corvane::kFieldPublic), CORVANE_FIELD(bossIconRoot, corvane::kFieldPublic),
    CORVANE_FIELD(bossIconPrefab, corvane::kFieldPublic), CORVANE_FIELD(bossIconSpacing, corvane::kFieldPublic),
    CORVANE_FIELD(locked, corvane::kFieldPrivate), CORVANE_FIELD(completed, corvane::kFieldPrivate),
    CORVANE_FIELD(selected, corvane::kFieldPrivate), CORVANE_FIELD(opening, corvane::kFieldPrivate),
    CORVANE_FIELD(definition, corvane::kFieldPrivate), CORVANE_FIELD(progressMaterial, corvane::kFieldPrivate),
    CORVANE_FIELD(sessionMarkers, corvane::kFieldPrivate), CORVANE_FIELD(bossIcons, corvane::kFieldPrivate),
    CORVANE_FIELD(bossEntries, corvane::kFieldPrivate), CORVANE_FIELD(otherSelectedHandler, corvane::kFieldPrivate),
    CORVANE_FIELD(openedAnywhereHandler, corvane::kFieldPrivate), CORVANE_FIELD(friendsHandler, corvane::kFieldPrivate),
    CORVANE_FIELD(sessionHandler, corvane::kFieldPrivate), CORVANE_STATIC_FIELD(Selected, corvane::kFieldPublic),
    CORVANE_STATIC_FIELD(DetailsOpened, corvane::kFieldPublic),
    CORVANE_STATIC_FIELD(DetailsClosed, corvane::kFieldPublic),
    CORVANE_STATIC_FIELD(SelectedTarget, corvane::kFieldPublic),
    CORVANE_STATIC_FIELD(ActiveTarget, corvane::kFieldPublic), corvane::WithInitializer(&ZoneNode::EnsureClassHandlers),
    CORVANE_METHOD(Deselect), CORVANE_METHOD(SetSelectedTarget), CORVANE_METHOD(SetActiveTarget),
    CORVANE_METHOD(SetActiveTargetOpened), CORVANE_METHOD(Awake), CORVANE_METHOD(OnEnable), CORVANE_METHOD(OnDisable),
    CORVANE_METHOD(ShowCurrent), CORVANE_METHOD(Show), CORVANE_METHOD(RefreshName), CORVANE_METHOD(SetSelected),
    CORVANE_METHOD(Open), CORVANE_METHOD(OnOtherSelected), CORVANE_METHOD(OnDetailsOpenedAnywhere),
    CORVANE_METHOD(OnDetailsClosed), CORVANE_METHOD(OnTap), CORVANE_METHOD(get_CanTap), CORVANE_METHOD(TryOpen),
    CORVANE_METHOD(AttachMarker), CORVANE_METHOD(PlayCompletionEffect), CORVANE_METHOD(RefreshSessionMarkers),
    CORVANE_METHOD(ClearSessionMarkers))
