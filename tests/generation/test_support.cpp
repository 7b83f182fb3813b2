/*
 * Implements the helpers declared in test_support.h. WritePng builds a PNG by hand: the signature,
 * then IHDR, IDAT and IEND chunks, with the pixel rows packed by zlib and each chunk closed by its
 * CRC. The image checks do not decode anything in process; they run ImageMagick's identify or
 * convert through a shell pipe and parse the text those tools print. Each recorder keeps its log
 * behind a mutex, so the job can report from its own threads while the test reads. HeldDispatcher
 * keeps posted steps in a queue until the test drains it on its own thread.
 */
#include "test_support.h"

#include "core/text.h"
#include "generation/generation_task.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <random>
#include <stdexcept>

namespace gentest {


namespace {

// Writes the value most significant byte first, as PNG requires: 0x11223344 appends the bytes 11,
// 22, 33, 44.
void PutBig32(std::string& out, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>((v >> shift) & 0xFF);
}

// A chunk is laid out as length, type, data, CRC. The length counts only the data, and the CRC
// (zlib's crc32 started from 0) covers the type and the data but not the length.
void Chunk(std::string& png, const char* type, const std::string& data) {
    PutBig32(png, static_cast<std::uint32_t>(data.size()));
    std::string body = std::string(type, 4) + data;
    png += body;
    PutBig32(png, static_cast<std::uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(body.data()), static_cast<uInt>(body.size()))));
}

// Returns "" when the pipe cannot be opened. Because of the pclose deleter, the pipe is closed on
// every return.
std::string Run(const std::string& command) {
    // The engine points MAGICK_CONFIGURE_PATH at its own policy, which the tools must not inherit.
    const std::string clean = "env -u MAGICK_CONFIGURE_PATH " + command;
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(::popen(clean.c_str(), "r"), ::pclose);
    if (!pipe) return {};
    // Output is read 256 bytes at a time. Trailing newlines and spaces are then removed, so a
    // single printed value can be compared as it stands.
    std::string out;
    std::array<char, 256> buffer{};
    while (std::fgets(buffer.data(), static_cast<int>(buffer.size()), pipe.get())) out += buffer.data();
    while (!out.empty() && (out.back() == '\n' || out.back() == ' ')) out.pop_back();
    return out;
}

// Wraps the path in single quotes and turns each quote inside it into '\'' (close, escaped quote,
// reopen), so it's becomes 'it'\''s' and the shell reads it as one argument.
std::string Quote(const std::filesystem::path& file) {
    std::string quoted = "'";
    for (char c : file.string()) quoted += (c == '\'') ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

} // namespace

// Each row is one filter byte followed by width pixels of four bytes. Written big-endian,
// 0xRRGGBBAA comes out in R, G, B, A order, so a 2×1 picture has 1 + 8 = 9 raw bytes per row.
void WritePng(const std::filesystem::path& file, std::uint32_t width, std::uint32_t height, std::uint32_t rgba) {
    std::string raw;
    for (std::uint32_t y = 0; y < height; ++y) {
        raw += '\0'; // filter: none
        for (std::uint32_t x = 0; x < width; ++x) PutBig32(raw, rgba);
    }
    // compressBound gives the worst-case size for the buffer. compress2 (level 6) reports the real
    // size back in packedSize, and the buffer is then cut down to it.
    uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
    std::string packed(packedSize, '\0');
    if (compress2(reinterpret_cast<Bytef*>(packed.data()), &packedSize, reinterpret_cast<const Bytef*>(raw.data()),
                  static_cast<uLong>(raw.size()), 6) != Z_OK)
        throw std::runtime_error("compress2 failed");
    packed.resize(packedSize);
    std::string header;
    // IHDR starts with width and height, each written as four big-endian bytes.
    PutBig32(header, width);
    PutBig32(header, height);
    header += std::string("\x08\x06\x00\x00\x00", 5); // 8-bit RGBA, no interlace
    std::string png("\x89PNG\r\n\x1a\n", 8);
    Chunk(png, "IHDR", header);
    Chunk(png, "IDAT", packed);
    Chunk(png, "IEND", {});
    std::ofstream(file, std::ios::binary) << png;
}

// trunc makes a shorter text replace a longer file completely.
void WriteText(const std::filesystem::path& file, const std::string& text) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << text;
}

// If the file cannot be opened, the two iterators are already equal and the result is "".
std::string ReadText(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The error_code overload is used, so a missing root gives an empty list instead of an exception.
// Sorting makes the order the same on every file system.
std::vector<std::string> FilesBelow(const std::filesystem::path& root) {
    std::vector<std::string> files;
    std::error_code error;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root, error))
        if (entry.is_regular_file()) files.push_back(std::filesystem::relative(entry.path(), root).string());
    std::sort(files.begin(), files.end());
    return files;
}

