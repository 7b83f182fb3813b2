#include "test_server.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <netinet/in.h>
#include <random>
#include <sys/socket.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace xol::test {
namespace {

// Output is discarded; success is judged only by a zero exit status.
bool Run(const std::string& command) { return std::system((command + " >/dev/null 2>&1").c_str()) == 0; }

// Runs three steps and stops at the first failure: a self-signed CA, a server key with a signing
// request, and a CA-signed server certificate. The certificate carries the alternative names from
// server.ext, which clients match against 127.0.0.1.
bool MakeCertificates(const std::filesystem::path& dir) {
    const std::string d = dir.string();
    std::ofstream(dir / "server.ext") << "basicConstraints=CA:FALSE\n"
                                         "subjectAltName=IP:127.0.0.1,DNS:localhost\n";
    return Run("openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 2"
               " -subj '/CN=XOL Test CA' -addext 'basicConstraints=critical,CA:TRUE'"
               " -addext 'keyUsage=critical,keyCertSign,cRLSign' -keyout " + d + "/ca.key -out " + d + "/ca.pem") &&
           Run("openssl req -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -subj '/CN=127.0.0.1'"
               " -keyout " + d + "/server.key -out " + d + "/server.csr") &&
           Run("openssl x509 -req -in " + d + "/server.csr -CA " + d + "/ca.pem -CAkey " + d +
               "/ca.key -CAcreateserial -days 2 -extfile " + d + "/server.ext -out " + d + "/server.pem");
}

} // namespace

HttpsTestServer::HttpsTestServer() {
    std::random_device seed;
    folder_ = std::filesystem::temp_directory_path() / ("xol-services-" + std::to_string(seed()));
    std::filesystem::create_directories(folder_);
    if (!MakeCertificates(folder_)) {
        ADD_FAILURE() << "openssl could not make the test certificates";
        return;
    }
    int fds[2];
    // Without a pipe, no child is started.
    if (pipe(fds) != 0) return;
    const std::string cert = (folder_ / "server.pem").string(), key = (folder_ / "server.key").string(),
                      record = (folder_ / "recorded.txt").string();
    // Creates an empty record file before the child starts.
    std::ofstream(record).flush();
    pid_ = fork();
    // In the child, stdout becomes the pipe's write end, so the script's port line reaches the
    // parent. If exec fails, _exit ends the child at once with 127.
    if (pid_ == 0) {
        dup2(fds[1], STDOUT_FILENO);
        close(fds[0]);
        close(fds[1]);
        execl(XOL_TEST_PYTHON3, "python3", XOL_TEST_SERVER_SCRIPT, cert.c_str(), key.c_str(), record.c_str(), nullptr);
        _exit(127);
    }
    close(fds[1]);
    std::string line;
    char c;
    while (read(fds[0], &c, 1) == 1 && c != '\n') line += c;
    close(fds[0]);
    port_ = std::atoi(line.c_str());
    if (!Running()) ADD_FAILURE() << "the HTTPS test server did not start";
}

HttpsTestServer::~HttpsTestServer() {
    if (pid_ > 0) {
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
    }
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
}

std::string HttpsTestServer::BaseUrl() const { return "https://127.0.0.1:" + std::to_string(port_) + "/"; }

std::vector<std::string> HttpsTestServer::Recorded() const {
    std::vector<std::string> lines;
    std::ifstream in(folder_ / "recorded.txt");
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// Polls every 50 ms, up to 400 times (about 20 seconds), then returns whatever is recorded,
// possibly fewer than n lines, so callers check the size.
std::vector<std::string> HttpsTestServer::WaitForRecorded(std::size_t n) const {
    for (int i = 0; i < 400; ++i) {
        auto lines = Recorded();
        if (lines.size() >= n) return lines;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return Recorded();
}

void HttpsTestServer::ClearRecorded() const { std::ofstream(folder_ / "recorded.txt", std::ios::trunc).flush(); }

// Binding to port 0 makes the kernel pick a free loopback port; the socket is then closed, so
// nothing listens there.
int ClosedPort() {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t length = sizeof address;
    getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    const int port = ntohs(address.sin_port);
    close(fd); // bound but never listened: connections are refused
    return port;
}

} // namespace xol::test
