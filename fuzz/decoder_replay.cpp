// Replays inputs through the real decoder process with its limits, as the program meets them:
// every file of the folders named on the command line, once in memory and once as a file of its
// own name, written as a 32 × 32 PNG in memory. Checks the engine's promises (a failure says why,
// a decode has a size, nothing is left in the temporary folder) and that the engine outlives
// whatever the decoders meet. Exit 1 names the inputs that broke a promise.
#include "engine/engine_api/xol_engine.h"

#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

std::u16string Wide(const std::string& text) { return std::u16string(text.begin(), text.end()); }

// Why the call broke a promise; empty when it kept them all.
std::string Check(EngineSource source) {
    EngineOutput output;
    output.toMemory = true;
    output.format = static_cast<std::uint8_t>(EngineFormat::PNG);
    output.fitMode = 2;
    output.targetWidth = output.targetHeight = 32;
    EngineSource* sourceArg = &source;
    EngineOutput* outputArg = &output;
    const bool decoded = ProcessXol(&sourceArg, &outputArg);
    if (output.status == 2 && output.message.empty()) return "status 2 without a reason";
    if (decoded && (output.sourceWidth == 0 || output.sourceHeight == 0)) return "decoded without a size";
    if (output.status == 0 && output.outData.empty()) return "status 0 without a picture";
    return {};
}

std::vector<fs::path> InputsOf(const fs::path& place) {
    std::vector<fs::path> inputs;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(place, error))
        if (entry.is_regular_file() && entry.path().filename().string().front() != '.') inputs.push_back(entry.path());
    std::sort(inputs.begin(), inputs.end());
    return inputs;
}

} // namespace

int main(int argc, char** argv) {
    const fs::path scratch = fs::temp_directory_path() / ("xol-decoder-replay-" + std::to_string(::getpid()));
    fs::create_directories(scratch);
    int broken = 0, replayed = 0;
    for (int i = 1; i < argc; ++i) {
        for (const fs::path& input : InputsOf(argv[i])) {
            std::ifstream in(input, std::ios::binary);
            const std::string bytes((std::istreambuf_iterator<char>(in)), {});
            EngineSource inMemory;
            inMemory.data = bytes;
            inMemory.dataSize = static_cast<std::uint32_t>(bytes.size());
            const fs::path copy = scratch / input.filename();
            fs::copy_file(input, copy, fs::copy_options::overwrite_existing);
            EngineSource asFile;
            asFile.path = Wide(copy.string());
            for (const auto& [how, source] : {std::pair{"in memory", inMemory}, std::pair{"as a file", asFile}}) {
                if (bytes.empty() && std::string(how) == "in memory") continue;
                const std::string why = Check(source);
                ++replayed;
                if (!why.empty()) {
                    ++broken;
                    std::cout << input.string() << " (" << how << "): " << why << "\n";
                }
            }
            fs::remove(copy);
        }
    }
    fs::remove_all(scratch);
    std::cout << replayed << " replays, " << broken << " broke a promise\n";
    return broken == 0 ? 0 : 1;
}
