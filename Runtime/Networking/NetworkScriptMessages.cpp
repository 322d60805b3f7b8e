#include "Runtime/Networking/NetworkScriptMessages.h"

#include "Runtime/ObjectModel/GameObjects/FindGameObjects.h"
#include "Runtime/ObjectModel/Messaging/MessageHandler.h"

void SendNetworkScriptMessage(const MessageIdentifier& message, int64_t argument)
{
    MessageData data;
    data.parameterType = message.parameterType;
    data.value.integerValue = argument;
    SendMessageToAllActiveGameObjects(message, data);
}
