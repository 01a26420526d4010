// The preferences file: any stored text is read or found damaged, and what is
// read is written back to a text that reads the same and is sound.
#include "FuzzSetUp.h"
#include "engine/platform/PreferencesText.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::SetUpOnce();
    const engine::PreferencesReading reading = engine::ReadPreferencesText(fuzz::AsText(data, size));
    const engine::PreferencesReading again =
        engine::ReadPreferencesText(engine::WritePreferencesText(reading.values));
    if (!again.problem.empty()) fuzz::Broken("the store wrote a text it cannot read back");
    if (again.values != reading.values) fuzz::Broken("the values changed on their way through the file");
    return 0;
}
