/*
 * Turns stored JSON text into integer values and back, keeping what can be used. Blank, too deeply
 * nested, malformed or non-object text yields a problem and no values, while an unusable entry in
 * an object is skipped and the rest are kept.
 */
#include "engine/platform/PreferencesText.h"

#include <nlohmann/json.hpp>

#include "engine/core/JsonLimits.h"

namespace engine {
namespace {

using Json = nlohmann::json;

// Longer keys and values are cut short in messages.
constexpr std::size_t kShownChars = 40;
// A flat object is all a sound copy holds; a little nesting in a hand-edited
// copy still lets the sound entries beside it be read.
constexpr std::size_t kMaxDepth = 16;

std::string Shown(std::string text) {
    if (text.size() > kShownChars) text = text.substr(0, kShownChars) + "...";
    return text;
}

std::string Describe(const Json& value) {
    if (value.is_object()) return "an object";
    if (value.is_array()) return "a list";
    return Shown(value.dump());
}

bool IsBlank(std::string_view text) {
    return text.find_first_not_of(" \t\r\n") == std::string_view::npos;
}

}  // namespace

PreferencesReading ReadPreferencesText(std::string_view text) {
    PreferencesReading reading;
    if (IsBlank(text)) {
        reading.problem = "empty";
        return reading;
    }
    // Measured on the raw text, so deep nesting is turned away before the parser builds a tree
    // from it.
    if (JsonNestingDepth(text) > kMaxDepth) {
        reading.problem = "nested deeper than " + std::to_string(kMaxDepth) + " levels";
        return reading;
    }
    // The last argument turns exceptions off; a syntax error comes back as a discarded value
    // instead.
    const Json document = Json::parse(text, nullptr, false);
    if (document.is_discarded()) {
        reading.problem = "not valid JSON (cut short or garbled)";
        return reading;
    }
    if (!document.is_object()) {
        reading.problem = "not a JSON object but " + Describe(document);
        return reading;
    }
    for (const auto& [key, value] : document.items()) {
        if (FitsInt32(value)) {
            reading.values[key] = value.get<int>();
        } else if (reading.problem.empty()) {
            reading.problem = "\"" + Shown(key) + "\" holds " + Describe(value) + ", not a 32-bit integer";
        }
    }
    return reading;
}

std::string WritePreferencesText(const PreferenceValues& values) {
    Json document = Json::object();
    for (const auto& [key, value] : values) document[key] = value;
    // An empty map gives "{}" and a newline, which reads back as sound rather than as blank.
    return document.dump(2) + "\n";
}

}  // namespace engine
