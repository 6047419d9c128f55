#pragma once

#include "tools/host/VstPluginInstance.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

// The built plug-in library, as a host finds it on disk.
inline std::string getPluginLibraryPath()
{
    return VESMAR_PLUGIN_LIBRARY;
}

// Whether this build of the plug-in has its editor.
inline constexpr bool pluginHasEditor = VESMAR_PLUGIN_HAS_EDITOR != 0;

// A fresh instance of the built plug-in, loaded through its entry point.
inline std::unique_ptr<vesmarhost::VstPluginInstance> loadPluginUnderTest()
{
    std::string error;
    auto instance = vesmarhost::VstPluginInstance::load (getPluginLibraryPath(), error);
    EXPECT_NE (instance, nullptr) << error;
    return instance;
}

// Each test gets its own instance.
class PluginTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        plugin = loadPluginUnderTest();
        ASSERT_NE (plugin, nullptr);
    }

    std::unique_ptr<vesmarhost::VstPluginInstance> plugin;
};
