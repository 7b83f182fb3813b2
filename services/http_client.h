// The one HTTPS request profile of the program (update check and usage statistics), on libcurl:
// GET, "Content-Type: application/x-www-form-urlencoded; charset=UTF-8", up to 4 redirects
// without credentials, POST kept on 301/302, TLS verification on, "Accept-Encoding" deflate/gzip,
// 2.1 s to connect and 4.2 s in all. Blocking; call it from a worker thread. Never throws.
#pragma once

#include "core/constants.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace xol {

using QueryParameters = std::vector<std::pair<std::string, std::string>>;

struct HttpRequest {
    std::string url;
    QueryParameters parameters; // URL-encoded and appended as the query string, in order
    std::string caBundle;       // extra trust anchors (PEM file); empty: the system store
    long connectTimeoutMs = kHttpConnectLimit;
    long totalTimeoutMs = kHttpTotalLimit;
    std::size_t maxBodyBytes = 1 << 20; // a longer body is cut and flagged
};

struct HttpResponse {
    bool transportOk = false;  // false: no HTTP reply (connection, name, TLS, time-out, ...)
    std::string transportError;
    long status = 0;
    std::vector<std::pair<std::string, std::string>> headers; // of the last reply, in order
    std::string body;
    bool bodyTooLarge = false;

    // Case-insensitive header lookup (the last one of that name).
    [[nodiscard]] std::optional<std::string> Header(std::string_view name) const;
};

// "key=value&..." with both sides percent-encoded.
[[nodiscard]] std::string EncodeQuery(const QueryParameters& parameters);
[[nodiscard]] HttpResponse HttpGet(const HttpRequest& request);

} // namespace xol
