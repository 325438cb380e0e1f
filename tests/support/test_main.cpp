// The main() of every test program: a private home, config, data and temp
// folder for the whole process (tests never touch the real home), the
// offscreen Qt platform, and a QApplication so widget tests can run.
#include "support/test_env.h"

#include "platform/settings.h"

#include <QApplication>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace vv::test {

namespace {
std::string g_home;
}

const std::string& testHome() { return g_home; }

}  // namespace vv::test

namespace {

// A test's settings are saved before the next test starts: it may point the
// store elsewhere.
class FinishSettingsWrites : public ::testing::EmptyTestEventListener {
    void OnTestEnd(const ::testing::TestInfo&) override { vv::settings::finishWrites(); }
};

}  // namespace

int main(int argc, char** argv) {
    namespace fs = std::filesystem;
    std::string base = (fs::temp_directory_path() / "vvhome-XXXXXX").string();
    if (!mkdtemp(base.data())) return 2;
    vv::test::g_home = base;
    for (const char* sub : {"/config", "/data", "/tmp"}) fs::create_directories(base + sub);
    setenv("HOME", base.c_str(), 1);
    setenv("XDG_CONFIG_HOME", (base + "/config").c_str(), 1);
    setenv("XDG_DATA_HOME", (base + "/data").c_str(), 1);
    setenv("TMPDIR", (base + "/tmp").c_str(), 1);
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    setenv("LANG", "en_US.UTF-8", 0);

    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new FinishSettingsWrites);
    QApplication app(argc, argv);
    int rc = RUN_ALL_TESTS();
    std::error_code ec;
    fs::remove_all(base, ec);
    return rc;
}
