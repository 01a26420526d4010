#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

#include "engine/assets/DecodeContext.h"
#include "engine/core/Color.h"
#include "engine/core/Math.h"

namespace engine {

// Reads the keys of one JSON object of a content file, naming each in errors
// as `prefix + key`, and refuses keys nobody asked about: a misspelt key
// would otherwise be silently ignored.
class ContentReader {
public:
    ContentReader(const Json& object, DecodeContext& context, std::string prefix, std::string_view what);

    void Allow(std::initializer_list<std::string_view> keys, std::string_view what);
    bool Has(std::string_view key) const { return _object.contains(key); }
    const Json& Require(std::string_view key);

    // At least `minimum`; `fallback` when the key is absent and not required.
    float Number(std::string_view key, float fallback, float minimum, bool required = false);
    // From `low` to `high`, required or with a fallback.
    float NumberIn(std::string_view key, float low, float high);
    float NumberIn(std::string_view key, float low, float high, float fallback);
    int Integer(std::string_view key, int low, int high, int fallback);
    bool Boolean(std::string_view key, bool fallback);
    // A text that is not empty.
    std::string Text(std::string_view key);
    Vector2 Point(std::string_view key);
    Color ColorOr(std::string_view key, Color fallback);
    // The object under `key`, its keys named below this one's.
    ContentReader Child(std::string_view key, std::string_view what);

    void Focus(std::string_view key) { _context.SetField(Path(key)); }
    std::string Path(std::string_view key) const { return _prefix + std::string(key); }
    DecodeContext& Context() { return _context; }

private:
    static std::string Shown(float value);

    const Json& _object;
    DecodeContext& _context;
    std::string _prefix;
};

}  // namespace engine
