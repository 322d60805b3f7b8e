/*
 * Keeps the plug-ins in one list, searched by name to add or remove and read by index to reach
 * their audio effects. Registration searches before it adds, so a name occurs once.
 */
#include "Runtime/CoreServices/Modules/NativePlugins.h"

#include <string>
#include <vector>

namespace
{
struct NativePlugin
{
    std::string name;
    NativePluginAudioEffectDefinitionsCallback audioEffectDefinitions;
};

std::vector<NativePlugin>& Plugins()
{
    // Built on first use, so registrations made during static initialisation find a constructed
    // list.
    static std::vector<NativePlugin> plugins;
    return plugins;
}
}

size_t RegisterNativePlugin(const char* name, NativePluginAudioEffectDefinitionsCallback callback)
{
    std::vector<NativePlugin>& plugins = Plugins();
    // A std::string must not be built from null; unregistering maps null the same way.
    const std::string key = name != nullptr ? name : "";
    for (size_t i = 0; i < plugins.size(); ++i)
    {
        if (plugins[i].name == key)
        {
            plugins[i].audioEffectDefinitions = callback;
            return i;
        }
    }
    plugins.push_back({key, callback});
    return plugins.size() - 1;
}

bool UnregisterNativePlugin(const char* name)
{
    std::vector<NativePlugin>& plugins = Plugins();
    const std::string key = name != nullptr ? name : "";
    for (auto plugin = plugins.begin(); plugin != plugins.end(); ++plugin)
    {
        if (plugin->name == key)
        {
            // Erasing invalidates the iterator, so the loop must end here.
            plugins.erase(plugin);
            return true;
        }
    }
    return false;
}

size_t GetNativePluginCount()
{
    return Plugins().size();
}

int GetNativePluginAudioEffectDefinitions(size_t index, AudioEffectDefinition*** definitions)
{
    if (definitions != nullptr)
        *definitions = nullptr;
    const std::vector<NativePlugin>& plugins = Plugins();
    if (definitions == nullptr || index >= plugins.size() || plugins[index].audioEffectDefinitions == nullptr)
        return 0;
    const int count = plugins[index].audioEffectDefinitions(definitions);
    // A count without an array, or an array without a count, becomes the same empty answer.
    if (count <= 0 || *definitions == nullptr)
    {
        *definitions = nullptr;
        return 0;
    }
    return count;
}
