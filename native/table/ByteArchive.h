#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "native/table/ClientPacket.h"

namespace native {

// Sequential reads and writes of a packet body: little-endian integers, a
// Boolean as one byte, texts as a U16 byte length followed by the text in the
// archive's encoding (UTF-8 on our side).
//
// A read past the end, or a text that cannot be converted, fails the archive:
// the read answers 0 (false, an empty text) and every later read fails too,
// so a decoder reads all its fields and checks ok() once at the end.
class ByteArchive {
public:
    enum Encoding { ENCODE_UTF8 = 0, ENCODE_GB2312 = 1 };

    // Reads from the start of the body and appends writes to its end.
    ByteArchive(ClientPacket& packet, Encoding encoding);
    // Read-only: writes fail the archive.
    ByteArchive(const ClientPacket& packet, Encoding encoding);

    uint8_t ReadUInt8();
    uint16_t ReadUInt16();
    uint32_t ReadUInt32();
    int32_t ReadInt32();
    bool ReadBoolean();
    std::string ReadString();

    void WriteUInt8(uint8_t v);
    void WriteUInt16(uint16_t v);
    void WriteUInt32(uint32_t v);
    void WriteInt32(int32_t v);
    void WriteBoolean(bool v);
    // False (and the archive failed) when the text cannot be encoded or is
    // longer than a U16 length can say.
    bool WriteString(std::string_view text);

    bool ok() const { return !_failed; }
    bool failed() const { return _failed; }
    size_t position() const { return _pos; }
    size_t remaining() const;

private:
    bool take(size_t n, const uint8_t*& at);
    void put(uint64_t v, size_t n);

    ClientPacket* _writable = nullptr;
    const ClientPacket* _packet = nullptr;
    Encoding _encoding;
    size_t _pos = 0;
    bool _failed = false;
};

}  // namespace native
