#pragma once

#include <cstdint>
#include <vector>

namespace native {

// One game packet of the table protocol, in either direction: the opcodes
// that route it and the body that a ByteArchive reads or writes.
class ClientPacket {
public:
    ClientPacket() = default;
    ClientPacket(int mainOpcode, int assistOpcode, int subOpcode)
        : _mainOpcode(mainOpcode), _assistOpcode(assistOpcode), _subOpcode(subOpcode) {}
    ClientPacket(int mainOpcode, int assistOpcode, int subOpcode, std::vector<uint8_t> body)
        : _mainOpcode(mainOpcode), _assistOpcode(assistOpcode), _subOpcode(subOpcode), _body(std::move(body)) {}

    int GetMainOpcode() const { return _mainOpcode; }
    int GetAssistOpcode() const { return _assistOpcode; }
    int GetSubOpcode() const { return _subOpcode; }

    const std::vector<uint8_t>& body() const { return _body; }
    std::vector<uint8_t>& body() { return _body; }
    size_t size() const { return _body.size(); }

    friend bool operator==(const ClientPacket&, const ClientPacket&) = default;

private:
    int _mainOpcode = 0;
    int _assistOpcode = 0;
    int _subOpcode = 0;
    std::vector<uint8_t> _body;
};

}  // namespace native
