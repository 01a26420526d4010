#include "app/CommandLine.h"
#include "engine/platform/App.h"
#include "game/Game.h"

int main(int argc, char** argv) {
    engine::AppOptions options;
    if (const auto exitCode = Korvo_Project::ParseCommandLine(argc, argv, options)) return *exitCode;
    Korvo_Project::Game::Register();
    engine::App app(std::move(options));
    return app.Run();
}
