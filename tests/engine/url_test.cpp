/*
 * Checks URL parsing and two decisions about URLs: whether one may carry keys, and whether a
 * redirect may be followed. Each test walks a table and prints the row's URL on failure, so a
 * broken row can be found at once. The parser has to name the host that a connection would really
 * go to, since a decision made about any other host is worthless.
 */
#include "engine/network/Url.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using engine::parseUrl;

TEST(Url, ReadsTheHostLibcurlWouldReach) {
    struct Row {
        const char* url;
        const char* scheme;  // nullptr: not a URL any check may pass
        const char* host;
        // Without an explicit port the scheme decides: 443 for https, 80 for http, 21 for ftp and
        // 0 for file, which has no host either.
        int port;
        bool loopback;
    };
    for (const Row& r : std::vector<Row>{
             {"https://api.example.com/v2?x=1", "https", "api.example.com", 443, false},
             {"HTTPS://API.Example.COM:8443/x", "https", "api.example.com", 8443, false},
             {"https://127.0.0.1@evil.com/", "https", "evil.com", 443, false},
             {"http://user:pw@127.0.0.1:8080/", "http", "127.0.0.1", 8080, true},
             {"http://127.evil.com/", "http", "127.evil.com", 80, false},
             {"http://127.0.0.1.evil.com/", "http", "127.0.0.1.evil.com", 80, false},
             {"http://127.0.0.1%2Eevil.com/", "http", "127.0.0.1.evil.com", 80, false},
             {"http://%31%32%37.0.0.1/", "http", "127.0.0.1", 80, true},
             {"http://127.1/", "http", "127.0.0.1", 80, true},
             {"http://0x7f000001/", "http", "127.0.0.1", 80, true},
             {"http://127.255.0.9/", "http", "127.255.0.9", 80, true},
             {"http://128.0.0.1/", "http", "128.0.0.1", 80, false},
             {"http://[::1]:80/", "http", "[::1]", 80, true},
             {"http://[0:0:0:0:0:0:0:1]/", "http", "[::1]", 80, true},
             {"http://[::2]/", "http", "[::2]", 80, false},
             {"http://LOCALHOST:9/", "http", "localhost", 9, true},
             {"https://api.example.com#@evil.com", "https", "api.example.com", 443, false},
             {"https://api.example.com?@evil.com", "https", "api.example.com", 443, false},
             {"ftp://127.0.0.1/", "ftp", "127.0.0.1", 21, true},
             {"file:///etc/passwd", "file", "", 0, false},
             {"https://evil.com\\@api.example.com/", nullptr, "", 0, false},
             {"https://api.example.com /x", nullptr, "", 0, false},
             {"https://api.example.com\t/x", nullptr, "", 0, false},
             {"http://127.0.0.1:99999/", nullptr, "", 0, false},
             {"javascript:alert(1)", nullptr, "", 0, false},
             {"/v2/User/Guest2", nullptr, "", 0, false},
             {"api.example.com/v2", nullptr, "", 0, false},
             {"", nullptr, "", 0, false},
         }) {
        const auto u = parseUrl(r.url);
        // Refused rows stop here, since their null scheme must not reach the string comparison
        // below.
        if (!r.scheme) {
            EXPECT_FALSE(u) << r.url;
            continue;
        }
        // The lines below dereference the result, so a failed parse has to end the test.
        ASSERT_TRUE(u) << r.url;
        EXPECT_EQ(u->scheme, r.scheme) << r.url;
        EXPECT_EQ(u->host, r.host) << r.url;
        EXPECT_EQ(u->port, r.port) << r.url;
        EXPECT_EQ(u->isLoopback(), r.loopback) << r.url;
    }
}

TEST(Url, HttpsOrLoopbackIsWhatMayCarryKeys) {
    struct Row {
        const char* url;
        bool allowed;
    };
    for (const Row& r : std::vector<Row>{{"https://api.example.com/v2", true},
                                         {"HTTPS://api.example.com", true},
                                         {"http://127.0.0.1:8080", true},
                                         {"HTTP://127.0.0.1", true},
                                         {"http://localhost/v2", true},
                                         {"http://[::1]:80/", true},
                                         {"http://api.example.com/v2", false},
                                         {"http://127.evil.com/", false},
                                         {"http://127.0.0.1@evil.com/", false},
                                         {"http://127.0.0.1.evil.com/", false},
                                         {"http://127.0.0.1%2Eevil.com/", false},
                                         {"http://10.0.0.1/", false},
                                         {"ftp://127.0.0.1/", false},
                                         {"https:///", false},
                                         {"", false}}) {
        EXPECT_EQ(engine::isHttpsOrLoopback(r.url), r.allowed) << r.url;
    }
}

TEST(Url, RedirectsNeverLeaveHttps) {
    struct Row {
        const char* from;
        const char* to;
        bool allowed;
    };
    // From https only https may follow; loopback, which may carry keys over plain http, is no
    // exception here. From http both http and https are fine, but ftp is not.
    for (const Row& r : std::vector<Row>{{"https://a.com/", "https://b.com/", true},
                                         {"https://a.com/", "http://a.com/", false},
                                         {"https://a.com/", "HTTP://127.0.0.1/", false},
                                         {"http://a.com/", "https://a.com/", true},
                                         {"http://a.com/", "http://b.com/", true},
                                         {"http://a.com/", "ftp://a.com/", false},
                                         {"https://a.com/", "file:///etc/passwd", false}}) {
        const auto from = parseUrl(r.from);
        const auto to = parseUrl(r.to);
        // Both ends must parse, even the file URL, so that a refusal comes from the redirect rule
        // and not from the parser.
        ASSERT_TRUE(from && to) << r.from << " -> " << r.to;
        EXPECT_EQ(engine::redirectAllowed(*from, *to), r.allowed) << r.from << " -> " << r.to;
    }
}

}  // namespace
