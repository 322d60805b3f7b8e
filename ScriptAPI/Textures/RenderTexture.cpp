#include "ScriptAPI/Textures/RenderTexture.h"

#include "ScriptAPI/Bindings/InternalCallBinding.h"
#include "ScriptAPI/KestrumEngineAssembly.h"

namespace KestrumEngine
{
RenderTexture* RenderTexture::GetTemporary(int32_t width, int32_t height, int32_t depthBuffer,
                                           RenderTextureFormat format, RenderTextureReadWrite readWrite,
                                           int32_t antiAliasing)
{
    return KS_INTERNAL_CALL("KestrumEngine.RenderTexture::GetTemporary(System.Int32,System.Int32,System.Int32,"
                            "KestrumEngine.RenderTextureFormat,KestrumEngine.RenderTextureReadWrite,System.Int32)",
                            RenderTexture * (int32_t, int32_t, int32_t, RenderTextureFormat, RenderTextureReadWrite,
                                             int32_t))(width, height, depthBuffer, format, readWrite, antiAliasing);
}

RenderTexture* RenderTexture::GetTemporary(int32_t width, int32_t height, int32_t depthBuffer,
                                           RenderTextureFormat format)
{
    return GetTemporary(width, height, depthBuffer, format, RenderTextureReadWrite::Default, 1);
}

void RenderTexture::ReleaseTemporary(RenderTexture* texture)
{
    KS_INTERNAL_CALL("KestrumEngine.RenderTexture::ReleaseTemporary(KestrumEngine.RenderTexture)", void(RenderTexture*))
    (texture);
}

int32_t RenderTexture::Internal_GetWidth(RenderTexture* texture)
{
    return KS_INTERNAL_CALL("KestrumEngine.RenderTexture::Internal_GetWidth(KestrumEngine.RenderTexture)",
                            int32_t(RenderTexture*))(texture);
}

int32_t RenderTexture::Internal_GetHeight(RenderTexture* texture)
{
    return KS_INTERNAL_CALL("KestrumEngine.RenderTexture::Internal_GetHeight(KestrumEngine.RenderTexture)",
                            int32_t(RenderTexture*))(texture);
}

RenderTextureFormat RenderTexture::get_format()
{
    return KS_INTERNAL_CALL("KestrumEngine.RenderTexture::get_format()", RenderTextureFormat(RenderTexture*))(this);
}

void RenderTexture::set_active(RenderTexture* texture)
{
    KS_INTERNAL_CALL("KestrumEngine.RenderTexture::set_active(KestrumEngine.RenderTexture)", void(RenderTexture*))
    (texture);
}

CORVANE_DEFINE_ENUM(RenderTextureReadWrite, KestrumEngineAssembly, "KestrumEngine", "RenderTextureReadWrite",
                    corvane::kClassPublic, CORVANE_ENUM_VALUE(Default), CORVANE_ENUM_VALUE(Linear),
                    CORVANE_ENUM_VALUE(sRGB))
}

using KestrumEngine::RenderTexture;
using KestrumEngine::RenderTextureFormat;
using KestrumEngine::RenderTextureReadWrite;

CORVANE_DEFINE_CLASS(
    KestrumEngine::RenderTexture, KestrumEngine::KestrumEngineAssembly, "KestrumEngine", "RenderTexture",
    corvane::kClassPublic,
    CORVANE_METHOD_NAMED(
        "GetTemporary", static_cast<RenderTexture* (*)(int32_t, int32_t, int32_t, RenderTextureFormat,
                                                       RenderTextureReadWrite, int32_t)>(&RenderTexture::GetTemporary)),
    CORVANE_METHOD_NAMED(
        "GetTemporary",
        static_cast<RenderTexture* (*)(int32_t, int32_t, int32_t, RenderTextureFormat)>(&RenderTexture::GetTemporary)),
    CORVANE_METHOD(ReleaseTemporary), CORVANE_METHOD(get_width), CORVANE_METHOD(get_height),
    CORVANE_METHOD(Internal_GetWidth), CORVANE_METHOD(Internal_GetHeight), CORVANE_METHOD(get_format),
    CORVANE_METHOD(set_active))
