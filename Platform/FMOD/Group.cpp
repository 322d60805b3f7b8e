/*
 * Keeps the mixing graph: groups, the units inside them and the links between units. Sound enters
 * a group at its mix unit, the last entry of its unit list, passes through the effects to the
 * head, the first entry, and goes from there into the parent's mix unit. A link is stored in the
 * lists of both its ends, while a separate connection record exists just for links whose mix
 * somebody asked about. Changes to the graph are made under the system's lock, which is recursive,
 * so a callback run under it can call back into the kit from the same thread. The internal helpers
 * take no lock themselves and rely on their callers to hold it.
 */
#include "Platform/FMOD/KitObjects.h"

#include <algorithm>
#include <cmath>
#include <cstring>

// Channel groups and effect units. A group's units form a chain at its head; a unit created from a
// description runs its read callback over the group's mixed block on the mixer thread.

namespace akit::detail
{
namespace
{
// A null pointer stays null through the cast, so callers may convert first and test afterwards.
GroupImpl* Impl(ChannelGroup* group)
{
    return static_cast<GroupImpl*>(group);
}

DSPImpl* Impl(DSP* dsp)
{
    return static_cast<DSPImpl*>(dsp);
}

// Removes each occurrence of the item and keeps the order of the rest. The object itself is not
// deleted, and an item that is not in the list changes nothing.
template<class T>
void Erase(KitVector<T*>& list, T* item)
{
    list.erase(std::remove(list.begin(), list.end(), item), list.end());
}

// Deletes the record of one link but leaves the link itself in place, so its mix reads as 1 again.
// Stopping at the first match is enough, because FindConnection looks for a record before it makes
// one.
void DropConnection(SystemImpl& system, const DSPImpl* input, const DSPImpl* output)
{
    for (size_t i = 0; i < system.connections.size(); ++i)
    {
        ConnectionImpl* connection = system.connections[i];
        if (connection->input == input && connection->output == output)
        {
            system.connections.erase(system.connections.begin() + std::ptrdiff_t(i));
            Delete(connection, kMemoryNormal);
            return;
        }
    }
}

// Undoes a link completely: both lists, then the record. Leaving one of the three behind would
// keep a pointer to a unit that may be deleted next.
void Disconnect(DSPImpl& input, DSPImpl& output)
{
    Erase(output.inputs, &input);
    Erase(input.outputs, &output);
    DropConnection(*input.system, &input, &output);
}

// True for the units the graph cannot do without: the output, the reverb and the mix unit of a
// group. The host can get hold of them, for instance through getDSPHead, so addDSP, remove and
// release refuse them.
bool IsGraphUnit(const DSPImpl& dsp)
{
    return &dsp == dsp.system->outputUnit || &dsp == dsp.system->reverbUnit ||
           (dsp.group && &dsp == dsp.group->mixUnit);
}

// Cuts a unit out of its group and away from its neighbours without joining those to each other;
// TakeOutOfChain does that. The unit stays alive and stays in the system's list.
void Detach(DSPImpl& dsp)
{
    DropConnections(*dsp.system, &dsp);
    if (dsp.group)
        Erase(dsp.group->dsps, &dsp);
    dsp.group = nullptr;
    for (DSPImpl* input : dsp.inputs)
        Erase(input->outputs, &dsp);
    for (DSPImpl* output : dsp.outputs)
        Erase(output->inputs, &dsp);
    // The unit's own lists are emptied last, as the loops above need them to find the neighbours.
    dsp.inputs.clear();
    dsp.outputs.clear();
}

// A unit of a group's chain leaves it closed: what fed it feeds what it fed.
void TakeOutOfChain(DSPImpl& dsp)
{
    // Detach clears both lists and the group, so what the rejoining needs is saved first.
    const KitVector<DSPImpl*> inputs = dsp.inputs, outputs = dsp.outputs;
    const bool inChain = dsp.group != nullptr;
    Detach(dsp);
    if (inChain)
    {
        // The neighbours are joined at full mix; a path that joined them already (a dry path
        // around the unit) becomes that join.
        for (DSPImpl* input : inputs)
            for (DSPImpl* output : outputs)
            {
                // Joining the pair a second time would mix the same signal in twice. Dropping the
                // record instead sets the existing path back to full mix.
                if (std::find(output->inputs.begin(), output->inputs.end(), input) != output->inputs.end())
                    DropConnection(*dsp.system, input, output);
                else
                    Connect(*input, *output);
            }
    }
}
}
}

