/*
 * Keeps the text in one file and replaces it by filling a temporary file beside it, syncing that
 * and renaming it over the old one. The rename is atomic, so a reader finds either the old text or
 * the new. Damaged copies are renamed to the first free numbered name, and failed system calls
 * come back as messages in the result.
 */
#include "engine/platform/sdl/FilePreferencesStorage.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace engine {
namespace fs = std::filesystem;
namespace {

constexpr const char* kFileName = "preferences.json";
constexpr std::string_view kTemporaryPrefix = "preferences.json.tmp";
constexpr int kMaxKeptCopies = 1000;

// While set, Write stops with its finished temporary file still on disk and the old text in place.
bool g_crashBeforeRename = false;

// Call it right after the failure, before another system call can change errno.
std::string LastSystemError() {
    return std::strerror(errno);
}

// Closes a descriptor when the scope ends, whatever road it leaves by.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : _fd(fd) {}
    ~FileDescriptor() {
        if (_fd >= 0) ::close(_fd);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int Get() const { return _fd; }
    // Closes now, reporting whether the data reached the file.
    bool Close() {
        const int fd = _fd;
        // Cleared first so the destructor does not close the same number again, which by then
        // might belong to another file.
        _fd = -1;
        return ::close(fd) == 0;
    }

private:
    int _fd;
};

// A write may accept only part of the text, so the loop continues from where it stopped and
// retries when a signal interrupts it.
bool WriteAll(int fd, std::string_view text) {
    std::size_t written = 0;
    while (written < text.size()) {
        const ssize_t n = ::write(fd, text.data() + written, text.size() - written);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        written += static_cast<std::size_t>(n);
    }
    return true;
}

// Makes a rename itself last through a power loss. Errors are ignored, since the rename has
// already taken effect.
void SyncDirectory(const fs::path& directory) {
    const FileDescriptor fd(::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.Get() >= 0) ::fsync(fd.Get());
}

fs::path KeptCopyName(const fs::path& directory, int number) {
    return directory / (number == 1 ? std::string("preferences.damaged.json")
                                    : "preferences.damaged-" + std::to_string(number) + ".json");
}

}  // namespace

FilePreferencesStorage::FilePreferencesStorage(fs::path directory)
    : _directory(std::move(directory)), _file(FileIn(_directory)) {}

fs::path FilePreferencesStorage::FileIn(const fs::path& directory) {
    return directory / kFileName;
}

PreferencesStorage::Stored FilePreferencesStorage::Read(std::size_t maxBytes) {
    const FileDescriptor fd(::open(_file.c_str(), O_RDONLY | O_CLOEXEC));
    if (fd.Get() < 0) {
        // A missing file or folder is an ordinary first run; other failures mean something may be
        // there that must not be overwritten.
        if (errno == ENOENT || errno == ENOTDIR) return {};
        return {State::Unreadable, "", LastSystemError()};
    }
    struct stat info {};
    if (::fstat(fd.Get(), &info) != 0) return {State::Unreadable, "", LastSystemError()};
    // Opening a directory for reading succeeds, so it has to be ruled out here.
    if (!S_ISREG(info.st_mode)) return {State::Unreadable, "", "not a regular file"};
    const std::string tooLarge = "larger than " + std::to_string(maxBytes) + " bytes";
    if (static_cast<std::size_t>(info.st_size) > maxBytes) return {State::Unreadable, "", tooLarge};
    // One byte more than allowed: if the file grows after its size was checked, filling that byte
    // reveals it.
    std::string text(maxBytes + 1, '\0');
    std::size_t size = 0;
    while (size < text.size()) {
        const ssize_t n = ::read(fd.Get(), text.data() + size, text.size() - size);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return {State::Unreadable, "", LastSystemError()};
        if (n == 0) break;
        size += static_cast<std::size_t>(n);
    }
    if (size > maxBytes) return {State::Unreadable, "", tooLarge};
    text.resize(size);
    return {State::Present, std::move(text), ""};
}

PreferencesStorage::Outcome FilePreferencesStorage::Write(std::string_view text) {
    std::error_code ignored;
    // A failure here needs no report of its own, because creating the temporary file then fails
    // and gives the reason.
    fs::create_directories(_directory, ignored);
    // Runs before the new temporary exists, since it would match the prefix and be deleted too.
    SweepLeftoverTemporaries();
    // A name of its own each time: nothing left behind can be in the way.
    std::string temporary = (_directory / (std::string(kTemporaryPrefix) + "-XXXXXX")).string();
    // Replaces the X's in place, so `temporary` holds the real name from here on.
    FileDescriptor fd(::mkostemp(temporary.data(), O_CLOEXEC));
    if (fd.Get() < 0)
        return {false, "cannot create a file in " + _directory.string() + ": " + LastSystemError()};
    ::fchmod(fd.Get(), 0644);
    // The data must be on disk before the rename; otherwise a power loss could leave the final
    // name on an incomplete file.
    const bool written = WriteAll(fd.Get(), text) && ::fsync(fd.Get()) == 0;
    if (!fd.Close() || !written) {
        const std::string error = LastSystemError();
        ::unlink(temporary.c_str());
        return {false, "cannot write " + temporary + ": " + error};
    }
    if (g_crashBeforeRename) return {false, "stopped before the rename"};
    if (::rename(temporary.c_str(), _file.c_str()) != 0) {
        // Saved before unlink, which may set errno itself.
        const std::string error = LastSystemError();
        ::unlink(temporary.c_str());
        return {false, "cannot replace " + _file.string() + ": " + error};
    }
    SyncDirectory(_directory);
    return {true, ""};
}

PreferencesStorage::Outcome FilePreferencesStorage::KeepAside() {
    for (int number = 1; number <= kMaxKeptCopies; ++number) {
        const fs::path kept = KeptCopyName(_directory, number);
        std::error_code error;
        // A rename would silently replace an existing file, so taken names are skipped. The link
        // itself is examined, so a dangling symlink counts as taken.
        if (fs::exists(fs::symlink_status(kept, error))) continue;
        if (::rename(_file.c_str(), kept.c_str()) != 0) return {false, LastSystemError()};
        SyncDirectory(_directory);
        return {true, kept.string()};
    }
    return {false, "too many damaged copies kept already"};
}

std::string FilePreferencesStorage::Location() const {
    return _file.string();
}

void FilePreferencesStorage::SimulateCrashBeforeRename(bool crash) {
    g_crashBeforeRename = crash;
}

// The prefix matches neither the preferences file nor the kept copies. An error ends the sweep
// quietly, and the write goes ahead.
void FilePreferencesStorage::SweepLeftoverTemporaries() const {
    std::error_code error;
    for (fs::directory_iterator it(_directory, error), end; !error && it != end; it.increment(error)) {
        if (it->path().filename().string().starts_with(kTemporaryPrefix)) {
            std::error_code ignored;
            fs::remove_all(it->path(), ignored);
        }
    }
}

}  // namespace engine
