/*
 * Builds each trace event as one line of JSON text and delivers it to the listener, the open file
 * or both. A Line's constructor opens the object, each Add appends a key and value, and the
 * destructor closes and delivers it. File, listener and match clock are static, so all lines share
 * them.
 */
#include "game/foundation/Trace.h"

#include <fmt/format.h>

#include "engine/time/Time.h"

namespace Korvo_Project {

bool Trace::Open(const std::filesystem::path& path) {
    Close();
    _file = std::fopen(path.c_str(), "w");
    // Whole lines reach the file as they happen, so that a tool can follow a running game.
    if (_file) std::setvbuf(_file, nullptr, _IOLBF, 1 << 12);
    return _file != nullptr;
}

// Also ends the match clock. Since Open calls this first, a BeginMatch made before Open is lost
// and t stays 0 until the next one.
void Trace::Close() {
    if (_file) std::fclose(_file);
    _file = nullptr;
    _inMatch = false;
}

void Trace::BeginMatch() {
    _inMatch = true;
    _matchStart = engine::Time::Now();
}

void Trace::EndMatch() { _inMatch = false; }

Trace::Line::Line(std::string_view event) : _followed(_listener && _listener->Follows(event)) {
    const double t = _inMatch ? engine::Time::Now() - _matchStart : 0.0;
    // The object stays open for Add: frame 12 at 1.5 seconds gives {"frame":12,"t":1.5000,"ev":
    // and then the quoted event name.
    _text = fmt::format("{{\"frame\":{},\"t\":{:.4f},\"ev\":", engine::Time::FrameCount(), t);
    AppendString(event);
}

Trace::Line::~Line() {
    _text += '}';
    // _followed was settled at construction, but the listener may have been cleared since, so the
    // pointer is tested again.
    if (_followed && _listener) _listener->OnTraceLine(_text);
    if (!_file) return;
    _text += '\n';
    std::fwrite(_text.data(), 1, _text.size(), _file);
}

void Trace::Line::BeginKey(std::string_view key) {
    _text += ',';
    AppendString(key);
    _text += ':';
}

void Trace::Line::AppendString(std::string_view value) {
    _text += '"';
    for (const char c : value) {
        switch (c) {
            case '"': _text += "\\\""; break;
            case '\\': _text += "\\\\"; break;
            case '\n': _text += "\\n"; break;
            case '\t': _text += "\\t"; break;
            default:
                // Where char is signed, UTF-8 bytes from 0x80 up are negative; without the cast
                // they would be escaped as control characters.
                if (static_cast<unsigned char>(c) < 0x20) {
                    _text += fmt::format("\\u{:04x}", static_cast<unsigned char>(c));
                } else {
                    _text += c;
                }
        }
    }
    _text += '"';
}

Trace::Line& Trace::Line::Add(std::string_view key, std::string_view value) {
    BeginKey(key);
    AppendString(value);
    return *this;
}

Trace::Line& Trace::Line::Add(std::string_view key, int value) {
    BeginKey(key);
    _text += fmt::format("{}", value);
    return *this;
}

Trace::Line& Trace::Line::Add(std::string_view key, float value) {
    BeginKey(key);
    _text += fmt::format("{:.3f}", value);
    return *this;
}

Trace::Line& Trace::Line::Add(std::string_view key, std::initializer_list<std::string_view> values) {
    return AddNames(key, values);
}

}  // namespace Korvo_Project
