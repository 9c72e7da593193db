#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace hall::test {

// A loopback HTTP server that records each request exactly as it arrived on
// the wire (method, raw path and query, raw body) and answers from a table.
// A canned answer with `silent` set never answers, for time-outs.
class RecordingServer {
public:
    // The target stays undecoded, so tests can compare percent-encoding exactly. "/a?b=1" has the
    // path "/a" and the query "b=1"; without a '?' the path is the whole target and the query is
    // empty.
    struct Recorded {
        std::string method, target, body;
        std::string path() const { return target.substr(0, target.find('?')); }
        std::string query() const {
            const size_t q = target.find('?');
            return q == std::string::npos ? "" : target.substr(q + 1);
        }
    };
    // The defaults are also the answer for a path without an entry in the table.
    struct Canned {
        int status = 200;
        std::string body = R"({"IsSuccess":true})";
        bool silent = false;
    };

    RecordingServer() {
        _fd = ::socket(AF_INET, SOCK_STREAM, 0);
        int one = 1;
        ::setsockopt(_fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(_fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
        ::listen(_fd, 64);
        socklen_t len = sizeof a;
        ::getsockname(_fd, reinterpret_cast<sockaddr*>(&a), &len);
        // The address was bound with port 0, so the real port is known only after getsockname().
        _port = ntohs(a.sin_port);
        _thread = std::thread([this] { run(); });
    }
    // The accept thread is joined first because it alone adds to _workers; after that the list is
    // fixed and can be walked without a lock.
    ~RecordingServer() {
        _stop = true;
        _thread.join();
        for (auto& t : _workers) t.join();
        ::close(_fd);
    }

    std::string base() const { return "http://127.0.0.1:" + std::to_string(_port); }
    // Keyed by path alone: GET and POST to one path get the same answer, and a second call
    // replaces the first.
    void answer(const std::string& path, Canned c) {
        std::lock_guard l(_m);
        _canned[path] = std::move(c);
    }
    // Returns a copy, so the caller can walk it while workers go on recording.
    std::vector<Recorded> requests() const {
        std::lock_guard l(_m);
        return _requests;
    }
    // Forgets the recorded requests only; canned answers stay in force.
    void clear() {
        std::lock_guard l(_m);
        _requests.clear();
    }

private:
    void run() {
        while (!_stop) {
            pollfd p{_fd, POLLIN, 0};
            if (::poll(&p, 1, 20) <= 0) continue;
            const int c = ::accept(_fd, nullptr, nullptr);
            if (c < 0) continue;
            _workers.emplace_back([this, c] { serve(c); });
        }
    }
    // Reads until `n` bytes are buffered or the peer goes; false on stop.
    bool fill(int c, std::string& buf, size_t n) {
        char chunk[4096];
        while (buf.size() < n && !_stop) {
            pollfd p{c, POLLIN, 0};
            if (::poll(&p, 1, 20) <= 0) continue;
            const ssize_t r = ::recv(c, chunk, sizeof chunk, 0);
            if (r <= 0) return false;
            // One recv() may bring more than was asked for, so the buffer can end up longer than
            // `n`.
            buf.append(chunk, static_cast<size_t>(r));
        }
        return !_stop;
    }
    void serve(int c) {
        std::string buf;
        size_t end;
        while ((end = buf.find("\r\n\r\n")) == std::string::npos) {
            // Asks for just one byte more than it holds, because the length of the head is not
            // known yet.
            if (!fill(c, buf, buf.size() + 1)) return (void)::close(c);
        }
        const std::string head = buf.substr(0, end);
        size_t length = 0;
        for (size_t pos = 0; pos < head.size();) {
            size_t nl = head.find("\r\n", pos);
            if (nl == std::string::npos) nl = head.size();
            std::string line = head.substr(pos, nl - pos);
            // Header names are case-insensitive, so lines are lowered before the comparison;
            // "content-length:" is 15 characters, and the number follows.
            for (auto& ch : line) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
            if (line.rfind("content-length:", 0) == 0) length = std::stoul(line.substr(15));
            pos = nl + 2;
        }
        // The body starts 4 bytes after `end`, past the blank line: a head of 100 bytes and a body
        // of 20 need 124 bytes in all.
        if (!fill(c, buf, end + 4 + length)) return (void)::close(c);
        Recorded r;
        const size_t sp1 = head.find(' '), sp2 = head.find(' ', sp1 + 1);
        r.method = head.substr(0, sp1);
        // For "GET /a?b=1 HTTP/1.1" the blanks are at 3 and 10, so the target is the 6 characters
        // from 4 on.
        r.target = head.substr(sp1 + 1, sp2 - sp1 - 1);
        r.body = buf.substr(end + 4, length);
        Canned canned;
        {
            std::lock_guard l(_m);
            // Recorded before the reply is sent, so a client that has its answer can rely on the
            // request being listed.
            _requests.push_back(r);
            if (auto it = _canned.find(r.path()); it != _canned.end()) canned = it->second;
        }
        if (canned.silent) {
            while (!_stop) std::this_thread::sleep_for(std::chrono::milliseconds(10));
            ::close(c);
            return;
        }
        const std::string reply = "HTTP/1.1 " + std::to_string(canned.status) +
                                  " X\r\nContent-Type: application/json\r\nConnection: close\r\nContent-Length: " +
                                  std::to_string(canned.body.size()) + "\r\n\r\n" + canned.body;
        ::send(c, reply.data(), reply.size(), MSG_NOSIGNAL);
        ::close(c);
    }

    int _fd = -1;
    int _port = 0;
    std::atomic<bool> _stop{false};
    std::thread _thread;
    std::vector<std::thread> _workers;
    mutable std::mutex _m;
    std::map<std::string, Canned> _canned;
    std::vector<Recorded> _requests;
};

}  // namespace hall::test
