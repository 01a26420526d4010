#include "engine/platform/web/LocalPreferencesStorage.h"

#include <emscripten/emscripten.h>

#include <cstdlib>
#include <memory>

namespace engine {
namespace {

constexpr int kMaxKeptCopies = 1000;

// The page's localStorage, or a plain map where there is none (Node.js).
// Every call answers through a C string that the caller frees: null when all
// went well, otherwise what went wrong (or, for a read, the text itself).
EM_JS(void, DefineStorage, (), {
    if (Module['preferencesStorage']) return;
    let store;
    try {
        store = typeof localStorage == 'object' ? localStorage : null;
    } catch (e) {
        store = undefined;  // the browser refuses this page its storage
    }
    if (store === null) {
        const entries = new Map();
        store = {
            getItem: (key) => (entries.has(key) ? entries.get(key) : null),
            setItem: (key, value) => entries.set(key, String(value)),
            removeItem: (key) => entries.delete(key),
        };
    }
    Module['preferencesStorage'] = store;
    Module['preferencesAnswer'] = (text) => {
        const length = lengthBytesUTF8(text) + 1;
        const answer = _malloc(length);
        stringToUTF8(text, answer, length);
        return answer;
    };
});

// 0: absent, 1: present (text in *answer), 2: unreadable (why in *answer).
EM_JS(int, ReadEntry, (const char* key, int maxBytes, char** answer), {
    const reply = (text) => { HEAPU32[answer >> 2] = Module['preferencesAnswer'](text); };
    const store = Module['preferencesStorage'];
    if (!store) return 0;
    let text;
    try {
        text = store.getItem(UTF8ToString(key));
    } catch (e) {
        reply(String(e.message || e));
        return 2;
    }
    if (text === null) return 0;
    if (lengthBytesUTF8(text) > maxBytes) {
        reply('larger than ' + maxBytes + ' bytes');
        return 2;
    }
    reply(text);
    return 1;
});

// Null when written; otherwise why not.
EM_JS(char*, WriteEntry, (const char* key, const char* text), {
    const store = Module['preferencesStorage'];
    if (!store) return Module['preferencesAnswer']('the browser does not let this page store data');
    try {
        store.setItem(UTF8ToString(key), UTF8ToString(text));
        return 0;
    } catch (e) {
        return Module['preferencesAnswer'](String(e.message || e));
    }
});

// Copies the entry under the first free name for a damaged copy in `folder`
// and removes it: the name taken, or why not (a leading '!').
EM_JS(char*, MoveEntryAside, (const char* key, const char* folder, int maxCopies), {
    const store = Module['preferencesStorage'];
    if (!store) return Module['preferencesAnswer']('!the browser does not let this page store data');
    try {
        const from = UTF8ToString(key);
        const base = UTF8ToString(folder) + '/preferences.damaged';
        const text = store.getItem(from);
        for (let number = 1; number <= maxCopies; ++number) {
            const name = number == 1 ? base + '.json' : base + '-' + number + '.json';
            if (store.getItem(name) !== null) continue;
            if (text !== null) store.setItem(name, text);
            store.removeItem(from);
            return Module['preferencesAnswer'](name);
        }
        return Module['preferencesAnswer']('!too many damaged copies kept already');
    } catch (e) {
        return Module['preferencesAnswer']('!' + String(e.message || e));
    }
});

struct FreeAnswer {
    void operator()(char* answer) const { std::free(answer); }
};
using Answer = std::unique_ptr<char, FreeAnswer>;

}  // namespace

LocalPreferencesStorage::LocalPreferencesStorage(std::string folder)
    : _folder(std::move(folder)), _key(_folder + "/preferences.json") {
    DefineStorage();
}

PreferencesStorage::Stored LocalPreferencesStorage::Read(std::size_t maxBytes) {
    char* raw = nullptr;
    const int state = ReadEntry(_key.c_str(), static_cast<int>(maxBytes), &raw);
    const Answer answer(raw);
    if (state == 0) return {};
    if (state == 1) return {State::Present, answer.get(), {}};
    return {State::Unreadable, {}, answer.get()};
}

PreferencesStorage::Outcome LocalPreferencesStorage::Write(std::string_view text) {
    const Answer problem(WriteEntry(_key.c_str(), std::string(text).c_str()));
    if (!problem) return {true, {}};
    return {false, problem.get()};
}

PreferencesStorage::Outcome LocalPreferencesStorage::KeepAside() {
    const Answer answer(MoveEntryAside(_key.c_str(), _folder.c_str(), kMaxKeptCopies));
    const std::string detail = answer.get();
    if (detail.starts_with('!')) return {false, detail.substr(1)};
    return {true, "localStorage entry " + detail};
}

std::string LocalPreferencesStorage::Location() const { return "localStorage entry " + _key; }

}  // namespace engine
