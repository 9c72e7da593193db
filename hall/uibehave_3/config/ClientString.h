#pragma once

#include <map>
#include <string>
#include <string_view>

// The hall's shared user-facing texts, by key. Texts may hold placeholders
// between dollar signs ("$GameName$") that the showing screen fills.
namespace hall::ClientString {

const std::map<std::string_view, std::string_view, std::less<>>& table();
bool has(std::string_view key);
// The text of a key; an unknown key is logged and comes back as the key itself
// so a screen shows something recognisable instead of nothing.
std::string get(std::string_view key);

// Every occurrence of "$name$" replaced; other placeholders stay as they are.
std::string replacePlaceholder(std::string text, std::string_view name, std::string_view value);

}  // namespace hall::ClientString
