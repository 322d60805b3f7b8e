#pragma once

#include "Runtime/CoreServices/Strings/CoreString.h"
#include "Runtime/ObjectModel/Objects/NamedObject.h"
#include "Runtime/ObjectModel/Objects/ObjectTransfer.h"

// A named asset carrying an opaque run of bytes (a text or data file) and the path it was made
// from. The engine never interprets the bytes. Base of the script and shader assets, which reuse
// the script string and the three operations below. Serialized after the name: "m_Script" and
// "m_PathName", each a length-prefixed byte string padded to 4 bytes.
class TextAsset : public NamedObject
{
public:
    typedef NamedObject Super;
    static constexpr int32_t kClassID = 49;
    static constexpr char kClassName[] = "TextAsset";

    TextAsset(MemoryLabel label, ObjectCreationMode mode);
    ~TextAsset() override;

    // Nothing to finish after a load.
    void AwakeFromLoad(int32_t mode) override;
    int32_t GetDynamicClassID() const override;

    DECLARE_OBJECT_TRANSFER()

    // Replaces the bytes; true.
    virtual bool SetScriptText(const CoreString& text);
    // The same for a text asset; a shader parses the text as well.
    virtual bool SetScript(const CoreString& text);
    // The title a derived asset gives its text; empty for a plain text asset.
    virtual const CoreString& GetScriptTitle() const;

    // Any byte values, embedded zeros included; the length is the string's.
    const CoreString& GetScript() const { return m_Script; }
    const CoreString& GetPathName() const { return m_PathName; }
    void SetPathName(const CoreString& path) { m_PathName = path; }

protected:
    CoreString m_Script;
    CoreString m_PathName;
};
