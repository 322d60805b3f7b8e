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
GroupImpl* Impl(ChannelGroup* group)
{
    return static_cast<GroupImpl*>(group);
}

DSPImpl* Impl(DSP* dsp)
{
    return static_cast<DSPImpl*>(dsp);
}

template<class T>
void Erase(KitVector<T*>& list, T* item)
{
    list.erase(std::remove(list.begin(), list.end(), item), list.end());
}

void Disconnect(DSPImpl& input, DSPImpl& output)
{
    Erase(output.inputs, &input);
    Erase(input.outputs, &output);
}

bool IsGraphUnit(const DSPImpl& dsp)
{
    return &dsp == dsp.system->outputUnit || &dsp == dsp.system->reverbUnit ||
           (dsp.group && &dsp == dsp.group->mixUnit);
}

void Detach(DSPImpl& dsp)
{
    if (dsp.group)
        Erase(dsp.group->dsps, &dsp);
    dsp.group = nullptr;
    for (DSPImpl* input : dsp.inputs)
        Erase(input->outputs, &dsp);
    for (DSPImpl* output : dsp.outputs)
        Erase(output->inputs, &dsp);
    dsp.inputs.clear();
    dsp.outputs.clear();
}

// A unit of a group's chain leaves it closed: what fed it feeds what it fed.
void TakeOutOfChain(DSPImpl& dsp)
{
    const KitVector<DSPImpl*> inputs = dsp.inputs, outputs = dsp.outputs;
    const bool inChain = dsp.group != nullptr;
    Detach(dsp);
    if (inChain)
    {
        for (DSPImpl* input : inputs)
            for (DSPImpl* output : outputs)
                Connect(*input, *output);
    }
}
}
}

namespace akit::detail
{
void Connect(DSPImpl& input, DSPImpl& output)
{
    output.inputs.push_back(&input);
    input.outputs.push_back(&output);
}

void ReleaseGraph(SystemImpl& system)
{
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

void ReleaseStartGraph(SystemImpl& system)
{
    DSPImpl* units[] = {system.outputUnit, system.reverbUnit, system.master ? system.master->mixUnit : nullptr};
    for (DSPImpl* unit : units)
    {
        if (!unit)
            continue;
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

DSPImpl* NewGraphUnit(SystemImpl& system, const char* name)
{
    DSPImpl* unit = New<DSPImpl>(kMemoryDspBuffer);
    if (!unit)
        return nullptr;
    unit->system = &system;
    std::strncpy(unit->description.name, name, sizeof(unit->description.name) - 1);
    unit->state.instance = unit;
    system.dsps.push_back(unit);
    return unit;
}

GroupImpl* NewGroup(SystemImpl& system, const char* name)
{
    GroupImpl* group = New<GroupImpl>(kMemoryNormal);
    if (!group)
        return nullptr;
    group->system = &system;
    group->name = name ? name : "";
    group->mixUnit = NewGraphUnit(system, "ChannelGroup");
    if (!group->mixUnit)
    {
        Delete(group, kMemoryNormal);
        return nullptr;
    }
    group->mixUnit->group = group;
    group->dsps.push_back(group->mixUnit);
    system.groups.push_back(group);
    return group;
}

void FeedParent(GroupImpl& group, GroupImpl* parent)
{
    DSPImpl& head = *group.dsps.front();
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
    created->description = *description;
    created->description.name[sizeof(created->description.name) - 1] = '\0';
    created->state.instance = created;
    created->userData = description->userData;
    if (description->create)
    {
        Result result = description->create(&created->state);
        if (result != kOk)
        {
            Delete(created, kMemoryDspBuffer);
            return result;
        }
    }
    self->dsps.push_back(created);
    *dsp = created;
    return kOk;
}

Result ChannelGroup::release()
{
    GroupImpl* self = Impl(this);
    SystemImpl& system = *self->system;
    std::lock_guard<std::recursive_mutex> guard(system.lock);
    if (self == system.master)
        return kErrInvalidParam;
    // Its channels and child groups fall back to the master group.
    for (ChannelImpl* channel : KitVector<ChannelImpl*>(self->channels))
        channel->setChannelGroup(nullptr);
    for (DSPImpl* dsp : KitVector<DSPImpl*>(self->dsps))
        Detach(*dsp);
    for (GroupImpl* child : self->children)
    {
        child->parent = nullptr;
        FeedParent(*child, system.master);
        system.master->children.push_back(child);
    }
    if (self->parent)
        Erase(self->parent->children, self);
    Erase(system.groups, self);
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
    if (!added || added == self->system->master)
        return kErrInvalidParam;
    // A group may not feed one of its own ancestors.
    for (GroupImpl* at = self; at; at = at->parent)
    {
        if (at == added)
            return kErrInvalidParam;
    }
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
    for (DSPImpl* output : KitVector<DSPImpl*>(previous.outputs))
    {
        Disconnect(previous, *output);
        Connect(*unit, *output);
    }
    Connect(previous, *unit);
    self->dsps.insert(self->dsps.begin(), unit);
    unit->group = self;
    return kOk;
}

Result ChannelGroup::getDSPHead(DSP** dsp)
{
    GroupImpl* self = Impl(this);
    std::lock_guard<std::recursive_mutex> guard(self->system->lock);
    if (!dsp)
        return kErrInvalidParam;
    *dsp = self->dsps.front();
    return kOk;
}

Result ChannelGroup::setVolume(float volume)
{
    GroupImpl* self = Impl(this);
    std::lock_guard<std::recursive_mutex> guard(self->system->lock);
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
    self->mute = mute;
    return kOk;
}

Result ChannelGroup::getName(char* name, int nameLength)
{
    GroupImpl* self = Impl(this);
    if (!name || nameLength <= 0)
        return kErrInvalidParam;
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
    TakeOutOfChain(*self);
    // A channel that played the unit ends with it.
    for (ChannelImpl* channel : system.channels)
    {
        if (channel->dsp == self)
        {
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

Result DSP::getInput(int index, DSP** input, void*)
{
    DSPImpl* self = Impl(this);
    std::lock_guard<std::recursive_mutex> guard(self->system->lock);
    if (!input || index < 0 || size_t(index) >= self->inputs.size())
        return kErrInvalidParam;
    *input = self->inputs[size_t(index)];
    return kOk;
}

Result DSP::getOutput(int index, DSP** output, void*)
{
    DSPImpl* self = Impl(this);
    std::lock_guard<std::recursive_mutex> guard(self->system->lock);
    if (!output || index < 0 || size_t(index) >= self->outputs.size())
        return kErrInvalidParam;
    *output = self->outputs[size_t(index)];
    return kOk;
}

Result DSP::addInput(DSP* input, void*)
{
    DSPImpl* self = Impl(this);
    std::lock_guard<std::recursive_mutex> guard(self->system->lock);
    DSPImpl* added = Impl(input);
    if (!added || added == self)
        return kErrInvalidParam;
    self->inputs.push_back(added);
    added->outputs.push_back(self);
    return kOk;
}

Result DSP::disconnectAll(bool inputs, bool outputs)
{
    DSPImpl* self = Impl(this);
    std::lock_guard<std::recursive_mutex> guard(self->system->lock);
    if (inputs)
    {
        for (DSPImpl* input : self->inputs)
            Erase(input->outputs, self);
        self->inputs.clear();
    }
    if (outputs)
    {
        for (DSPImpl* output : self->outputs)
            Erase(output->inputs, self);
        self->outputs.clear();
    }
    return kOk;
}
}
