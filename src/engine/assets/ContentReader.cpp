/*
 * Reads typed values from a JSON object and throws through the shared context at the first one
 * that is missing, of the wrong kind or out of range. The readers fetch their value through
 * Require, which first points the context at the key, so a later failure names the right field.
 * The object and context are held by reference and must outlive the reader.
 */
#include "engine/assets/ContentReader.h"

#include <algorithm>

#include "engine/assets/FieldCodec.h"

namespace engine {

ContentReader::ContentReader(const Json& object, DecodeContext& context, std::string prefix,
                             std::string_view what)
    : _object(object), _context(context), _prefix(std::move(prefix)) {
    if (!object.is_object()) {
        // The prefix ends in a dot, so "weapon." is reported as "weapon". The empty case is kept
        // apart because there is no last character to drop.
        _context.SetField(_prefix.empty() ? "" : _prefix.substr(0, _prefix.size() - 1));
        _context.Fail(std::string("an object describing ") + std::string(what), object);
    }
}

// Checks names only; a key that is absent is noticed when it is read.
void ContentReader::Allow(std::initializer_list<std::string_view> keys, std::string_view what) {
    for (const auto& item : _object.items()) {
        const std::string& key = item.key();
        if (std::find(keys.begin(), keys.end(), key) != keys.end()) continue;
        Focus(key);
        _context.Fail("'" + key + "' is not a key of " + std::string(what));
    }
}

const Json& ContentReader::Require(std::string_view key) {
    Focus(key);
    const auto found = _object.find(key);
    if (found == _object.end()) _context.Fail("missing; this needs a value");
    return *found;
}

// The fallback is returned as given, without being held to the minimum.
float ContentReader::Number(std::string_view key, float fallback, float minimum, bool required) {
    if (!required && !Has(key)) return fallback;
    const Json& value = Require(key);
    const float number = ReadFloat(value, _context);
    if (number < minimum) _context.Fail("a number of at least " + Shown(minimum), value);
    return number;
}

// Both ends are included.
float ContentReader::NumberIn(std::string_view key, float low, float high) {
    const Json& value = Require(key);
    const float number = ReadFloat(value, _context);
    if (number < low || number > high) _context.Fail("a number from " + Shown(low) + " to " + Shown(high), value);
    return number;
}

float ContentReader::NumberIn(std::string_view key, float low, float high, float fallback) {
    return Has(key) ? NumberIn(key, low, high) : fallback;
}

int ContentReader::Integer(std::string_view key, int low, int high, int fallback) {
    if (!Has(key)) return fallback;
    const Json& value = Require(key);
    // A value written as 2.0 is not an integer to the JSON library and is refused. The range is
    // tested as long long, so 5000000000 fails instead of wrapping when narrowed to int.
    if (!value.is_number_integer() || value.get<long long>() < low || value.get<long long>() > high) {
        _context.Fail("a whole number from " + std::to_string(low) + " to " + std::to_string(high), value);
    }
    return value.get<int>();
}

bool ContentReader::Boolean(std::string_view key, bool fallback) {
    if (!Has(key)) return fallback;
    const Json& value = Require(key);
    if (!value.is_boolean()) _context.Fail("true or false", value);
    return value.get<bool>();
}

std::string ContentReader::Text(std::string_view key) {
    const Json& value = Require(key);
    if (!value.is_string() || value.get<std::string>().empty()) _context.Fail("a text", value);
    return value.get<std::string>();
}

Vector2 ContentReader::Point(std::string_view key) {
    Vector2 point;
    // Two numbers are written starting at x, so y must lie directly after it.
    ReadNumbers(Require(key), _context, &point.x, 2);
    return point;
}

Color ContentReader::ColorOr(std::string_view key, Color fallback) {
    if (!Has(key)) return fallback;
    return DecodeColor(Require(key), _context);
}

// With the prefix "a." and the key "b", the child's prefix is "a.b.". Both readers share one
// context, so after the child has read, the current field is the child's; call Focus before
// failing on a key of the parent.
ContentReader ContentReader::Child(std::string_view key, std::string_view what) {
    return ContentReader(Require(key), _context, Path(key) + ".", what);
}

std::string ContentReader::Shown(float value) {
    // to_string gives six decimals: 0.5 becomes "0.500000" and then "0.5", while 100 becomes
    // "100." and then "100". The point stops the trimming from reaching the zeros of the whole
    // part.
    std::string text = std::to_string(value);
    text.erase(text.find_last_not_of('0') + 1);
    if (text.back() == '.') text.pop_back();
    return text;
}

}  // namespace engine
