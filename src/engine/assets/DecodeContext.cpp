/*
 * Looks up child paths among a template's objects and builds the error text for content that
 * cannot be decoded.
 */
#include "engine/assets/DecodeContext.h"

#include "engine/core/Errors.h"
#include "engine/core/JsonLimits.h"

namespace engine {

int DecodeContext::FindNode(std::string_view path) const {
    if (!_nodes) return -1;
    // "." also means the root, which is stored as an empty path.
    if (path == ".") path = "";
    for (const NodePath& node : *_nodes) {
        if (node.path == path) return node.index;
    }
    return -1;
}

void DecodeContext::Fail(std::string_view expected, const Json& got) const {
    Fail("expected " + std::string(expected) + ", got " + JsonExcerpt(got));
}

void DecodeContext::Fail(std::string_view message) const {
    std::string text = _file;
    // With no current field the message goes straight from file to problem.
    if (!_field.empty()) text += ": field '" + _field + "'";
    text += ": ";
    text += message;
    throw ContentError(text);
}

}  // namespace engine
