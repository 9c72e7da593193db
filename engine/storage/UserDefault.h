#pragma once

#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>

namespace engine {

// The device-wide key-value store: typed entries with defaults, kept in one
// JSON file in the writable folder. Setters change memory; flush() writes the
// file by atomic replace. A file that cannot be read as a JSON object is moved
// aside (to "<file>.corrupt") with a log line and the store starts empty.
class UserDefault {
public:
    static constexpr const char* kFileName = "UserDefault.json";

    // The shared store in FileUtils' writable folder.
    static UserDefault& getInstance();
    // Flushes and drops the shared store (tests, and a change of data folder).
    static void destroyInstance();

    explicit UserDefault(std::string filePath);
    ~UserDefault();
    UserDefault(const UserDefault&) = delete;
    UserDefault& operator=(const UserDefault&) = delete;

    bool getBoolForKey(const std::string& key, bool defaultValue = false) const;
    int getIntegerForKey(const std::string& key, int defaultValue = 0) const;
    float getFloatForKey(const std::string& key, float defaultValue = 0.0f) const;
    double getDoubleForKey(const std::string& key, double defaultValue = 0.0) const;
    std::string getStringForKey(const std::string& key, const std::string& defaultValue = "") const;

    void setBoolForKey(const std::string& key, bool value);
    void setIntegerForKey(const std::string& key, int value);
    void setFloatForKey(const std::string& key, float value);
    void setDoubleForKey(const std::string& key, double value);
    void setStringForKey(const std::string& key, const std::string& value);

    bool hasKey(const std::string& key) const;
    void deleteValueForKey(const std::string& key);

    // Writes the file now; false (and a log line) when it could not be written.
    bool flush();

    const std::string& filePath() const { return _filePath; }

private:
    void load();
    void set(const std::string& key, nlohmann::json value);

    mutable std::mutex _mutex;
    std::string _filePath;
    nlohmann::json _values = nlohmann::json::object();
    bool _dirty = false;
};

}  // namespace engine
