// xolImage-decoder: the engine's decoder process. Started by libxolImage (never by hand) with its
// socket as descriptor 3, its bounds on the command line and a private temporary folder; it puts
// its protections in place, says hello, then serves one request at a time until the engine closes
// the socket, it has used its processor budget, or a request kills it.
//
//   xolImage-decoder --memory-mib N --cpu-seconds N --disk-mib N --temp FOLDER
#include "decode_service.h"
#include "decoder_protocol.h"
#include "decoder_sandbox.h"
#include "magick_setup.h"
#include "unique_fd.h"

#include <malloc.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>

namespace {

using namespace xol::engine;
namespace decoder = xol::engine::decoder;

// In-memory sources reach the engine through a 32-bit size.
constexpr std::uint64_t kMaxSourceBytes = 0xFFFFFFFFull;

struct Arguments {
    DecoderLimits limits;
    std::string temporaryFolder;
};

std::optional<Arguments> Parse(int argc, char** argv) {
    Arguments arguments;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string name = argv[i];
        const char* value = argv[i + 1];
        char* end = nullptr;
        const unsigned long long number = std::strtoull(value, &end, 10);
        const bool numeric = end && *end == '\0' && number > 0;
        if (name == "--memory-mib" && numeric) arguments.limits.memoryMiB = number;
        else if (name == "--cpu-seconds" && numeric) arguments.limits.cpuSeconds = static_cast<std::uint32_t>(number);
        else if (name == "--disk-mib" && numeric) arguments.limits.diskMiB = number;
        else if (name == "--temp") arguments.temporaryFolder = value;
        else return std::nullopt;
    }
    if (argc % 2 != 1 || arguments.temporaryFolder.empty()) return std::nullopt;
    return arguments;
}

// Empties the private temporary folder (the engine removes the folder itself).
void EmptyFolder(const std::string& folder) {
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error))
        std::filesystem::remove_all(entry.path(), error);
}

// The engine went away (closed the socket, or died): whatever is being decoded no longer matters.
void WatchForEngineGone(std::string folder) {
    std::thread([folder = std::move(folder)] {
        pollfd socket{decoder::kSocketDescriptor, 0, 0};
        for (;;) {
            const int ready = ::poll(&socket, 1, -1);
            if (ready > 0 && (socket.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0) break;
            if (ready < 0 && errno != EINTR) break;
        }
        EmptyFolder(folder);
        std::_Exit(0);
    }).detach(); // ends the process, so it never needs joining
}

std::optional<std::string> ReadSource(int fd) {
    struct stat info {};
    if (::fstat(fd, &info) != 0 || info.st_size < 0 || static_cast<std::uint64_t>(info.st_size) > kMaxSourceBytes)
        return std::nullopt;
    std::string bytes(static_cast<std::size_t>(info.st_size), '\0');
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t got = ::pread(fd, bytes.data() + done, bytes.size() - done, static_cast<off_t>(done));
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return std::nullopt;
        done += static_cast<std::size_t>(got);
    }
    return bytes;
}

int Serve(const Arguments& arguments) {
    DecodeService service(arguments.limits.memoryMiB << 20);
    for (;;) {
        decoder::ReceiveError error = decoder::ReceiveError::None;
        auto received = decoder::ReceivePacket(decoder::kSocketDescriptor, -1, error);
        if (!received) return error == decoder::ReceiveError::PeerGone ? 0 : 2;
        UniqueFd sourceFile(received->descriptor);
        const auto request = decoder::DecodeRequest(received->packet);
        if (!request) return 2;
        std::optional<std::string> bytes;
        if (sourceFile) bytes = ReadSource(sourceFile.Get());
        sourceFile.Reset();
        const auto mark = [](decoder::Stage stage) {
            (void)decoder::SendPacket(decoder::kSocketDescriptor, decoder::EncodeStage(stage));
        };
        if (!ArmRequestClock(arguments.limits)) return 0; // spent: the engine starts a fresh decoder
        DecodeService::Result result = service.Handle(*request, bytes, mark);
        bytes.reset();
        if (!decoder::SendPacket(decoder::kSocketDescriptor, decoder::Encode(result.reply), result.pixels.Get())) return 0;
        result.pixels.Reset();
        EmptyFolder(arguments.temporaryFolder);
        ::malloc_trim(0); // an idle decoder keeps little memory
    }
}

} // namespace

int main(int argc, char** argv) {
    std::signal(SIGPIPE, SIG_IGN);
    const auto arguments = Parse(argc, argv);
    if (!arguments) return 2;
    ::setenv("MAGICK_TEMPORARY_PATH", arguments->temporaryFolder.c_str(), 1);
    ::setenv("TMPDIR", arguments->temporaryFolder.c_str(), 1);
    decoder::Hello hello;
    hello.resourceLimits = ApplyResourceLimits(arguments->limits);
    hello.landlockAbi = RestrictFileSystem(arguments->temporaryFolder);
    hello.seccomp = FilterSystemCalls();
    SetDecoderResourceLimits(arguments->limits.diskMiB);
    WatchForEngineGone(arguments->temporaryFolder);
    if (!decoder::SendPacket(decoder::kSocketDescriptor, decoder::Encode(hello))) return 0;
    return Serve(*arguments);
}
