/*
 * Keeps named secrets in memory and seals them with AES-256-GCM into one file, secrets.bin. open
 * picks the key, from the setting or from a key file, and load fills the map; put and remove
 * change the map and have save rewrite the whole file. A file that does not open is left in place
 * and marked unreadable, and the next save moves it aside before writing. An empty _path means
 * that nothing can be saved.
 */
#include "native/SecretStore.h"

#include <openssl/evp.h>
#include <openssl/rand.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/text/Codecs.h"

namespace native {

namespace {
// File layout: magic in bytes 0-3, nonce in 4-15, tag in 16-31, ciphertext from 32. The array has
// no closing NUL, so its length is passed wherever it is used.
constexpr char kMagic[4] = {'V', 'S', 'K', '1'};
constexpr size_t kNonce = 12, kTag = 16, kKey = 32;

// The same setting gives the same key at each start. Changing the salt, the round count or the
// hash would lock out files already sealed this way.
std::vector<unsigned char> deriveKey(const std::string& material) {
    // A fixed salt: the setting is already a per-installation key, this only
    // spreads it to the cipher's key size.
    static const unsigned char salt[] = "vesk.secret-store.v1";
    std::vector<unsigned char> key(kKey);
    PKCS5_PBKDF2_HMAC(material.data(), int(material.size()), salt, sizeof(salt) - 1, 10000, EVP_sha256(), int(kKey),
                      key.data());
    return key;
}
}  // namespace

// Clears all earlier state first, so the store can be opened again on another folder. A key
// setting wins, and the key file is then not touched.
void SecretStore::open(const std::string& folder, const std::string& keyMaterial) {
    _values.clear();
    _key.clear();
    _unreadable = false;
    _damagedAtOpen = false;
    std::string dir = folder;
    if (!dir.empty() && dir.back() != '/') dir += '/';
    _path = dir + "secrets.bin";
    if (!keyMaterial.empty()) {
        _key = deriveKey(keyMaterial);
    } else {
        const std::string keyPath = dir + "secret.key";
        auto existing = engine::readWholeFile(keyPath);
        if (existing && existing->size() == kKey) {
            _key.assign(existing->begin(), existing->end());
            ::chmod(keyPath.c_str(), 0600);
        } else {
            // A key file that is there but is no key (cut short, grown, empty,
            // unreadable) may still be the only way into the sealed file: it is
            // kept aside, and only then does a new key take its place.
            std::error_code ec;
            // symlink_status looks at the name itself, so a dangling link counts as present. So
            // does a status that cannot be read, which is the cautious side to err on.
            if (std::filesystem::symlink_status(keyPath, ec).type() != std::filesystem::file_type::not_found) {
                // Under a name of its own: an earlier kept copy is never written over.
                const std::string aside = engine::keepDamagedCopy(keyPath);
                if (aside.empty()) {
                    engine::cclog(
                        "secret store: the key file is not a valid key and cannot be moved aside; "
                        "secrets are not kept");
                    // With no path, save refuses to write, so nothing gets sealed under a key that
                    // was never stored.
                    _path.clear();
                    return;
                }
                engine::cclog("secret store: the key file is not a valid key; it is kept as " + aside +
                              " and a new key is made");
                _damagedAtOpen = true;
            }
            _key.resize(kKey);
            // The new key must be on disk before it seals anything, or the next start could not
            // open the file.
            if (RAND_bytes(_key.data(), int(kKey)) != 1 ||
                !engine::atomicWriteFile(keyPath, std::string(_key.begin(), _key.end()))) {
                engine::cclog("secret store: cannot create the key file; secrets are not kept");
                _path.clear();
                _key.clear();
                return;
            }
        }
    }
    // After a new key replaced a bad one, an existing secrets.bin normally fails here too, and
    // save will later keep it aside.
    if (!load()) _damagedAtOpen = true;
}

// Returns false when the file is too short or has the wrong magic, when it fails decryption, or
// when it holds no JSON object. In these cases the map stays empty and _unreadable is set.
bool SecretStore::load() {
    auto bytes = engine::readWholeFile(_path);
    // No bytes to read counts as an empty store, not as damage.
    if (!bytes) return true;
    const std::string& b = *bytes;
    // The header alone takes 4 + 12 + 16 = 32 bytes; a 100-byte file leaves 68 for the ciphertext.
    if (b.size() < sizeof(kMagic) + kNonce + kTag || b.compare(0, 4, kMagic, 4) != 0) {
        engine::cclog("secret store: unreadable file, starting empty");
        _unreadable = true;
        return false;
    }
    const auto* nonce = reinterpret_cast<const unsigned char*>(b.data() + 4);
    const auto* tag = nonce + kNonce;
    const auto* ct = tag + kTag;
    const int ctLen = int(b.size() - 4 - kNonce - kTag);
    std::string plain(size_t(ctLen), '\0');
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    int len = 0, fin = 0;
    // The order matters: the nonce length is set before key and nonce, and the tag before the
    // final step. That step succeeds only if the tag matches, so a wrong key or a changed byte
    // rejects the whole file.
    bool ok = ctx && EVP_DecryptInit_ex(ctx, EVP_aes_256_gcm(), nullptr, nullptr, nullptr) == 1 &&
              EVP_CIPHER_CTX_ctrl(ctx, EVP_CTRL_GCM_SET_IVLEN, int(kNonce), nullptr) == 1 &&
              EVP_DecryptInit_ex(ctx, nullptr, nullptr, _key.data(), nonce) == 1 &&
              EVP_DecryptUpdate(ctx, reinterpret_cast<unsigned char*>(plain.data()), &len, ct, ctLen) == 1 &&
              EVP_CIPHER_CTX_ctrl(ctx, EVP_CTRL_GCM_SET_TAG, int(kTag), const_cast<unsigned char*>(tag)) == 1 &&
              EVP_DecryptFinal_ex(ctx, reinterpret_cast<unsigned char*>(plain.data()) + len, &fin) == 1;
    EVP_CIPHER_CTX_free(ctx);
    if (!ok) {
        engine::cclog("secret store: the file does not open with this key, starting empty");
        _unreadable = true;
        return false;
    }
    plain.resize(size_t(len + fin));
    // With exceptions turned off, bad JSON gives a discarded value, which the object check below
    // catches.
    auto j = nlohmann::json::parse(plain, nullptr, false);
    OPENSSL_cleanse(plain.data(), plain.size());
    if (!j.is_object()) {
        engine::cclog("secret store: unreadable contents, starting empty");
        _unreadable = true;
        return false;
    }
    for (auto it = j.begin(); it != j.end(); ++it)
        if (it.value().is_string()) _values[it.key()] = it.value().get<std::string>();
    return true;
}

// Returns true only once the file is written. After a false the change is still in the map, and
// the next save that succeeds includes it.
bool SecretStore::save() {
    if (_path.empty() || _key.size() != kKey) return false;
    if (_unreadable) {
        // What could not be opened (another key, a damaged file) is kept
        // beside the new file rather than written over.
        std::error_code ec;
        // The file may have gone since open; then there is nothing to move and an empty `aside` is
        // no failure.
        const bool there = std::filesystem::symlink_status(_path, ec).type() != std::filesystem::file_type::not_found;
        const std::string aside = there ? engine::keepDamagedCopy(_path) : std::string();
        if (there && aside.empty()) {
            engine::cclog("secret store: cannot move the unreadable file aside; nothing is written");
            return false;
        }
        engine::cclog("secret store: the unreadable file is kept as " + aside);
        // Cleared only after the move, so a failed move is tried again at the next save.
        _unreadable = false;
    }
    std::string plain = nlohmann::json(_values).dump();
    unsigned char nonce[kNonce], tag[kTag];
    // Each save needs a fresh nonce: GCM loses its protection if one is reused with the same key.
    if (RAND_bytes(nonce, int(kNonce)) != 1) return false;
    std::string ct(plain.size(), '\0');
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    int len = 0, fin = 0;
    // The tag exists only after the final step. GCM adds no padding, so an empty map, "{}", gives
    // 2 bytes of ciphertext and a 34-byte file.
    bool ok = ctx && EVP_EncryptInit_ex(ctx, EVP_aes_256_gcm(), nullptr, nullptr, nullptr) == 1 &&
              EVP_CIPHER_CTX_ctrl(ctx, EVP_CTRL_GCM_SET_IVLEN, int(kNonce), nullptr) == 1 &&
              EVP_EncryptInit_ex(ctx, nullptr, nullptr, _key.data(), nonce) == 1 &&
              EVP_EncryptUpdate(ctx, reinterpret_cast<unsigned char*>(ct.data()), &len,
                                reinterpret_cast<const unsigned char*>(plain.data()), int(plain.size())) == 1 &&
              EVP_EncryptFinal_ex(ctx, reinterpret_cast<unsigned char*>(ct.data()) + len, &fin) == 1 &&
              EVP_CIPHER_CTX_ctrl(ctx, EVP_CTRL_GCM_GET_TAG, int(kTag), tag) == 1;
    EVP_CIPHER_CTX_free(ctx);
    OPENSSL_cleanse(plain.data(), plain.size());
    if (!ok) return false;
    ct.resize(size_t(len + fin));
    std::string out(kMagic, 4);
    out.append(reinterpret_cast<const char*>(nonce), kNonce);
    out.append(reinterpret_cast<const char*>(tag), kTag);
    out += ct;
    if (!engine::atomicWriteFile(_path, out)) {
        engine::cclog("secret store: cannot write " + _path);
        return false;
    }
    return true;
}

bool SecretStore::put(const std::string& name, const std::string& secret) {
    if (!isOpen()) return false;
    // An empty secret means removal, so put never stores an empty value.
    if (secret.empty()) return remove(name);
    // The sealed record is JSON text: a value that is not UTF-8 could not be
    // written, and kept in memory it would stop every later save.
    if (!engine::isValidUtf8(name) || !engine::isValidUtf8(secret)) {
        engine::cclog("secret store: a secret that is not UTF-8 text is not kept");
        return false;
    }
    _values[name] = secret;
    return save();
}

std::optional<std::string> SecretStore::get(const std::string& name) const {
    auto it = _values.find(name);
    if (it == _values.end()) return std::nullopt;
    return it->second;
}

bool SecretStore::remove(const std::string& name) {
    if (!isOpen()) return false;
    // An unknown name is a success without a write, so it does not cause an unreadable file to be
    // moved aside.
    if (_values.erase(name) == 0) return true;
    return save();
}

}  // namespace native
