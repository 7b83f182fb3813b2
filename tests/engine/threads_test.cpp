// 32 calls on 8 threads at once, mixing sources and formats; every output is checked afterwards.
#include "engine_fixture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace {

using namespace xol::test;

TEST(Threads, ThirtyTwoCallsOnEightThreads) {
    TempFolder folder;
    Save(Spot(200, 100), folder / "in.png");
    WriteBytes(folder / "in.svg",
               "<svg xmlns='http://www.w3.org/2000/svg' width='64' height='64'><circle cx='32' cy='32' r='20' fill='#0a0'/></svg>");
    const EngineFormat formats[] = {EngineFormat::PNG, EngineFormat::WEBP, EngineFormat::ICO, EngineFormat::JPEG,
                                    EngineFormat::TIFF, EngineFormat::GIF,  EngineFormat::BMP, EngineFormat::TGA};
    // Call i reads in.svg when i is odd, in.png when even; as 8 is even, PNG, ICO, TIFF and BMP
    // always get the PNG source and the other four the SVG.
    constexpr int kCalls = 32;
    std::vector<Call> calls(kCalls);
    for (int i = 0; i < kCalls; ++i) {
        Call& call = calls[static_cast<std::size_t>(i)];
        call.source.path = Wide(folder / (i % 2 ? "in.svg" : "in.png"));
        call.output.outPath = Wide(folder / ("out-" + std::to_string(i)));
        call.output.format = static_cast<std::uint8_t>(formats[i % 8]);
        call.output.fitMode = 2;
        // Every third call crops instead of fitting, and targets grow with i so no two match: call
        // 31 asks for 264 × 140.
        call.output.cropToFit = i % 3 == 0;
        call.output.targetWidth = static_cast<std::uint16_t>(16 + 8 * i);
        call.output.targetHeight = static_cast<std::uint16_t>(16 + 4 * i);
    }
    // Each thread takes the next index from the atomic counter, so every call runs exactly once; a
    // thread stops when it draws 32 or more.
    std::atomic<int> next{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t)
        threads.emplace_back([&] {
            for (int i = next++; i < kCalls; i = next++) calls[static_cast<std::size_t>(i)].Run();
        });
    // All threads are joined before any output is read.
    for (auto& thread : threads) thread.join();

    for (int i = 0; i < kCalls; ++i) {
        const Call& call = calls[static_cast<std::size_t>(i)];
        SCOPED_TRACE(i);
        ASSERT_TRUE(call.result);
        ASSERT_EQ(call.output.status, 0);
        const auto path = folder / ("out-" + std::to_string(i));
        Magick::Image written;
        // The outputs have no extension, so ICO and TGA are named to the reader; the other formats
        // are known from their bytes.
        written.ping((formats[i % 8] == EngineFormat::ICO ? "ICO:" : (formats[i % 8] == EngineFormat::TGA ? "TGA:" : "")) + path.string());
        if (formats[i % 8] == EngineFormat::ICO) continue; // first frame is the smallest
        EXPECT_EQ(written.columns(), static_cast<std::size_t>(16 + 8 * i));
        EXPECT_EQ(written.rows(), static_cast<std::size_t>(16 + 4 * i));
    }
}

} // namespace
