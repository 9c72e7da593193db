#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace native {

// Remembered passwords and bank passwords. The file holds only ciphertext
// (AES-256-GCM, a fresh nonce per write) and is owner-only (0600). The key
// comes from the setting given to the store or, without one, from a per-user
// key file (0600) made once with random bytes. A platform port plugs its
// keychain in here instead.
class SecretStore {
public:
    // folder: the user's folder; keyMaterial: the configured key (any text;
    // it is stretched), empty to use the key file.
    void open(const std::string& folder, const std::string& keyMaterial = "");
    bool isOpen() const { return !_path.empty(); }
    bool put(const std::string& name, const std::string& secret);
    std::optional<std::string> get(const std::string& name) const;
    bool remove(const std::string& name);
    const std::string& path() const { return _path; }
    // The last open found the key file or the sealed file damaged (kept aside or unreadable).
    bool damagedAtOpen() const { return _damagedAtOpen; }

private:
    bool load();
    bool save();
    std::string _path;
    // The file on disk did not open; it is moved aside before the first write.
    bool _unreadable = false;
    bool _damagedAtOpen = false;
    std::vector<unsigned char> _key;
    std::map<std::string, std::string> _values;
};

}  // namespace native
