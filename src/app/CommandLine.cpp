/*
 * Binds command-line options to fields of the caller's RunOptions, so that CLI11 checks the values
 * and stores them there as it parses. Two fields are set only after a successful parse: the
 * autopilot's strategy, which is read as text first, and the folder the program lies in. A parse
 * that ends early gives back an exit code and skips that last step.
 */
#include "app/CommandLine.h"

#include <CLI/CLI.hpp>

#include <filesystem>
#include <string>

#include "engine/core/Version.h"

namespace Korvo_Project {
namespace {

// On Linux the link /proc/self/exe names the running program whatever the current directory is.
// Where it can't be read, argv[0] is made absolute against the current directory, which must then
// still be the one the program was started in.
std::filesystem::path ExecutableDir(const char* argv0) {
    std::error_code error;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    if (!error) return self.parent_path();
    return std::filesystem::absolute(argv0, error).parent_path();
}

}  // namespace

std::optional<int> ParseCommandLine(int argc, char** argv, RunOptions& run) {
    engine::AppOptions& options = run.app;
    CLI::App cli("An arena brawler: steer your stick-man, eat meat to grow, grab weapons and outlast the bots.",
                 "korvo");
    cli.set_version_flag("--version", std::string("korvo ") + engine::KORVO_VERSION);
    cli.add_flag("--headless", options.headless, "run without a window, 1/60 s a frame, as fast as the CPU goes");
    cli.add_option("--width", options.width, "window width in pixels")->check(CLI::Range(64, 16384));
    cli.add_option("--height", options.height, "window height in pixels")->check(CLI::Range(64, 16384));
    cli.add_flag("--fullscreen", options.fullscreen, "fill the screen");
    cli.add_option("--frames", options.frames, "quit cleanly after N frames")->check(CLI::PositiveNumber);
    cli.add_option("--screenshot", options.screenshot, "write a PNG of one frame to FILE");
    cli.add_option("--screenshot-frame", options.screenshotFrame,
                   "the frame to take (default: the last of --frames, else the first)")
        ->check(CLI::PositiveNumber);
    cli.add_option("--screenshot-dir", options.screenshotDir, "where F12 writes its pictures (default: here)")
        ->check(CLI::ExistingDirectory);
    cli.add_option("--content", options.content, "the content folder")->check(CLI::ExistingDirectory);
    cli.add_option("--prefs-dir", options.prefsDir, "where saved data lives");
    cli.add_option("--seed", options.seed, "seed the random source for a reproducible run");
    cli.add_option("--font", options.font, "a TrueType font for the UI")->check(CLI::ExistingFile);
    // PositiveNumber turns down 0, so a 0 left in run.matches still means that the option was not
    // given.
    cli.add_option("--matches", run.matches, "play this many matches, then quit (headless default: 1)")
        ->check(CLI::PositiveNumber);
    cli.add_option("--trace", run.trace, "write the game's events to FILE, one JSON object per line");
    cli.add_flag("--autoplay", run.autoplay, "let the autopilot play, as in a headless run");
    // CLI11 keeps a reference to this string and writes to it during parse, so it has to live
    // until then.
    std::string strategy = "careful";
    cli.add_option("--autopilot", strategy, "how the autopilot plays: careful (the default) or greedy")
        ->check(CLI::IsMember({"careful", "greedy"}));
    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // Prints the help, the version or the error, and returns 0 for the first two.
        return cli.exit(e);
    }
    run.autopilot = strategy == "greedy" ? AutopilotStrategy::Greedy : AutopilotStrategy::Careful;
    options.executableDir = ExecutableDir(argv[0]);
    return std::nullopt;
}

}  // namespace Korvo_Project
