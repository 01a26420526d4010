#include <cstdio>

#include "engine/core/Version.h"

int main() {
    std::printf("korvo %s\n", engine::KORVO_VERSION);
    std::printf("An arena brawler: steer your stick-man, eat meat to grow, grab weapons and outlast the bots.\n");
    return 0;
}
