#include "engine/platform/Preferences.h"

#include <fcntl.h>
#include <unistd.h>

#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>

#include "engine/core/Errors.h"
#include "engine/platform/Platform.h"

namespace engine {
namespace fs = std::filesystem;
namespace {

constexpr const char* kFileName = "preferences.json";

struct Store {
    std::optional<fs::path> directory;
    std::map<std::string, int, std::less<>> values;
    bool loaded = false;
    bool crashBeforeRename = false;
};

Store& TheStore() {
    static Store store;
    return store;
}

void Load() {
    Store& store = TheStore();
    store.loaded = true;
    store.values.clear();
    std::ifstream in(Preferences::FilePath(), std::ios::binary);
    if (!in) return;  // a first run has no file yet
    std::ostringstream text;
    text << in.rdbuf();
    const nlohmann::json document = nlohmann::json::parse(text.str(), nullptr, false);
    if (document.is_discarded() || !document.is_object()) {
        ErrorReport::Warning("preferences file " + Preferences::FilePath().string() +
                             " is unreadable; starting from empty preferences");
        return;
    }
    for (const auto& [key, value] : document.items()) {
        if (value.is_number_integer()) store.values[key] = value.get<int>();
    }
}

Store& Loaded() {
    if (!TheStore().loaded) Load();
    return TheStore();
}

bool WriteAndSync(const fs::path& file, const std::string& text) {
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    std::size_t written = 0;
    while (written < text.size()) {
        const ssize_t n = ::write(fd, text.data() + written, text.size() - written);
        if (n <= 0) {
            ::close(fd);
            return false;
        }
        written += static_cast<std::size_t>(n);
    }
    const bool synced = ::fsync(fd) == 0;
    return ::close(fd) == 0 && synced;
}

void SyncDirectory(const fs::path& directory) {
    const int fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

void Preferences::SetDirectory(fs::path directory) {
    TheStore().directory = std::move(directory);
    TheStore().loaded = false;
}

fs::path Preferences::Directory() {
    Store& store = TheStore();
    if (!store.directory) store.directory = Platform::SavedDataDirectory();
    return *store.directory;
}

fs::path Preferences::FilePath() { return Directory() / kFileName; }

bool Preferences::HasKey(std::string_view key) { return Loaded().values.contains(key); }

int Preferences::GetInt(std::string_view key, int defaultValue) {
    const Store& store = Loaded();
    const auto it = store.values.find(key);
    return it == store.values.end() ? defaultValue : it->second;
}

void Preferences::SetInt(std::string_view key, int value) { Loaded().values[std::string(key)] = value; }

bool Preferences::Flush() {
    const Store& store = Loaded();
    nlohmann::json document = nlohmann::json::object();
    for (const auto& [key, value] : store.values) document[key] = value;
    const fs::path directory = Directory();
    std::error_code error;
    fs::create_directories(directory, error);
    const fs::path target = FilePath();
    const fs::path temporary = target.string() + ".tmp";
    if (!WriteAndSync(temporary, document.dump(2) + "\n")) {
        ErrorReport::Warning("could not write preferences to " + temporary.string());
        return false;
    }
    if (store.crashBeforeRename) return false;
    if (::rename(temporary.c_str(), target.c_str()) != 0) {
        ErrorReport::Warning("could not replace preferences file " + target.string());
        return false;
    }
    SyncDirectory(directory);
    return true;
}

void Preferences::Reload() { Load(); }

void Preferences::SimulateCrashBeforeRename(bool crash) { TheStore().crashBeforeRename = crash; }

}  // namespace engine
