/*
 * Reads an XML file with pugixml and turns its root element, through the recursive toTable, into
 * nested JSON objects. Load and depth errors are thrown with the file path in the text.
 */
#include "native/XmlLoader.h"

#include <pugixml.hpp>
#include <stdexcept>
#include <string>

namespace native {

namespace {
// The table is built by recursion, a level of the stack per element level, so
// deeper nesting than this is a malformed file.
constexpr int kMaxDepth = 256;

nlohmann::json toTable(const pugi::xml_node& n, const std::string& fullPath, int depth = 0) {
    // The root has depth 0, so an element at depth 256 still passes and one at 257 throws.
    if (depth > kMaxDepth)
        throw std::runtime_error("xml load err: " + fullPath + ": elements nested deeper than " +
                                 std::to_string(kMaxDepth) + " levels");
    nlohmann::json t = nlohmann::json::object();
    t["_name"] = n.name();
    // Attributes are written after "_name", so an attribute of that same name would replace the
    // tag name.
    for (const auto& a : n.attributes()) t[a.name()] = a.value();
    std::string text;
    nlohmann::json kids = nlohmann::json::array();
    for (const auto& c : n.children()) {
        if (c.type() == pugi::node_element)
            kids.push_back(toTable(c, fullPath, depth + 1));
        else if (c.type() == pugi::node_pcdata || c.type() == pugi::node_cdata)
            text += c.value();
    }
    if (!text.empty()) t["_text"] = text;
    if (!kids.empty()) t["_children"] = kids;
    return t;
}
}  // namespace

nlohmann::json loadXmlFile(const std::string& fullPath) {
    pugi::xml_document doc;
    auto r = doc.load_file(fullPath.c_str());
    if (!r) throw std::runtime_error("xml load err: " + fullPath + ": " + r.description());
    auto root = doc.document_element();
    if (!root) throw std::runtime_error("xml load err: " + fullPath + ": no element");
    return toTable(root, fullPath);
}

}  // namespace native
