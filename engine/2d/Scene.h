#pragma once

#include <memory>

#include "engine/2d/Node.h"

namespace engine {

// The root of what the director shows; as large as the window in design points.
class Scene : public Node {
public:
    static std::shared_ptr<Scene> create();
    static std::shared_ptr<Scene> createWithSize(const Size& size);
    bool init() override;
    virtual bool initWithSize(const Size& size);
    const char* getTypeName() const override { return "Scene"; }

protected:
    std::shared_ptr<Node> createCloneInstance() const override { return Scene::create(); }
};

}  // namespace engine
