/*
 * Turns JSON values into finite floats, fixed-length number lists, colours and node indices for
 * the field codecs. Each reader checks the shape of a value before using it and passes a
 * description of what it expected to Fail, which does not return, so later lines rely on the
 * check. Numbers in lists and colour arrays go through ReadFloat and share its range check.
 */
#include "engine/assets/FieldCodec.h"

#include <cmath>
#include <cstdlib>
#include <limits>

namespace engine {

float ReadFloat(const Json& value, DecodeContext& context) {
    if (!value.is_number()) context.Fail("a number", value);
    const double number = value.get<double>();
    // Converting a double beyond the float range is undefined, not infinite.
    if (!std::isfinite(number) || std::abs(number) > std::numeric_limits<float>::max()) {
        context.Fail("a number a float holds (at most about 3.4e38 either way)", value);
    }
    return static_cast<float>(number);
}

void ReadNumbers(const Json& value, DecodeContext& context, float* out, int count) {
    const std::string expected = "a list of " + std::to_string(count) + " numbers";
    // The exact length matters because `out` must have room for `count` consecutive floats and
    // nothing else bounds the loop.
    if (!value.is_array() || value.size() != static_cast<std::size_t>(count)) context.Fail(expected, value);
    for (int i = 0; i < count; ++i) out[i] = ReadFloat(value[static_cast<std::size_t>(i)], context);
}

namespace {
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}
}  // namespace

Color DecodeColor(const Json& value, DecodeContext& context) {
    constexpr const char* expected = "a colour (\"#RRGGBB\", \"#RRGGBBAA\" or [r, g, b, a] in 0..1)";
    if (value.is_string()) {
        const std::string text = value.get<std::string>();
        if ((text.size() != 7 && text.size() != 9) || text[0] != '#') context.Fail(expected, value);
        float channels[4] = {1.f, 1.f, 1.f, 1.f};
        // The length check above keeps text[i + 1] inside the string. "#FF8000" gives 255, 128 and
        // 0, so about 1, 0.502 and 0, and alpha keeps its 1.
        for (std::size_t i = 1, c = 0; i < text.size(); i += 2, ++c) {
            const int high = HexDigit(text[i]);
            const int low = HexDigit(text[i + 1]);
            if (high < 0 || low < 0) context.Fail(expected, value);
            channels[c] = static_cast<float>(high * 16 + low) / 255.f;
        }
        return {channels[0], channels[1], channels[2], channels[3]};
    }
    if (value.is_array() && (value.size() == 3 || value.size() == 4)) {
        float channels[4] = {1.f, 1.f, 1.f, 1.f};
        for (std::size_t i = 0; i < value.size(); ++i) {
            if (!value[i].is_number()) context.Fail(expected, value);
            channels[i] = ReadFloat(value[i], context);
        }
        return {channels[0], channels[1], channels[2], channels[3]};
    }
    context.Fail(expected, value);
}

int DecodeChildPath(const Json& value, DecodeContext& context) {
    const std::string expected = "a child path within " + context.NodesOwner();
    if (!value.is_string()) context.Fail(expected, value);
    const int index = context.FindNode(value.get<std::string>());
    if (index < 0) context.Fail(expected, value);
    // FindNode counts from the scope's first node, while a clone's object list covers the whole
    // template: index 2 in a scope based at 5 is object 7.
    return index + context.NodeBase();
}

}  // namespace engine
