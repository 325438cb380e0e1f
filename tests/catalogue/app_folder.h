// A temporary application folder for the list files of one test.
#pragma once

#include "platform/files.h"
#include "support/test_env.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vv::test {

class AppFolderTest : public ::testing::Test {
protected:
    void SetUp() override { platform::setApplicationFolder(app.path()); }
    void TearDown() override { platform::setApplicationFolder({}); }

    std::string file(const char* name) const { return app / name; }
    // A line "True"/"False" with CR LF for every row of the type list (the
    // catalogue's 55, then the platform's types); `unchecked` rows (1-based)
    // "False". `rows` 55: a file stored before the platform's types existed.
    static std::string selectionFile(const std::vector<int>& unchecked, int rows = 65) {
        std::string out;
        for (int row = 1; row <= rows; ++row) {
            bool off = false;
            for (int u : unchecked) off = off || u == row;
            out += off ? "False\r\n" : "True\r\n";
        }
        return out;
    }

    TempDir app;
};

}  // namespace vv::test
