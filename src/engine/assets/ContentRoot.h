#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Where designer content lives, and how a resource path ("Character/Player")
// becomes a file (<root>/Character/Player.json). A resource path never leaves
// the root: absolute paths, "..", empty segments and odd characters are refused.
class ContentRoot {
public:
    static void Set(std::filesystem::path root);
    static const std::filesystem::path& Get();
    // --content DIR, else content/ next to the executable, else the source tree's.
    static std::filesystem::path Discover(const std::optional<std::filesystem::path>& option,
                                          const std::filesystem::path& executableDir);

    static bool IsValidResourcePath(std::string_view path);
    // The file for a resource path, or nothing when the path is refused.
    // Recorded sound clips are the one kind of content that is not JSON.
    static std::optional<std::filesystem::path> FileFor(std::string_view resourcePath,
                                                        std::string_view extension = ".json");
    // The name errors use for a resource path's file: "content/System/X.json".
    static std::string DisplayName(std::string_view resourcePath);
};

}  // namespace engine
