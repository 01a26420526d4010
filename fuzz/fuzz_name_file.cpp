// The bot name file: any text is read as the array of records it should be,
// or refused; what is read is only ever named records.
#include <string>
#include <vector>

#include "FuzzSetUp.h"
#include "game/bots/AIController.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::SetUpOnce();
    std::vector<Korvo_Project::AIController::NameData> items;
    if (!Korvo_Project::AIController::ParseNameData(std::string(fuzz::AsText(data, size)), items)) return 0;
    for (const auto& item : items) {
        if (item.name.empty()) fuzz::Broken("a record without a name was read");
    }
    return 0;
}
