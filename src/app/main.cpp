#include "app/GameRun.h"

int main(int argc, char** argv) {
    // Static: in a browser the frame loop runs on after main has returned.
    static Korvo_Project::GameRun run;
    return run.Start(argc, argv);
}