// identify prints one "w h" line per frame. The line with the largest area wins, and on a tie the
// earlier one stays. For example, "16 16" and "32 32" give "32 32". Lines that do not parse are
// skipped, and if none parses the result is "".
std::string ImageSize(const std::filesystem::path& file) {
    const std::string sizes = Run("identify -format '%w %h\\n' " + Quote(file) + " 2>/dev/null");
    // An ICO lists one line per frame; the largest frame is the icon's size.
    std::string best;
    int bestArea = -1;
    std::size_t start = 0;
    while (start < sizes.size()) {
        auto end = sizes.find('\n', start);
        if (end == std::string::npos) end = sizes.size();
        const std::string line = sizes.substr(start, end - start);
        int w = 0, h = 0;
        if (std::sscanf(line.c_str(), "%d %d", &w, &h) == 2 && w * h > bestArea) {
            bestArea = w * h;
            best = line;
        }
        start = end + 1;
    }
    return best;
}

// The fx expression scales alpha from 0–1 to 0–255 and rounds it by adding 0.5 before truncating.
// Empty output gives -1.
int AlphaAt(const std::filesystem::path& file, int x, int y) {
    const std::string value = Run("convert " + Quote(file) + " -format '%[fx:int(255*p{" + std::to_string(x) + "," +
                                  std::to_string(y) + "}.a+0.5)]' info: 2>/dev/null");
    return value.empty() ? -1 : std::stoi(value);
}

// The "[frame]" suffix is joined to the path before quoting, so the path and the frame choice go
// to convert as one argument. The four channels come back space-separated.
std::string ColourAt(const std::filesystem::path& file, int x, int y, int frame) {
    const std::string at = "p{" + std::to_string(x) + "," + std::to_string(y) + "}";
    return Run("convert " + Quote(file.string() + "[" + std::to_string(frame) + "]") + " -format '%[fx:int(255*" + at + ".r+0.5)] %[fx:int(255*" + at +
               ".g+0.5)] %[fx:int(255*" + at + ".b+0.5)] %[fx:int(255*" + at + ".a+0.5)]' info: 2>/dev/null");
}

// Only the number of calls is counted; the done and total values are ignored.
void ObserverRecorder::Progress(std::uint16_t done, std::uint16_t total) {
    std::lock_guard lock(mutex_);
    ++progress_;
    (void)done;
    (void)total;
}

// Every event goes through the mutex, so reports from the job's threads and reads by the test
// never touch the vector at the same time.
void ObserverRecorder::Add(std::string event) {
    std::lock_guard lock(mutex_);
    events_.push_back(std::move(event));
}

// Returns a copy taken under the lock, so the test can keep inspecting it while new events arrive.
std::vector<std::string> ObserverRecorder::Events() const {
    std::lock_guard lock(mutex_);
    return events_;
}

int ObserverRecorder::Count(const std::string& event) const {
    std::lock_guard lock(mutex_);
    return static_cast<int>(std::count(events_.begin(), events_.end(), event));
}

int ObserverRecorder::ProgressCount() const {
    std::lock_guard lock(mutex_);
    return progress_;
}

// Records the name that FailedGenerationEventName builds from the failed output's extension, size
// and source.
void TrackerRecorder::GenerationFailed(std::string_view outputExtension, std::uint16_t width, std::uint16_t height,
                                       std::u16string_view sourcePath) {
    std::lock_guard lock(mutex_);
    names_.push_back(xol::FailedGenerationEventName(outputExtension, width, height, sourcePath));
}

std::vector<std::string> TrackerRecorder::Names() const {
    std::lock_guard lock(mutex_);
    return names_;
}

// Only queues the step; nothing runs until RunAll.
void HeldDispatcher::Post(std::function<void()> step) {
    std::lock_guard lock(mutex_);
    steps_.push_back(std::move(step));
}

// The poster captures this, so the dispatcher must outlive every job runner that holds the poster.
xol::CompletionPoster HeldDispatcher::Poster() {
    return [this](std::function<void()> step) { Post(std::move(step)); };
}

// Takes one step at a time and releases the lock before running it. A step can therefore Post more
// steps, and those run in the same call and are included in the returned count.
int HeldDispatcher::RunAll() {
    int ran = 0;
    for (;;) {
        std::function<void()> step;
        {
            std::lock_guard lock(mutex_);
            if (steps_.empty()) return ran;
            step = std::move(steps_.front());
            steps_.pop_front();
        }
        step();
        ++ran;
    }
}

std::size_t HeldDispatcher::Pending() const {
    std::lock_guard lock(mutex_);
    return steps_.size();
}

} // namespace gentest
