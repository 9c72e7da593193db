#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace engine {

// An absolute URL as libcurl reads it, so that every host check agrees with
// the address the HTTP client would really reach.
struct Url {
    std::string scheme;  // lower case
    std::string host;    // lower case, percent-decoded; IPv4 in dotted form, IPv6 in brackets; "" for file:
    int port = 0;        // the given port, else the scheme's default; 0 when the scheme has none

    bool isHttps() const { return scheme == "https"; }
    bool isWeb() const { return scheme == "http" || scheme == "https"; }
    // The host is this machine: localhost, 127.0.0.0/8 or ::1.
    bool isLoopback() const;
    // Scheme, host and port are the same.
    bool sameOrigin(const Url& other) const;
};

// Nothing for text that is not an absolute URL, and for text with a backslash,
// white space or a control character: parsers differ on those (a browser reads
// "https://a.com\@b.com" as a.com, libcurl as b.com), so no check may pass them.
std::optional<Url> parseUrl(std::string_view text);

// "localhost", an IPv4 address in 127.0.0.0/8, or ::1 (with or without brackets).
bool isLoopbackHost(std::string_view host);

// An http or https address, that is https or on loopback. What may carry
// session keys and signatures.
bool isHttpsOrLoopback(std::string_view url);

// Whether a request to `from` may follow a redirect to `to`: only to http or
// https, and from https only to https.
bool redirectAllowed(const Url& from, const Url& to);

}  // namespace engine
