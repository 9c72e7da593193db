#pragma once

#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/2d/Node.h"
#include "engine/cocostudio/ActionTimeline.h"

namespace engine {

// Builds node trees and timelines from layout files. The code names a layout
// "ui/x.csb"; the file read is "ui/x.json" through the search paths (format:
// res/README.md). A missing or broken file gives nothing and a log line;
// callers log their own text as well.
class CSLoader {
public:
    static std::shared_ptr<Node> createNode(const std::string& filename);
    // The file's timeline; nothing when the file has none or cannot be read.
    static std::shared_ptr<cocostudio::timeline::ActionTimeline> createTimeline(const std::string& filename);

    // The same from an already parsed document; `what` names it in messages.
    static std::shared_ptr<Node> createNodeFromJson(const nlohmann::json& doc, const std::string& what,
                                                    std::string* error);
};

}  // namespace engine
