#pragma once

#include <cstdio>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <string_view>

#include "engine/core/Math.h"

namespace Korvo_Project {

// The designers' event trace: one JSON object per line, in the order things
// happen, each with "frame", "t" (seconds of game clock since the current
// match began; 0 outside a match) and "ev". Off unless a file was opened or
// a listener follows the event; callers test Enabled(event) first so that a
// run builds only the lines someone reads (the once-a-second sample alone
// walks the whole arena). Writing a line reads the clock and nothing else:
// tracing never changes a run.
class Trace {
public:
    // Follows the trace in-process (the headless runner reads the match's
    // outcome from it). Gets each finished line of the events it follows,
    // without its newline.
    class Listener {
    public:
        virtual ~Listener() = default;
        virtual bool Follows(std::string_view /*event*/) const { return true; }
        virtual void OnTraceLine(std::string_view line) = 0;
    };

    static bool Enabled(std::string_view event) {
        return _file != nullptr || (_listener != nullptr && _listener->Follows(event));
    }
    // Returns false when the file cannot be created.
    static bool Open(const std::filesystem::path& path);
    static void Close();
    static void SetListener(Listener* listener) { _listener = listener; }

    static void BeginMatch();
    static void EndMatch();

    // One line, written when the builder goes out of scope.
    class Line {
    public:
        explicit Line(std::string_view event);
        ~Line();
        Line(const Line&) = delete;
        Line& operator=(const Line&) = delete;

        Line& Add(std::string_view key, std::string_view value);
        Line& Add(std::string_view key, const char* value) { return Add(key, std::string_view(value)); }
        Line& Add(std::string_view key, const std::string& value) { return Add(key, std::string_view(value)); }
        Line& Add(std::string_view key, int value);
        Line& Add(std::string_view key, float value);
        Line& Add(std::string_view key, std::initializer_list<std::string_view> values);
        // A point on the arena floor as "x" and "z".
        Line& AddFloorPoint(const engine::Vector3& position) { return Add("x", position.x).Add("z", position.z); }
        template <class Names>
        Line& AddNames(std::string_view key, const Names& names) {
            BeginKey(key);
            _text += '[';
            bool first = true;
            for (const auto& name : names) {
                if (!first) _text += ',';
                first = false;
                AppendString(name);
            }
            _text += ']';
            return *this;
        }

    private:
        void BeginKey(std::string_view key);
        void AppendString(std::string_view value);
        std::string _text;
        bool _followed;  // by the listener
    };

    static Line Event(std::string_view event) { return Line(event); }

private:
    static inline std::FILE* _file = nullptr;
    static inline Listener* _listener = nullptr;
    static inline bool _inMatch = false;
    static inline double _matchStart = 0.0;
};

}  // namespace Korvo_Project
