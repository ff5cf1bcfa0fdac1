#pragma once
#include <filesystem>
#include <memory>

#include <gtest/gtest.h>

#include "TemplateTestProbe.h"
#include "engine/assets/Resources.h"
#include "engine/assets/TemplateLoader.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace qv::test {

/// Points the asset root at tests/data/templates, registers the test components, silences
/// stderr and gives each test a fresh World and an empty template cache. Restores the root.
class TemplateTestFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        savedRoot = Resources::Root();
        wasQuiet = Log::IsQuiet();
        Resources::SetRoot(std::filesystem::path(QV_TEST_DATA) / "templates");
        Log::SetQuiet(true);
        RegisterTemplateTestComponents();
        TemplateLoader::ClearCache();
        HookLog().clear();
        world = std::make_unique<World>();
    }
    void TearDown() override {
        world.reset();
        TemplateLoader::ClearCache();
        Resources::SetRoot(savedRoot);
        Log::SetQuiet(wasQuiet);
    }

    std::unique_ptr<World> world;

  private:
    std::filesystem::path savedRoot;
    bool wasQuiet = false;
};

}  // namespace qv::test
