#include "Game/Base/Json/DictListJson.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Base/Json/DictListJsonParser.h"
#include "Game/Base/Json/DictListJsonSerializer.h"
#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/String.h"

const char* const DictListJson::kLiteralWordTexts[3] = {"false", "true", "null"};

System::Collections::Generic::Dictionary<corvane::String*, int32_t>* DictListJson::LiteralWords()
{
    if (s_LiteralWords == nullptr)
    {
        auto* words = System::Collections::Generic::Dictionary<corvane::String*, int32_t>::New(3);
        for (int32_t i = 0; i < 3; ++i)
            words->Add(corvane::String::New(kLiteralWordTexts[i]), i);
        s_LiteralWords = words;
    }
    return s_LiteralWords;
}

corvane::Object* DictListJson::Deserialize(corvane::String* json)
{
    return json == nullptr ? nullptr : Parse(json);
}

corvane::Object* DictListJson::Parse(corvane::String* json)
{
    if (json == nullptr)
        corvane::Raise(corvane::CreateArgumentNullException("json"));
    Parser* parser = Parser::New(json);
    corvane::Object* value = nullptr;
    try
    {
        value = parser->ReadValueFor(parser->ReadToken());
    }
    catch (...)
    {
        parser->Close();
        throw;
    }
    parser->Close();
    return parser->m_TooDeep ? nullptr : value;
}

corvane::String* DictListJson::Serialize(corvane::Object* value)
{
    Serializer* serializer = Serializer::New();
    serializer->WriteValue(value);
    return serializer->ToString();
}

CORVANE_DEFINE_ENUM(JsonToken, GameAssembly, "", "JsonToken", corvane::kClassPublic, CORVANE_ENUM_VALUE(End),
                    CORVANE_ENUM_VALUE(ObjectOpen), CORVANE_ENUM_VALUE(ObjectClose), CORVANE_ENUM_VALUE(ArrayOpen),
                    CORVANE_ENUM_VALUE(ArrayClose), CORVANE_ENUM_VALUE(Colon), CORVANE_ENUM_VALUE(Comma),
                    CORVANE_ENUM_VALUE(Text), CORVANE_ENUM_VALUE(Number), CORVANE_ENUM_VALUE(True),
                    CORVANE_ENUM_VALUE(False), CORVANE_ENUM_VALUE(Null))
CORVANE_DEFINE_CLASS(DictListJson, GameAssembly, "", "DictListJson",
                     corvane::kClassPublic | corvane::kClassAbstract | corvane::kClassSealed,
                     CORVANE_STATIC_FIELD(s_LiteralWords, corvane::kFieldPrivate), CORVANE_METHOD(Deserialize),
                     CORVANE_METHOD(Parse), CORVANE_METHOD(Serialize))
