#pragma once

#include <string>

namespace engine {

class DecodeContext;

// A designer-edited record loaded by resource path ("System/BellanceData").
// The asset store owns it; everyone else only reads it.
class DataAsset {
public:
    virtual ~DataAsset() = default;
    // Checks the record's own rules after its fields are read; reports a
    // broken rule with context.Fail, which names the file and the field.
    virtual void Validate(DecodeContext& /*context*/) const {}
};

// The raw text of a content file ("TextData/NameData").
class TextAsset {
public:
    explicit TextAsset(std::string text) : _text(std::move(text)) {}
    const std::string& Text() const { return _text; }

private:
    std::string _text;
};

}  // namespace engine
