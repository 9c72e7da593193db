#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace native {

// The optional XML file loader: the whole file as a table. An element becomes
// an object with "_name", its attributes as text members, "_text" when it has
// text, and "_children" (a list) when it has child elements. Throws on a
// missing or malformed file, as the client runs it under an error trap.
nlohmann::json loadXmlFile(const std::string& fullPath);

}  // namespace native
