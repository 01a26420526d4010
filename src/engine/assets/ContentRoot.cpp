/*
 * Maps resource paths to files under one static root folder, which Set replaces and FileFor reads
 * afresh on each call. A path is checked twice: first as text, then by where the file really lies
 * once links are resolved.
 */
#include "engine/assets/ContentRoot.h"

namespace engine {
namespace fs = std::filesystem;
namespace {
fs::path& Root() {
    static fs::path root = KORVO_SOURCE_CONTENT_DIR;
    return root;
}

// Backslashes, colons and non-ASCII bytes are left out, so a drive prefix is refused as well.
bool IsAllowedCharacter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-' ||
           c == ' ' || c == '.' || c == '/';
}
}  // namespace

void ContentRoot::Set(fs::path root) { Root() = std::move(root); }
const fs::path& ContentRoot::Get() { return Root(); }

// An explicit option is returned without checking that it exists. This only picks a folder; Set
// must still be called to use it.
fs::path ContentRoot::Discover(const std::optional<fs::path>& option, const fs::path& executableDir) {
    if (option) return *option;
    std::error_code error;
    const fs::path besideExecutable = executableDir / "content";
    if (!executableDir.empty() && fs::is_directory(besideExecutable, error)) return besideExecutable;
    return KORVO_SOURCE_CONTENT_DIR;
}

bool ContentRoot::IsValidResourcePath(std::string_view path) {
    if (path.empty() || path.front() == '/' || path.back() == '/') return false;
    for (char c : path) {
        if (!IsAllowedCharacter(c)) return false;
    }
    std::size_t start = 0;
    while (start <= path.size()) {
        const std::size_t slash = path.find('/', start);
        // For "A//B" the second round starts at the second slash and yields an empty segment,
        // which is refused. Only a whole segment of ".." is refused, so "a..b" passes.
        const std::string_view segment = path.substr(start, slash == std::string_view::npos ? path.npos : slash - start);
        if (segment.empty() || segment == "." || segment == ".." || segment.front() == ' ' || segment.back() == ' ') {
            return false;
        }
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    return true;
}

std::optional<fs::path> ContentRoot::FileFor(std::string_view resourcePath, std::string_view extension) {
    if (!IsValidResourcePath(resourcePath)) return std::nullopt;
    fs::path file = Root() / (std::string(resourcePath) + std::string(extension));
    // A link inside the content tree must not lead out of it either.
    std::error_code error;
    const fs::path canonicalRoot = fs::weakly_canonical(Root(), error);
    // The weak form accepts a file that does not exist, so a missing file still gets a path here
    // and the caller reports it.
    const fs::path canonicalFile = fs::weakly_canonical(file, error);
    if (error) return std::nullopt;
    // Compares whole path components, so a sibling folder "content2" does not pass as being inside
    // "content". The file is inside when every component of the root was matched.
    const auto mismatch = std::mismatch(canonicalRoot.begin(), canonicalRoot.end(), canonicalFile.begin(),
                                        canonicalFile.end());
    if (mismatch.first != canonicalRoot.end()) return std::nullopt;
    return file;
}

std::string ContentRoot::DisplayName(std::string_view resourcePath) {
    return "content/" + std::string(resourcePath) + ".json";
}

}  // namespace engine
