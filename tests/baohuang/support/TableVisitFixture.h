#pragma once

#include <gtest/gtest.h>

#include <any>
#include <memory>
#include <string>
#include <vector>

#include "baohuang/Loader.h"
#include "baohuang/models/GameCore.h"
#include "baohuang/models/GameEventEnum.h"
#include "engine/2d/Layer.h"
#include "engine/2d/Scene.h"
#include "engine/base/Director.h"
#include "engine/base/MainQueue.h"
#include "engine/event/Event.h"
#include "hall/HallFixture.h"
#include "native/Runtime.h"
#include "native/table/GameTable.h"
#include "TableVisit.h"

namespace testsupport {

struct Posted {
    std::string name;
    std::any payload;
    template <typename T>
    const T& as() const {
        const T* p = std::any_cast<T>(&payload);
        if (!p) throw std::logic_error(name + " carries another payload");
        return *p;
    }
};

// One table visit: a hall context, a running scene, a started game on a room
// session, and the visit's game core with its client at a table where I sit
// on chair 2. Every game event posted is recorded in order.
class TableVisitFixture : public hall::test::HallFixture, protected TableVisit {
protected:
    void SetUp() override {
        openScene();
        hall::test::HallFixture::SetUp();
        beginVisit();
        recorder = engine::Layer::create();
        scene->addChild(recorder);
        for (const auto& e : baohuang::gameEventTable()) {
            const std::string name = e.name;
            baohuang::addEvent(name, recorder.get(), [this, name](engine::EventCustom* ev) {
                posted.push_back({name, ev->getUserData()});
            });
        }
    }
    void TearDown() override {
        endVisit();
        hall::test::HallFixture::TearDown();
        recorder.reset();
        closeScene();
    }

    std::vector<std::string> names() const {
        std::vector<std::string> out;
        for (const auto& p : posted) out.push_back(p.name);
        return out;
    }
    int exits() const {
        return static_cast<int>(rt->callLog().find("theGameAppRuntime", "Exit").size());
    }
    std::shared_ptr<native::TableUser> seat(int chair, int64_t id) {
        auto u = std::make_shared<native::TableUser>(id);
        table->SetChair(chair, u);
        return u;
    }

    std::shared_ptr<engine::Layer> recorder;
    std::vector<Posted> posted;
};

}  // namespace testsupport
