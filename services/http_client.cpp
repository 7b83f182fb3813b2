/*
 * Wraps one blocking libcurl GET. HttpGet builds the URL with EncodeQuery and sets a fixed option
 * profile. OnHeader and OnBody then fill the caller's HttpResponse through a shared Transfer
 * record. Each call owns its easy handle and header list, and the unique_ptr deleters free them on
 * every return path. Only the global libcurl setup is shared.
 */
#include "services/http_client.h"


#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <memory>
#include <mutex>

namespace xol {
namespace {

struct CurlDeleter {
    void operator()(CURL* handle) const { curl_easy_cleanup(handle); }
};
struct HeaderListDeleter {
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};
using CurlHandle = std::unique_ptr<CURL, CurlDeleter>;
using HeaderList = std::unique_ptr<curl_slist, HeaderListDeleter>;

// curl_global_init is not thread-safe, so call_once runs it a single time, on whichever thread
// comes first, before any handle is made.
void GlobalInit() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

bool EqualNoCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               // The unsigned char cast keeps tolower defined for bytes above 0x7F; the sizes are
               // compared first so the walk stays inside both views.
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

std::string Trim(std::string_view text) {
    // Header lines arrive with their CRLF, and trimming strips it along with any padding around
    // the name and the value.
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) return {};
    const auto last = text.find_last_not_of(" \t\r\n");
    return std::string(text.substr(first, last - first + 1));
}

// Both callbacks receive this as their user pointer. It lives on HttpGet's stack, so it outlives
// curl_easy_perform.
struct Transfer {
    HttpResponse* response;
    std::size_t maxBody;
};

std::size_t OnBody(char* data, std::size_t size, std::size_t count, void* user) {
    auto* transfer = static_cast<Transfer*>(user);
    const std::size_t bytes = size * count;
    auto& body = transfer->response->body;
    // A chunk that would pass the limit is refused whole, so the body keeps only the earlier
    // chunks. With the 1 MiB limit, 1,040,000 bytes held plus a 16,384-byte chunk makes 1,056,384
    // > 1,048,576, and the body stays at 1,040,000.
    if (body.size() + bytes > transfer->maxBody) {
        transfer->response->bodyTooLarge = true;
        return CURL_WRITEFUNC_ERROR; // stop reading a body we would not use
    }
    body.append(data, bytes);
    return bytes;
}

std::size_t OnHeader(char* data, std::size_t size, std::size_t count, void* user) {
    auto* transfer = static_cast<Transfer*>(user);
    const std::size_t bytes = size * count;
    const std::string_view line(data, bytes);
    auto& headers = transfer->response->headers;
    // libcurl passes every header line, including the status line of each reply. The blank line
    // that ends the headers has no colon and is skipped.
    if (line.starts_with("HTTP/")) {
        headers.clear(); // a new reply (after a redirect or 100-continue): keep only the last
    } else if (const auto colon = line.find(':'); colon != std::string_view::npos) {
        headers.emplace_back(Trim(line.substr(0, colon)), Trim(line.substr(colon + 1)));
    }
    return bytes;
}

} // namespace

std::optional<std::string> HttpResponse::Header(std::string_view name) const {
    // Searching from the back returns the last header of that name, for example the later of two
    // Set-Cookie lines.
    for (auto it = headers.rbegin(); it != headers.rend(); ++it)
        if (EqualNoCase(it->first, name)) return it->second;
    return std::nullopt;
}

std::string EncodeQuery(const QueryParameters& parameters) {
    GlobalInit();
    CurlHandle handle(curl_easy_init());
    std::string query;
    const auto escape = [&](const std::string& text) {
        std::string out;
        // A failed escape adds an empty string, so the pair still appears, as "=value" or "key=".
        if (char* escaped = curl_easy_escape(handle.get(), text.data(), static_cast<int>(text.size()))) {
            out = escaped;
            curl_free(escaped);
        }
        return out;
    };
    for (const auto& [key, value] : parameters) {
        if (!query.empty()) query += '&';
        query += escape(key);
        query += '=';
        query += escape(value);
    }
    return query;
}

HttpResponse HttpGet(const HttpRequest& request) {
    GlobalInit();
    HttpResponse response;
    CurlHandle handle(curl_easy_init());
    if (!handle) {
        response.transportError = "curl_easy_init failed";
        return response;
    }
    CURL* curl = handle.get();

    std::string url = request.url;
    if (!request.parameters.empty()) {
        url += url.find('?') == std::string::npos ? '?' : '&';
        url += EncodeQuery(request.parameters);
    }
    HeaderList headers(curl_slist_append(nullptr, "Content-Type: application/x-www-form-urlencoded; charset=UTF-8"));
    Transfer transfer{&response, request.maxBodyBytes};
    char errorText[CURL_ERROR_SIZE] = {};

    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L);
    // NOSIGNAL stops libcurl from using signals for time-outs, which matters on worker threads.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    // Only http and https are allowed, for the first request and for every redirect.
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "https,http");
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "https,http");
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, request.connectTimeoutMs);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, request.totalTimeoutMs);
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers.get());
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 4L);
    // With 0, credentials are not passed on to a different host after a redirect.
    curl_easy_setopt(curl, CURLOPT_UNRESTRICTED_AUTH, 0L);
    curl_easy_setopt(curl, CURLOPT_POSTREDIR, static_cast<long>(CURL_REDIR_POST_301 | CURL_REDIR_POST_302));
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!request.caBundle.empty()) curl_easy_setopt(curl, CURLOPT_CAINFO, request.caBundle.c_str());
    // Sends the header and decodes deflate or gzip replies.
    curl_easy_setopt(curl, CURLOPT_ACCEPT_ENCODING, "deflate,gzip,zlib");
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, OnBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &transfer);
    curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, OnHeader);
    curl_easy_setopt(curl, CURLOPT_HEADERDATA, &transfer);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorText);

    const CURLcode code = curl_easy_perform(curl);
    long status = 0;
    // The status stays 0 when no reply line arrived.
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    response.status = status;
    // A write error caused by the size limit still counts as a reply when a status arrived. The
    // cut body is returned with bodyTooLarge set.
    if (code == CURLE_OK || (code == CURLE_WRITE_ERROR && response.bodyTooLarge && status != 0)) {
        response.transportOk = true;
    } else {
        // The error buffer holds the more specific message; curl_easy_strerror is used when
        // libcurl left the buffer empty.
        response.transportError = errorText[0] ? std::string(errorText) : std::string(curl_easy_strerror(code));
    }
    return response;
}

} // namespace xol
