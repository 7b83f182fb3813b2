// A real HTTPS server on loopback for the services tests: makes a throwaway CA and server
// certificate with openssl, starts https_server.py on a free port and stops it at the end.
#pragma once

#include <filesystem>
#include <string>
#include <sys/types.h>
#include <vector>

namespace xol::test {

class HttpsTestServer {
public:
    HttpsTestServer();  // fails the test (ADD_FAILURE) and stays not Running() when it cannot start
    ~HttpsTestServer(); // stops the server and removes the folder
    HttpsTestServer(const HttpsTestServer&) = delete;
    HttpsTestServer& operator=(const HttpsTestServer&) = delete;

    [[nodiscard]] bool Running() const { return pid_ > 0 && port_ > 0; }
    [[nodiscard]] std::string BaseUrl() const; // "https://127.0.0.1:{port}/"
    [[nodiscard]] std::string CaBundle() const { return (folder_ / "ca.pem").string(); }
    // The raw query strings recorded by /stats/matomo.php, in arrival order.
    [[nodiscard]] std::vector<std::string> Recorded() const;
    // Waits (up to 20 s) until at least n queries are recorded.
    [[nodiscard]] std::vector<std::string> WaitForRecorded(std::size_t n) const;
    void ClearRecorded() const;

private:
    std::filesystem::path folder_;
    pid_t pid_ = -1;
    int port_ = 0;
};

// A port on 127.0.0.1 where nothing listens.
[[nodiscard]] int ClosedPort();

} // namespace xol::test