namespace akit::detail
{
// Looks up the record of a link and, if create is set, makes a missing one. A null answer with
// create set means that the two units are not linked or that memory ran out.
ConnectionImpl* FindConnection(SystemImpl& system, const DSPImpl* input, const DSPImpl* output, bool create)
{
    for (ConnectionImpl* connection : system.connections)
    {
        if (connection->input == input && connection->output == output)
            return connection;
    }
    // A record is made just for a link that exists, so none can outlive or precede its link.
    if (!create || std::find(output->inputs.begin(), output->inputs.end(), input) == output->inputs.end())
        return nullptr;
    ConnectionImpl* made = New<ConnectionImpl>(kMemoryNormal);
    if (!made)
        return nullptr;
    made->system = &system;
    made->input = const_cast<DSPImpl*>(input);
    made->output = const_cast<DSPImpl*>(output);
    system.connections.push_back(made);
    return made;
}

// A link without a record counts as full mix, so the lookup must not create one.
float ConnectionMix(SystemImpl& system, const DSPImpl* input, const DSPImpl* output)
{
    const ConnectionImpl* connection = FindConnection(system, input, output, false);
    return connection ? connection->mix : 1.0f;
}

// Deletes the records on both sides of a unit, as input or as output. The survivors are gathered
// in a second list and swapped in, so the list is not changed while it is walked. The links in the
// units' own lists stay.
void DropConnections(SystemImpl& system, const DSPImpl* unit)
{
    KitVector<ConnectionImpl*> kept;
    for (ConnectionImpl* connection : system.connections)
    {
        if (connection->input == unit || connection->output == unit)
            Delete(connection, kMemoryNormal);
        else
            kept.push_back(connection);
    }
    system.connections.swap(kept);
}

// Adds the link to both ends and does not look for an existing one, so a caller that may meet a
// linked pair has to check first, as TakeOutOfChain does.
void Connect(DSPImpl& input, DSPImpl& output)
{
    output.inputs.push_back(&input);
    input.outputs.push_back(&output);
}

// Tears down the whole graph. The caller must not use a group, unit or connection pointer
// afterwards.
void ReleaseGraph(SystemImpl& system)
{
    for (ConnectionImpl* connection : system.connections)
        Delete(connection, kMemoryNormal);
    system.connections.clear();
    // Units still alive give back what their creators made for them.
    for (DSPImpl* dsp : system.dsps)
    {
        if (dsp->description.release)
            dsp->description.release(&dsp->state);
    }
    // Deleting waits until each release callback has run, so a callback never meets a unit that is
    // already gone. Mix units are in this list too, which is why the groups below are deleted
    // without looking at theirs.
    for (DSPImpl* dsp : system.dsps)
        Delete(dsp, kMemoryDspBuffer);
    system.dsps.clear();
    for (GroupImpl* group : system.groups)
        Delete(group, kMemoryNormal);
    system.groups.clear();
    system.master = nullptr;
    system.outputUnit = nullptr;
    system.reverbUnit = nullptr;
}

// Takes back just the output unit, the reverb unit and the master group with its mix unit. It
// copes with a start that stopped halfway, when some of them are still null. Lists of other units
// are not cleaned, so none may still be linked to these.
void ReleaseStartGraph(SystemImpl& system)
{
    // The mix unit is fetched here because the master group that points to it is deleted further
    // down.
    DSPImpl* units[] = {system.outputUnit, system.reverbUnit, system.master ? system.master->mixUnit : nullptr};
    for (DSPImpl* unit : units)
    {
        if (!unit)
            continue;
        DropConnections(system, unit);
        Erase(system.dsps, unit);
        Delete(unit, kMemoryDspBuffer);
    }
    if (system.master)
    {
        Erase(system.groups, system.master);
        Delete(system.master, kMemoryNormal);
    }
    system.master = nullptr;
    system.outputUnit = nullptr;
    system.reverbUnit = nullptr;
}

// Makes a unit without callbacks for the graph's own use. It is entered in the system's list at
// once, so ReleaseGraph finds and deletes it.
DSPImpl* NewGraphUnit(SystemImpl& system, const char* name)
{
    DSPImpl* unit = New<DSPImpl>(kMemoryDspBuffer);
    if (!unit)
        return nullptr;
    unit->system = &system;
    std::strncpy(unit->description.name, name, sizeof(unit->description.name) - 1);
    // Callbacks are handed the state alone; this pointer leads from it back to the unit.
    unit->state.instance = unit;
    system.dsps.push_back(unit);
    return unit;
}

// Makes a group that is not yet linked to a parent; FeedParent does that. Null is answered when
// memory runs out.
GroupImpl* NewGroup(SystemImpl& system, const char* name)
{
    GroupImpl* group = New<GroupImpl>(kMemoryNormal);
    if (!group)
        return nullptr;
    group->system = &system;
    // A string must not be built from a null pointer, so a missing name becomes an empty one.
    group->name = name ? name : "";
    group->mixUnit = NewGraphUnit(system, "ChannelGroup");
    if (!group->mixUnit)
    {
        // The group is not in the system's list yet, so deleting it is all the undoing needed.
        Delete(group, kMemoryNormal);
        return nullptr;
    }
    // This back pointer is what lets IsGraphUnit recognise the unit as the group's mix unit.
    group->mixUnit->group = group;
    group->dsps.push_back(group->mixUnit);
    system.groups.push_back(group);
    return group;
}

// Moves the group's output from its old parent to the new one, or leaves it unlinked if parent is
// null. The children lists of both parents are the caller's job.
void FeedParent(GroupImpl& group, GroupImpl* parent)
{
    DSPImpl& head = *group.dsps.front();
    // The old link has to go while group.parent still names the old parent.
    if (group.parent)
        Disconnect(head, *group.parent->mixUnit);
    group.parent = parent;
    if (parent)
        Connect(head, *parent->mixUnit);
}
}

