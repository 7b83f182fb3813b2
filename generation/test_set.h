// The test set: every output format at five fixed sizes, padded and cropped ("_Inside"),
// written below "{desktop}/XOL•DUDI - TEST/{EXT}/" for every format in label order
// (library/image_format.h). GenerationJob::StartTestSet runs it.
#pragma once

#include "engine/engine_api/xol_engine.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>

namespace xol {

using TestSetSize = std::pair<std::uint16_t, std::uint16_t>; // width, height

inline constexpr std::array<TestSetSize, 5> kTestSetSizes{{{64, 64}, {1024, 1024}, {8192, 8192}, {512, 1024}, {1024, 512}}};
inline constexpr std::u16string_view kTestSetFolderName = u"XOL\u2022DUDI - TEST";

// "{desktop}/XOL•DUDI - TEST/{EXT}" with the extension in capitals.
[[nodiscard]] std::filesystem::path TestSetFolder(const std::filesystem::path& desktop, std::uint8_t imageFormat);
// "{width}-{height}.{ext}", or "{width}-{height}_Inside.{ext}" for the cropped form.
[[nodiscard]] std::u16string TestSetFileName(TestSetSize size, bool crop, std::uint8_t imageFormat);
// The engine request of one test-set output: the format at the size, resized to fit, padded or
// cropped, into the file at `path`.
[[nodiscard]] EngineOutput TestSetOutput(TestSetSize size, bool crop, std::uint8_t imageFormat, const std::filesystem::path& path);

} // namespace xol
