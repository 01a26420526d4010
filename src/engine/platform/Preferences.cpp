/*
 * Keeps one process-wide set of integers in memory and moves it to and from a storage backend as
 * text. The first lookup, change, flush or health check loads the stored copy; SetInt then alters
 * memory only, and Flush writes the whole set if something changed. A stored copy that cannot be
 * used is moved aside before a write may replace it, and if that move fails, writes are refused
 * until the state is forgotten. SetDirectory, SetStorage and Reload all drop unsaved values.
 */
#include "engine/platform/Preferences.h"

#include <optional>
#include <string>

#include "engine/core/Errors.h"
#include "engine/platform/Platform.h"
#include "engine/platform/PreferencesStorage.h"
#include "engine/platform/PreferencesText.h"

namespace engine {
namespace fs = std::filesystem;
namespace {

// Far more than a store of a few integers needs; a bigger stored copy is
// damaged, and is not read into memory.
constexpr std::size_t kMaxStoredBytes = 64 * 1024;

struct Store {
    std::optional<fs::path> directory;
    std::unique_ptr<PreferencesStorage> storage;
    PreferenceValues values;
    bool loaded = false;
    // The values differ from what is stored.
    bool changed = false;
    // The copy read at start-up is still what the storage holds.
    bool holdsReadCopy = false;
    bool keptAside = false;
    // A damaged copy stayed where it was: writing would destroy it.
    bool writesRefused = false;
    // The latest write failed. It keeps a run of failures down to one warning and is cleared by
    // the next write that succeeds.
    bool writeFailing = false;
};

Store& TheStore() {
    static Store store;
    return store;
}

// Created on first use, so a directory set beforehand is honoured, and a reset or null storage
// falls back to the platform's.
PreferencesStorage& Storage() {
    Store& store = TheStore();
    if (!store.storage) store.storage = Platform::PreferencesStorageIn(Preferences::Directory());
    return *store.storage;
}

// Leaves the directory and storage in place; values not yet flushed are lost.
void Forget() {
    Store& store = TheStore();
    store.values.clear();
    store.loaded = false;
    store.changed = false;
    store.holdsReadCopy = false;
    store.keptAside = false;
    store.writesRefused = false;
    store.writeFailing = false;
}

void Load() {
    Forget();
    Store& store = TheStore();
    // Must be set before the copy is read: KeepStoredCopyAside goes through Loaded(), which would
    // otherwise call Load again without end.
    store.loaded = true;
    const PreferencesStorage::Stored stored = Storage().Read(kMaxStoredBytes);
    if (stored.state == PreferencesStorage::State::Absent) return;  // a first run
    // Set for an unreadable copy too, since KeepStoredCopyAside does nothing without it.
    store.holdsReadCopy = true;
    if (stored.state == PreferencesStorage::State::Unreadable) {
        Preferences::KeepStoredCopyAside(stored.problem);
        return;
    }
    PreferencesReading reading = ReadPreferencesText(stored.text);
    // Usable entries survive a partly damaged copy: {"a":1,"b":"x"} leaves a = 1 in memory, and
    // the next Flush writes just that.
    store.values = std::move(reading.values);
    if (!reading.problem.empty()) Preferences::KeepStoredCopyAside(reading.problem);
}

Store& Loaded() {
    if (!TheStore().loaded) Load();
    return TheStore();
}

}  // namespace

void Preferences::SetDirectory(fs::path directory) {
    Forget();
    TheStore().directory = std::move(directory);
    TheStore().storage.reset();
}

fs::path Preferences::Directory() {
    Store& store = TheStore();
    if (!store.directory) store.directory = Platform::SavedDataDirectory();
    return *store.directory;
}

void Preferences::SetStorage(std::unique_ptr<PreferencesStorage> storage) {
    Forget();
    TheStore().storage = std::move(storage);
}

bool Preferences::HasKey(std::string_view key) { return Loaded().values.contains(key); }

int Preferences::GetInt(std::string_view key, int defaultValue) {
    const Store& store = Loaded();
    const auto it = store.values.find(key);
    return it == store.values.end() ? defaultValue : it->second;
}

void Preferences::SetInt(std::string_view key, int value) {
    Store& store = Loaded();
    const auto it = store.values.find(key);
    // An equal value leaves the store unchanged and spares a write. A missing key is still added,
    // even with value 0, because HasKey tells the two apart.
    if (it != store.values.end() && it->second == value) return;
    store.values.insert_or_assign(std::string(key), value);
    store.changed = true;
}

bool Preferences::Flush() {
    Store& store = Loaded();
    // Tested before `changed`, so a caller hears false even when there is nothing new to write.
    if (store.writesRefused) return false;
    if (!store.changed) return true;
    const PreferencesStorage::Outcome written = Storage().Write(WritePreferencesText(store.values));
    if (!written.done) {
        if (!store.writeFailing) {
            ErrorReport::Warning("could not save the preferences to " + Storage().Location() + " (" +
                                 written.detail + "); the game goes on without saving");
        }
        // `changed` stays set on this path, so the next Flush tries again.
        store.writeFailing = true;
        return false;
    }
    store.writeFailing = false;
    store.changed = false;
    // The storage now holds this run's own text, which a later KeepStoredCopyAside must not move
    // away.
    store.holdsReadCopy = false;
    return true;
}

void Preferences::Reload() { Load(); }

void Preferences::KeepStoredCopyAside(std::string_view reason) {
    Store& store = Loaded();
    if (!store.holdsReadCopy) return;
    // Cleared before the move is tried, so a second call neither moves nor warns again, whatever
    // the outcome.
    store.holdsReadCopy = false;
    // What is left in memory is stored nowhere now.
    store.changed = true;
    const std::string what =
        "the preferences in " + Storage().Location() + " cannot be used (" + std::string(reason) + ")";
    const PreferencesStorage::Outcome kept = Storage().KeepAside();
    if (kept.done) {
        store.keptAside = true;
        ErrorReport::Warning(what + "; they are kept as " + kept.detail +
                             " and the game starts without them");
    } else {
        store.writesRefused = true;
        ErrorReport::Warning(what + " and could not be moved aside (" + kept.detail +
                             "); nothing will be saved over them");
    }
}

// NotSaving outranks KeptAside: after a damaged copy was moved, a failed write reports NotSaving,
// and a later successful one brings KeptAside back.
PreferencesHealth Preferences::Health() {
    const Store& store = Loaded();
    if (store.writesRefused || store.writeFailing) return PreferencesHealth::NotSaving;
    if (store.keptAside) return PreferencesHealth::KeptAside;
    return PreferencesHealth::Sound;
}

}  // namespace engine
