#pragma once

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "game/foundation/Trace.h"

namespace testing_support {

// Opens the game's trace in a test's folder and reads back the lines of one event.
class TraceLines {
public:
    explicit TraceLines(std::filesystem::path path) : _path(std::move(path)) {
        Korvo_Project::Trace::Open(_path);
    }
    ~TraceLines() { Korvo_Project::Trace::Close(); }
    TraceLines(const TraceLines&) = delete;
    TraceLines& operator=(const TraceLines&) = delete;

    // Every line of `event` written so far (the trace stays open).
    std::vector<nlohmann::json> Of(const std::string& event) const {
        std::fflush(nullptr);
        std::ifstream in(_path);
        std::vector<nlohmann::json> lines;
        for (std::string line; std::getline(in, line);) {
            nlohmann::json parsed = nlohmann::json::parse(line);
            if (parsed["ev"] == event) lines.push_back(std::move(parsed));
        }
        return lines;
    }

private:
    std::filesystem::path _path;
};

}  // namespace testing_support