namespace akit
{
using namespace detail;

Result System::createDSP(const DSPDescription* description, DSP** dsp)
{
    SystemImpl* self = static_cast<SystemImpl*>(this);
    std::lock_guard<std::recursive_mutex> guard(self->lock);
    if (!description || !dsp)
        return kErrInvalidParam;
    *dsp = nullptr;
    DSPImpl* created = New<DSPImpl>(kMemoryDspBuffer);
    if (!created)
        return kErrMemory;
    created->system = self;
    // The description is copied, so the host's structure may go once the call returns. The
    // parameter table it points to is not copied and is read again by setParameter, so it has to
    // outlive the unit.
    created->description = *description;
    // The host's name may fill the whole array without a terminator.
    created->description.name[sizeof(created->description.name) - 1] = '\0';
    created->state.instance = created;
    created->userData = description->userData;
    if (description->create)
    {
        Result result = description->create(&created->state);
        if (result != kOk)
        {
            // The release callback is not called here: a create that failed has to clean up after
            // itself.
            Delete(created, kMemoryDspBuffer);
            return result;
        }
    }
    // The unit is listed after create has succeeded, so ReleaseGraph never releases one whose
    // create failed.
    self->dsps.push_back(created);
    *dsp = created;
    return kOk;
}

Result System::createDSPByType(int type, DSP** dsp)
{
    if (!dsp)
        return kErrInvalidParam;
    *dsp = nullptr;
    DSPDescription description = {};
    // A type without a built-in effect is answered as a missing plug-in. The local description may
    // be passed on, as createDSP copies it.
    if (!BuiltinEffectDescription(type, &description))
        return kErrPluginMissing;
    return createDSP(&description, dsp);
}

Result System::createDSPByPlugin(unsigned int, DSP** dsp)
{
    if (!dsp)
        return kErrInvalidParam;
    *dsp = nullptr;
    return kErrPluginMissing;
}

Result ChannelGroup::release()
{
    GroupImpl* self = Impl(this);
    // The lock is reached through the system, which outlives the group, so the guard can still
    // unlock after the group is deleted below.
    SystemImpl& system = *self->system;
    std::lock_guard<std::recursive_mutex> guard(system.lock);
    if (self == system.master)
        return kErrInvalidParam;
    // Its channels and child groups fall back to the master group.
    for (ChannelImpl* channel : KitVector<ChannelImpl*>(self->channels))
        channel->setChannelGroup(nullptr);
    // Detach erases from the list being walked, hence the copy. Effect units survive without a
    // group and still belong to the host; the mix unit alone is deleted with the group.
    for (DSPImpl* dsp : KitVector<DSPImpl*>(self->dsps))
        Detach(*dsp);
    for (GroupImpl* child : self->children)
    {
        // The link from the child's head to this group went when the mix unit was detached.
        // Clearing the parent keeps FeedParent from cutting it again.
        child->parent = nullptr;
        FeedParent(*child, system.master);
        system.master->children.push_back(child);
    }
    if (self->parent)
        Erase(self->parent->children, self);
    Erase(system.groups, self);
    DropConnections(system, self->mixUnit);
    Erase(system.dsps, self->mixUnit);
    Delete(self->mixUnit, kMemoryDspBuffer);
    Delete(self, kMemoryNormal);
    return kOk;
}

Result ChannelGroup::addGroup(ChannelGroup* child)
{
    GroupImpl* self = Impl(this);
    std::lock_guard<std::recursive_mutex> guard(self->system->lock);
    GroupImpl* added = Impl(child);
    // The master is the root of the groups, so it cannot become a child.
    if (!added || added == self->system->master)
        return kErrInvalidParam;
    // A group may not feed one of its own ancestors.
    for (GroupImpl* at = self; at; at = at->parent)
    {
        // The walk begins at this group, so adding a group to itself is refused too. With B inside
        // A, B.addGroup(A) climbs from B to A and stops there; otherwise the mix would feed
        // itself.
        if (at == added)
            return kErrInvalidParam;
    }
    // The old parent's list is corrected first, because FeedParent overwrites added->parent.
    // Adding a group to the parent it already has just moves it to the end of the list.
    if (added->parent)
        Erase(added->parent->children, added);
    FeedParent(*added, self);
    self->children.push_back(added);
    return kOk;
}

Result ChannelGroup::getParentGroup(ChannelGroup** parent)
{
    GroupImpl* self = Impl(this);
    std::lock_guard<std::recursive_mutex> guard(self->system->lock);
    if (!parent)
        return kErrInvalidParam;
    *parent = self->parent;
    return kOk;
}

Result ChannelGroup::addDSP(DSP* dsp, void*)
{
    GroupImpl* self = Impl(this);
    std::lock_guard<std::recursive_mutex> guard(self->system->lock);
    DSPImpl* unit = Impl(dsp);
    if (!unit)
        return kErrInvalidParam;
    if (IsGraphUnit(*unit))
        return kErrInvalidParam;
    Detach(*unit);
    // The new unit takes the head: it feeds what the previous head fed, and the previous head
    // becomes its input.
    DSPImpl& previous = *self->dsps.front();
    // Disconnect shortens the list being walked, so a copy is used. For a group with just its mix
    // unit, adding E1 gives mix, E1, parent; adding E2 then gives mix, E1, E2, parent. Records on
    // the moved links are dropped, so the new links start at full mix.
    for (DSPImpl* output : KitVector<DSPImpl*>(previous.outputs))
    {
        Disconnect(previous, *output);
        Connect(*unit, *output);
    }
    Connect(previous, *unit);
    // The head has to be the first entry, because FeedParent and getDSPHead take it from there.
    // The mix unit stays last.
    self->dsps.insert(self->dsps.begin(), unit);
    unit->group = self;
    return kOk;
}

Result ChannelGroup::getDSPHead(DSP** dsp)
{
    GroupImpl* self = Impl(this);
    std::lock_guard<std::recursive_mutex> guard(self->system->lock);
    // The list is never empty for a living group, as NewGroup puts the mix unit in and the host
    // cannot take it out.
    if (!dsp)
        return kErrInvalidParam;
    *dsp = self->dsps.front();
    return kOk;
}

Result ChannelGroup::setVolume(float volume)
{
    GroupImpl* self = Impl(this);
    std::lock_guard<std::recursive_mutex> guard(self->system->lock);
    // Negative volumes are accepted here, unlike in setMixerVolume; just NaN and infinities are
    // refused.
    if (!std::isfinite(volume))
        return kErrInvalidParam;
    self->volume = volume;
    return kOk;
}

Result ChannelGroup::getVolume(float* volume)
{
    GroupImpl* self = Impl(this);
    std::lock_guard<std::recursive_mutex> guard(self->system->lock);
    if (!volume)
        return kErrInvalidParam;
    *volume = self->volume;
    return kOk;
}

Result ChannelGroup::setPaused(bool paused)
{
    GroupImpl* self = Impl(this);
    std::lock_guard<std::recursive_mutex> guard(self->system->lock);
    // Only this group's flag changes; its channels and child groups are not touched.
    self->paused = paused;
    return kOk;
}

Result ChannelGroup::getPaused(bool* paused)
{
    GroupImpl* self = Impl(this);
    std::lock_guard<std::recursive_mutex> guard(self->system->lock);
    if (!paused)
        return kErrInvalidParam;
    *paused = self->paused;
    return kOk;
}

Result ChannelGroup::setMute(bool mute)
{
    GroupImpl* self = Impl(this);
    std::lock_guard<std::recursive_mutex> guard(self->system->lock);
    // The flag is kept apart from the volume, so unmuting brings the old volume back.
    self->mute = mute;
    return kOk;
}

Result ChannelGroup::getMute(bool* mute)
{
    GroupImpl* self = Impl(this);
    std::lock_guard<std::recursive_mutex> guard(self->system->lock);
    if (!mute)
        return kErrInvalidParam;
    *mute = self->mute;
    return kOk;
}

Result ChannelGroup::setPitch(float pitch)
{
    GroupImpl* self = Impl(this);
    std::lock_guard<std::recursive_mutex> guard(self->system->lock);
    // Zero is refused as well as negative values, so a stored pitch is above zero.
    if (!std::isfinite(pitch) || pitch <= 0.0f)
        return kErrInvalidParam;
    self->pitch = pitch;
    return kOk;
}

Result ChannelGroup::getPitch(float* pitch)
{
    GroupImpl* self = Impl(this);
    std::lock_guard<std::recursive_mutex> guard(self->system->lock);
    if (!pitch)
        return kErrInvalidParam;
    *pitch = self->pitch;
    return kOk;
}

Result ChannelGroup::setMixerVolume(float volume)
{
    GroupImpl* self = Impl(this);
    std::lock_guard<std::recursive_mutex> guard(self->system->lock);
    if (!std::isfinite(volume) || volume < 0.0f)
        return kErrInvalidParam;
    self->mixerVolume = volume;
    return kOk;
}

Result ChannelGroup::getMixerVolume(float* volume)
{
    GroupImpl* self = Impl(this);
    std::lock_guard<std::recursive_mutex> guard(self->system->lock);
    if (!volume)
        return kErrInvalidParam;
    *volume = self->mixerVolume;
    return kOk;
}

Result ChannelGroup::getChannel(int index, Channel** channel)
{
    GroupImpl* self = Impl(this);
    std::lock_guard<std::recursive_mutex> guard(self->system->lock);
    // The sign is tested before the cast, since -1 would turn into a huge size_t. An index holds
    // just until the list of channels changes.
    if (!channel || index < 0 || size_t(index) >= self->channels.size())
        return kErrInvalidParam;
    *channel = self->channels[size_t(index)];
    return kOk;
}

Result ChannelGroup::getNumGroups(int* numGroups)
{
    GroupImpl* self = Impl(this);
    std::lock_guard<std::recursive_mutex> guard(self->system->lock);
    if (!numGroups)
        return kErrInvalidParam;
    *numGroups = int(self->children.size());
    return kOk;
}

Result ChannelGroup::getGroup(int index, ChannelGroup** group)
{
    GroupImpl* self = Impl(this);
    std::lock_guard<std::recursive_mutex> guard(self->system->lock);
    if (!group || index < 0 || size_t(index) >= self->children.size())
        return kErrInvalidParam;
    *group = self->children[size_t(index)];
    return kOk;
}

Result ChannelGroup::getName(char* name, int nameLength)
{
    GroupImpl* self = Impl(this);
    if (!name || nameLength <= 0)
        return kErrInvalidParam;
    // strncpy adds no terminator when the text fills the space, so the last byte is set by hand. A
    // length of 4 cuts "Music" to "Mus".
    std::strncpy(name, self->name.c_str(), size_t(nameLength) - 1);
    name[nameLength - 1] = '\0';
    return kOk;
}

Result ChannelGroup::getNumChannels(int* numChannels)
{
    GroupImpl* self = Impl(this);
    std::lock_guard<std::recursive_mutex> guard(self->system->lock);
    if (!numChannels)
        return kErrInvalidParam;
    *numChannels = int(self->channels.size());
    return kOk;
}

Result DSP::remove()
{
    DSPImpl* self = Impl(this);
    std::lock_guard<std::recursive_mutex> guard(self->system->lock);
    if (IsGraphUnit(*self))
        return kErrInvalidParam;
    // The unit stays alive and listed in the system, so it can be added to a group again.
    TakeOutOfChain(*self);
    return kOk;
}

Result DSP::release()
{
    DSPImpl* self = Impl(this);
    SystemImpl& system = *self->system;
    std::lock_guard<std::recursive_mutex> guard(system.lock);
    if (IsGraphUnit(*self))
        return kErrInvalidParam;
    // The order matters: the unit leaves the graph, the channels let go of it, its callback frees
    // what it made, and the memory goes last.
    TakeOutOfChain(*self);
    // A channel that played the unit ends with it.
    for (ChannelImpl* channel : system.channels)
    {
        if (channel->dsp == self)
        {
            // Cleared so that the ended channel keeps no pointer to the unit deleted below.
            channel->dsp = nullptr;
            channel->ended = true;
            system.endedChannels.push_back(channel);
        }
    }
    if (self->description.release)
        self->description.release(&self->state);
    Erase(system.dsps, self);
    Delete(self, kMemoryDspBuffer);
    return kOk;
}

Result DSP::getInfo(char* name, unsigned int* version, int* channels, int* configWidth, int* configHeight)
{
    DSPImpl* self = Impl(this);
    // The whole name array is copied whatever the length of the text, so the host's buffer must be
    // at least that large.
    if (name)
        std::memcpy(name, self->description.name, sizeof(self->description.name));
    if (version)
        *version = self->description.version;
    if (channels)
        *channels = self->description.channels;
    if (configWidth)
        *configWidth = 0;
    if (configHeight)
        *configHeight = 0;
    return kOk;
}

Result DSP::setBypass(bool bypass)
{
    DSPImpl* self = Impl(this);
    std::lock_guard<std::recursive_mutex> guard(self->system->lock);
    self->bypass = bypass;
    return kOk;
}

Result DSP::getBypass(bool* bypass)
{
    DSPImpl* self = Impl(this);
    std::lock_guard<std::recursive_mutex> guard(self->system->lock);
    if (!bypass)
        return kErrInvalidParam;
    *bypass = self->bypass;
    return kOk;
}

Result DSP::setUserData(void* userData)
{
    // This replaces the pointer createDSP took from the description; the copy inside the
    // description keeps the first one.
    Impl(this)->userData = userData;
    return kOk;
}

Result DSP::getUserData(void** userData)
{
    if (!userData)
        return kErrInvalidParam;
    *userData = Impl(this)->userData;
    return kOk;
}

Result DSP::getNumInputs(int* numInputs)
{
    DSPImpl* self = Impl(this);
    std::lock_guard<std::recursive_mutex> guard(self->system->lock);
    if (!numInputs)
        return kErrInvalidParam;
    *numInputs = int(self->inputs.size());
    return kOk;
}

Result DSP::getNumOutputs(int* numOutputs)
{
    DSPImpl* self = Impl(this);
    std::lock_guard<std::recursive_mutex> guard(self->system->lock);
    if (!numOutputs)
        return kErrInvalidParam;
    *numOutputs = int(self->outputs.size());
    return kOk;
}

namespace
{
// Shared ending of the calls that hand out a link. A caller that passes no connection pointer
// causes no record to be made. The callers have made sure that the link exists, so a null record
// can only mean a lack of memory.
Result AnswerConnection(SystemImpl& system, DSPImpl* input, DSPImpl* output, DSPConnection** connection)
{
    if (!connection)
        return kOk;
    *connection = FindConnection(system, input, output, true);
    return *connection ? kOk : kErrMemory;
}
}

Result DSP::getInput(int index, DSP** input, DSPConnection** connection)
{
    DSPImpl* self = Impl(this);
    std::lock_guard<std::recursive_mutex> guard(self->system->lock);
    if (!input || index < 0 || size_t(index) >= self->inputs.size())
        return kErrInvalidParam;
    *input = self->inputs[size_t(index)];
    return AnswerConnection(*self->system, self->inputs[size_t(index)], self, connection);
}

Result DSP::getOutput(int index, DSP** output, DSPConnection** connection)
{
    DSPImpl* self = Impl(this);
    std::lock_guard<std::recursive_mutex> guard(self->system->lock);
    if (!output || index < 0 || size_t(index) >= self->outputs.size())
        return kErrInvalidParam;
    *output = self->outputs[size_t(index)];
    return AnswerConnection(*self->system, self, self->outputs[size_t(index)], connection);
}

Result DSP::addInput(DSP* input, DSPConnection** connection)
{
    DSPImpl* self = Impl(this);
    std::lock_guard<std::recursive_mutex> guard(self->system->lock);
    DSPImpl* added = Impl(input);
    // A unit cannot feed itself directly.
    if (!added || added == self)
        return kErrInvalidParam;
    self->inputs.push_back(added);
    added->outputs.push_back(self);
    // If the record cannot be made the answer is kErrMemory, yet the new link stays in place.
    return AnswerConnection(*self->system, added, self, connection);
}

Result DSP::setActive(bool active)
{
    DSPImpl* self = Impl(this);
    std::lock_guard<std::recursive_mutex> guard(self->system->lock);
    self->active = active;
    return kOk;
}

Result DSP::getActive(bool* active)
{
    DSPImpl* self = Impl(this);
    std::lock_guard<std::recursive_mutex> guard(self->system->lock);
    if (!active)
        return kErrInvalidParam;
    *active = self->active;
    return kOk;
}

Result DSP::reset()
{
    DSPImpl* self = Impl(this);
    std::lock_guard<std::recursive_mutex> guard(self->system->lock);
    // A unit without a reset callback has nothing to reset, which counts as success.
    return self->description.reset ? self->description.reset(&self->state) : kOk;
}

Result DSP::getNumParameters(int* numParameters)
{
    DSPImpl* self = Impl(this);
    if (!numParameters)
        return kErrInvalidParam;
    *numParameters = self->description.numParameters;
    return kOk;
}

Result DSP::setParameter(int index, float value)
{
    DSPImpl* self = Impl(this);
    std::lock_guard<std::recursive_mutex> guard(self->system->lock);
    if (index < 0 || index >= self->description.numParameters)
        return kErrInvalidParam;
    // NaN has to be refused before the clamp, since it compares false with both bounds and would
    // pass through unchanged.
    if (!std::isfinite(value))
        return kErrInvalidParam;
    if (self->description.paramDesc)
    {
        const DSPParameterDesc& desc = self->description.paramDesc[index];
        // std::clamp needs its lower bound first, and a table may list the two the other way
        // round. With min 10 and max 0, a value of 12 becomes 10.
        value = std::clamp(value, std::min(desc.min, desc.max), std::max(desc.min, desc.max));
    }
    // Without a callback the value is dropped and the call still succeeds, while getParameter
    // answers kErrUnsupported in that case.
    return self->description.setParameter ? self->description.setParameter(&self->state, index, value) : kOk;
}

Result DSP::getParameter(int index, float* value, char* valueText, int valueTextLength)
{
    DSPImpl* self = Impl(this);
    std::lock_guard<std::recursive_mutex> guard(self->system->lock);
    if (index < 0 || index >= self->description.numParameters || (valueText && valueTextLength <= 0))
        return kErrInvalidParam;
    float answered = 0.0f;
    // The callback gets a buffer of 16 bytes whatever size the host passed, so it must not write
    // more than that.
    char text[16] = {};
    Result result = self->description.getParameter
                        ? self->description.getParameter(&self->state, index, &answered, text)
                        : kErrUnsupported;
    text[sizeof(text) - 1] = '\0';
    // The outputs are filled even when the callback fails or is missing; without one they read 0
    // and an empty text.
    if (value)
        *value = answered;
    if (valueText)
    {
        std::strncpy(valueText, text, size_t(valueTextLength) - 1);
        valueText[valueTextLength - 1] = '\0';
    }
    return result;
}

Result DSPConnection::setMix(float mix)
{
    ConnectionImpl* self = static_cast<ConnectionImpl*>(this);
    std::lock_guard<std::recursive_mutex> guard(self->system->lock);
    // Any finite mix is taken, including negative ones and those above 1.
    if (!std::isfinite(mix))
        return kErrInvalidParam;
    self->mix = mix;
    return kOk;
}

Result DSPConnection::getMix(float* mix)
{
    ConnectionImpl* self = static_cast<ConnectionImpl*>(this);
    std::lock_guard<std::recursive_mutex> guard(self->system->lock);
    if (!mix)
        return kErrInvalidParam;
    *mix = self->mix;
    return kOk;
}

Result DSPConnection::getInputUnit(DSP** unit)
{
    if (!unit)
        return kErrInvalidParam;
    *unit = static_cast<ConnectionImpl*>(this)->input;
    return kOk;
}

Result DSPConnection::getOutputUnit(DSP** unit)
{
    if (!unit)
        return kErrInvalidParam;
    *unit = static_cast<ConnectionImpl*>(this)->output;
    return kOk;
}

// Cuts the links on the chosen sides without joining the neighbours, unlike remove. The unit keeps
// its place in its group's list.
Result DSP::disconnectAll(bool inputs, bool outputs)
{
    DSPImpl* self = Impl(this);
    std::lock_guard<std::recursive_mutex> guard(self->system->lock);
    if (inputs)
    {
        // The records go first and the unit's own list is cleared last, as both loops walk that
        // list to find the other ends.
        for (DSPImpl* input : self->inputs)
            DropConnection(*self->system, input, self);
        for (DSPImpl* input : self->inputs)
            Erase(input->outputs, self);
        self->inputs.clear();
    }
    if (outputs)
    {
        for (DSPImpl* output : self->outputs)
            DropConnection(*self->system, self, output);
        for (DSPImpl* output : self->outputs)
            Erase(output->inputs, self);
        self->outputs.clear();
    }
    return kOk;
}
}
