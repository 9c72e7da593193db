/*
 * Splits addresses into scheme, host and port with libcurl's own parser and answers the questions
 * the HTTP client asks about them. parseUrl() brings scheme and host to lower case and fills in
 * default ports, so the comparisons in sameOrigin() and the scheme checks can be plain ones. A
 * text that does not parse fails isHttpsOrLoopback().
 */
#include "engine/network/Url.h"

#include <arpa/inet.h>
#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <memory>

namespace engine {

namespace {

struct CurlFree {
    void operator()(char* p) const { curl_free(p); }
};
struct UrlHandleFree {
    void operator()(CURLU* u) const { curl_url_cleanup(u); }
};

// Nothing when the URL lacks that part. The text is libcurl's own allocation, copied and then
// released with curl_free().
std::optional<std::string> part(CURLU* u, CURLUPart what, unsigned flags = 0) {
    char* raw = nullptr;
    if (curl_url_get(u, what, &raw, flags) != CURLUE_OK || !raw) return std::nullopt;
    std::unique_ptr<char, CurlFree> owned(raw);
    return std::string(raw);
}

std::string lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    return s;
}

}  // namespace

std::optional<Url> parseUrl(std::string_view text) {
    if (text.empty()) return std::nullopt;
    // Unsigned, so bytes from 0x80 up are not taken for control characters.
    for (const unsigned char c : text) {
        if (c == '\\' || c <= 0x20 || c == 0x7f) return std::nullopt;
    }
    std::unique_ptr<CURLU, UrlHandleFree> u(curl_url());
    if (!u) return std::nullopt;
    // libcurl needs a terminating zero, which a string_view does not promise.
    const std::string copy(text);
    // Any scheme parses (the web pages' check must see "intent:" to refuse it);
    // a relative address does not.
    if (curl_url_set(u.get(), CURLUPART_URL, copy.c_str(), CURLU_NON_SUPPORT_SCHEME) != CURLUE_OK) return std::nullopt;
    Url url;
    url.scheme = lower(part(u.get(), CURLUPART_SCHEME).value_or(""));
    if (url.scheme.empty()) return std::nullopt;
    url.host = lower(part(u.get(), CURLUPART_HOST).value_or(""));
    if (const auto port = part(u.get(), CURLUPART_PORT, CURLU_DEFAULT_PORT)) {
        try {
            url.port = std::stoi(*port);
        } catch (const std::exception&) {
            url.port = 0;
        }
    }
    return url;
}

// Judges the text alone and looks up no name.
bool isLoopbackHost(std::string_view host) {
    std::string h = lower(std::string(host));
    if (h == "localhost") return true;
    // "[::1]" becomes "::1", the form inet_pton() reads.
    if (h.size() > 2 && h.front() == '[' && h.back() == ']') h = h.substr(1, h.size() - 2);
    in_addr v4{};
    if (inet_pton(AF_INET, h.c_str(), &v4) == 1) return (ntohl(v4.s_addr) >> 24) == 127;
    in6_addr v6{};
    if (inet_pton(AF_INET6, h.c_str(), &v6) == 1) return IN6_IS_ADDR_LOOPBACK(&v6);
    return false;
}

bool Url::isLoopback() const {
    return isLoopbackHost(host);
}

bool Url::sameOrigin(const Url& other) const {
    return scheme == other.scheme && host == other.host && port == other.port;
}

bool isHttpsOrLoopback(std::string_view text) {
    const auto url = parseUrl(text);
    if (!url || !url->isWeb() || url->host.empty()) return false;
    return url->isHttps() || url->isLoopback();
}

bool redirectAllowed(const Url& from, const Url& to) {
    if (!to.isWeb() || to.host.empty()) return false;
    return !from.isHttps() || to.isHttps();
}

}  // namespace engine
