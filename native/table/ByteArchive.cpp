/*
 * Turns a packet body into typed values and back. Every read goes through take, which checks the
 * length and moves the read position, and every write goes through put, which appends bytes. Reads
 * and writes share one failure flag, so a failed read also stops later writes.
 */
#include "native/table/ByteArchive.h"

#include <limits>
#include <optional>

#include "engine/text/Codecs.h"

namespace native {

ByteArchive::ByteArchive(ClientPacket& packet, Encoding encoding)
    : _writable(&packet), _packet(&packet), _encoding(encoding) {}

ByteArchive::ByteArchive(const ClientPacket& packet, Encoding encoding) : _packet(&packet), _encoding(encoding) {}

size_t ByteArchive::remaining() const {
    return _failed ? 0 : _packet->size() - _pos;
}

// The position moves only on success. The pointer goes into the body itself, not a copy, so it
// must be used before the body grows.
bool ByteArchive::take(size_t n, const uint8_t*& at) {
    if (_failed || _packet->size() - _pos < n) {
        _failed = true;
        return false;
    }
    at = _packet->body().data() + _pos;
    _pos += n;
    return true;
}

uint8_t ByteArchive::ReadUInt8() {
    const uint8_t* p = nullptr;
    return take(1, p) ? p[0] : 0;
}

uint16_t ByteArchive::ReadUInt16() {
    const uint8_t* p = nullptr;
    if (!take(2, p)) return 0;
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

uint32_t ByteArchive::ReadUInt32() {
    const uint8_t* p = nullptr;
    if (!take(4, p)) return 0;
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
           (static_cast<uint32_t>(p[3]) << 24);
}

int32_t ByteArchive::ReadInt32() {
    return static_cast<int32_t>(ReadUInt32());
}

bool ByteArchive::ReadBoolean() {
    return ReadUInt8() != 0;
}

// Bytes 02 00 68 69 give "hi" and move the position by 4. A text in the wrong encoding fails after
// its bytes are taken, so the position is already past it.
std::string ByteArchive::ReadString() {
    const uint16_t n = ReadUInt16();
    const uint8_t* p = nullptr;
    if (!take(n, p)) return {};
    const std::string_view raw(reinterpret_cast<const char*>(p), n);
    if (_encoding == ENCODE_UTF8) {
        if (engine::isValidUtf8(raw)) return std::string(raw);
        _failed = true;
        return {};
    }
    std::optional<std::string> text = engine::gb2312ToUtf8(raw);
    if (!text) {
        _failed = true;
        return {};
    }
    return *text;
}

void ByteArchive::put(uint64_t v, size_t n) {
    if (_failed || !_writable) {
        _failed = true;
        return;
    }
    // Lowest byte first: 0x0103 in two bytes goes out as 03 01.
    for (size_t i = 0; i < n; ++i) _writable->body().push_back(static_cast<uint8_t>(v >> (8 * i)));
}

void ByteArchive::WriteUInt8(uint8_t v) {
    put(v, 1);
}

void ByteArchive::WriteUInt16(uint16_t v) {
    put(v, 2);
}

void ByteArchive::WriteUInt32(uint32_t v) {
    put(v, 4);
}

void ByteArchive::WriteInt32(int32_t v) {
    put(static_cast<uint32_t>(v), 4);
}

void ByteArchive::WriteBoolean(bool v) {
    put(v ? 1 : 0, 1);
}

bool ByteArchive::WriteString(std::string_view text) {
    std::string bytes;
    if (_encoding == ENCODE_UTF8) {
        if (engine::isValidUtf8(text))
            bytes = std::string(text);
        else
            _failed = true;
    } else if (std::optional<std::string> gb = engine::utf8ToGb2312(text)) {
        bytes = std::move(*gb);
    } else {
        _failed = true;
    }
    // Checked before the length goes out, so a refused text leaves no bytes in the body.
    if (_failed || bytes.size() > std::numeric_limits<uint16_t>::max()) {
        _failed = true;
        return false;
    }
    put(bytes.size(), 2);
    for (const char c : bytes) put(static_cast<uint8_t>(c), 1);
    return ok();
}

}  // namespace native
