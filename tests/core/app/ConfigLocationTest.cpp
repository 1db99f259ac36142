/*
 * Tests how the program picks the path of its settings file and prepares that path for use. A
 * table of cases feeds fixed inputs to resolveConfigPath. Each case starts from the fully filled
 * set made by allSet and clears or changes a few fields, so it shows which rule wins once the
 * higher-priority inputs are gone. Separate tests check three more things: createParentDirectory
 * builds missing folders and reports a blocking file, and gatherConfigPathInputs fills the inputs
 * from the process environment and the running executable. EnvironmentScope puts back each
 * environment variable those tests touch.
 */
#include "core/app/ConfigLocation.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "support/Process.h"
#include "support/ScanHarness.h"

namespace corvena {
namespace {

// One row of the table: a readable name that also becomes the test name, the inputs, and the exact
// path expected.
struct LocationCase {
    const char* name;
    ConfigPathInputs inputs;
    std::string expected;
};

// Lets GoogleTest print a failing case by its name instead of dumping the structure's bytes.
void PrintTo(const LocationCase& c, std::ostream* os) {
    *os << c.name;
}

// Fills every input, so the option wins; cases remove the higher-priority inputs to reach the
// lower rules. executableDirIsSystem and executableDirHasConfig keep the values ConfigPathInputs
// gives them, and the expected paths below rely on those values letting a writable executable
// directory be chosen.
ConfigPathInputs allSet() {
    ConfigPathInputs inputs;
    inputs.configOption = "/opt/given.ini";
    inputs.configVariable = "/env/chosen.ini";
    inputs.executableDir = "/usr/local/bin";
    inputs.executableDirWritable = true;
    inputs.xdgConfigHome = "/xdg";
    inputs.home = "/home/ann";
    return inputs;
}

// Takes any callable (an abbreviated function template) and applies it to a fresh copy of allSet,
// so each case starts from the same baseline and states only its differences.
ConfigPathInputs with(auto change) {
    ConfigPathInputs inputs = allSet();
    change(inputs);
    return inputs;
}

class ConfigLocationTest : public ::testing::TestWithParam<LocationCase> {};

TEST_P(ConfigLocationTest, ChoosesPath) {
    EXPECT_EQ(resolveConfigPath(GetParam().inputs), GetParam().expected);
}

// The expected paths give the order of choice. First a non-empty option, then a non-empty
// variable. Next the executable directory, when it is writable and not a system folder, or when it
// is a system folder that already holds the file. Then an absolute XDG directory plus corvena,
// then home plus .config/corvena, then the executable directory even when read-only, and last the
// bare file name in the current directory. An empty string counts the same as an absent value.
INSTANTIATE_TEST_SUITE_P(
    Cases, ConfigLocationTest,
    ::testing::Values(
        LocationCase{"option first", allSet(), "/opt/given.ini"},
        LocationCase{"relative option kept", with([](auto& i) { i.configOption = "my.ini"; }),
                     "my.ini"},
        LocationCase{"variable without option", with([](auto& i) { i.configOption.reset(); }),
                     "/env/chosen.ini"},
        LocationCase{"empty option counts as unset", with([](auto& i) { i.configOption = ""; }),
                     "/env/chosen.ini"},
        LocationCase{"writable executable directory", with([](auto& i) {
                         i.configOption.reset();
                         i.configVariable.reset();
                     }),
                     "/usr/local/bin/CORV20.INI"},
        LocationCase{"a system folder of programs keeps no new settings", with([](auto& i) {
                         i.configOption.reset();
                         i.configVariable.reset();
                         i.executableDirIsSystem = true;
                     }),
                     "/xdg/corvena/CORV20.INI"},
        LocationCase{"a system folder's existing settings are used", with([](auto& i) {
                         i.configOption.reset();
                         i.configVariable.reset();
                         i.executableDirIsSystem = true;
                         i.executableDirHasConfig = true;
                     }),
                     "/usr/local/bin/CORV20.INI"},
        LocationCase{"empty variable counts as unset", with([](auto& i) {
                         i.configOption.reset();
                         i.configVariable = "";
                     }),
                     "/usr/local/bin/CORV20.INI"},
        LocationCase{"executable in root directory", with([](auto& i) {
                         i.configOption.reset();
                         i.configVariable.reset();
                         // Checks that joining adds a single separator: "/" plus the file name
                         // gives "/CORV20.INI", not a doubled slash.
                         i.executableDir = "/";
                     }),
                     "/CORV20.INI"},
        LocationCase{"read-only executable directory uses XDG", with([](auto& i) {
                         i.configOption.reset();
                         i.configVariable.reset();
                         i.executableDirWritable = false;
                     }),
                     "/xdg/corvena/CORV20.INI"},
        LocationCase{"XDG with trailing slash", with([](auto& i) {
                         i.configOption.reset();
                         i.configVariable.reset();
                         i.executableDirWritable = false;
                         // The trailing slash must be dropped when joining, so "/xdg/" still
                         // yields "/xdg/corvena/CORV20.INI".
                         i.xdgConfigHome = "/xdg/";
                     }),
                     "/xdg/corvena/CORV20.INI"},
        LocationCase{"no XDG uses home", with([](auto& i) {
                         i.configOption.reset();
                         i.configVariable.reset();
                         i.executableDirWritable = false;
                         i.xdgConfigHome.reset();
                     }),
                     "/home/ann/.config/corvena/CORV20.INI"},
        LocationCase{"empty XDG uses home", with([](auto& i) {
                         i.configOption.reset();
                         i.configVariable.reset();
                         i.executableDirWritable = false;
                         i.xdgConfigHome = "";
                     }),
                     "/home/ann/.config/corvena/CORV20.INI"},
        LocationCase{"relative XDG is ignored", with([](auto& i) {
                         i.configOption.reset();
                         i.configVariable.reset();
                         i.executableDirWritable = false;
                         // Only an absolute XDG value is used; "relative/dir" is passed over in
                         // favour of home.
                         i.xdgConfigHome = "relative/dir";
                     }),
                     "/home/ann/.config/corvena/CORV20.INI"},
        LocationCase{"no home falls back to executable directory", with([](auto& i) {
                         i.configOption.reset();
                         i.configVariable.reset();
                         i.executableDirWritable = false;
                         i.xdgConfigHome.reset();
                         // With neither XDG nor home, the read-only executable directory is used
                         // rather than the current directory.
                         i.home.reset();
                     }),
                     "/usr/local/bin/CORV20.INI"},
        LocationCase{"nothing known uses current directory", ConfigPathInputs{}, "CORV20.INI"}),
    [](const auto& info) { return test::testName(info.param.name); });

// Given a file path, the whole chain of parent folders is created but not the file itself. A
// second call on folders that already exist succeeds, and so does a bare file name with no parent.
TEST(CreateParentDirectory, MakesEveryMissingLevel) {
    test::TempDir dir;
    ASSERT_FALSE(dir.path().empty());
    std::string error;
    EXPECT_TRUE(createParentDirectory(dir.file("a/b/corvena/CORV20.INI"), &error)) << error;
    EXPECT_TRUE(std::filesystem::is_directory(dir.file("a/b/corvena")));
    EXPECT_FALSE(std::filesystem::exists(dir.file("a/b/corvena/CORV20.INI")));
    // Existing directories are fine.
    EXPECT_TRUE(createParentDirectory(dir.file("a/b/corvena/CORV20.INI"), &error)) << error;
    EXPECT_TRUE(createParentDirectory("CORV20.INI", &error)) << error;
}

TEST(CreateParentDirectory, FileInTheWayIsReported) {
    test::TempDir dir;
    ASSERT_FALSE(dir.path().empty());
    // A plain file named "a" sits where a folder is needed, so creation must fail and the error
    // text must name that path.
    std::ofstream(dir.file("a")) << "x";
    std::string error;
    EXPECT_FALSE(createParentDirectory(dir.file("a/corvena/CORV20.INI"), &error));
    EXPECT_NE(error.find(dir.file("a")), std::string::npos) << error;
}

/// Sets or unsets one environment variable for the scope.
class EnvironmentScope {
public:
    // Saves the current value, if any, before changing it so the destructor can put it back. Only
    // the pointer to the name is kept, so the name must outlive the object.
    EnvironmentScope(const char* name, const char* value) : m_name(name) {
        if (const char* old = std::getenv(name)) {
            m_old = old;
        }
        if (value != nullptr) {
            ::setenv(name, value, 1);
        } else {
            ::unsetenv(name);
        }
    }
    ~EnvironmentScope() {
        if (m_old) {
            ::setenv(m_name, m_old->c_str(), 1);
        } else {
            ::unsetenv(m_name);
        }
    }

private:
    const char* m_name;
    // Empty when the variable was unset beforehand, which makes the destructor unset it again
    // instead of setting an empty value.
    std::optional<std::string> m_old;
};

// Sets the settings variable and HOME and removes XDG_CONFIG_HOME, then checks that each lands
// unchanged in its field. The removed variable gives no value rather than an empty one.
TEST(GatherConfigPathInputs, TakesEnvironmentAndExecutable) {
    EnvironmentScope config("CORVENA_CONFIG", "/env/chosen.ini");
    EnvironmentScope xdg("XDG_CONFIG_HOME", nullptr);
    EnvironmentScope home("HOME", "/home/test");
    ConfigPathInputs inputs = gatherConfigPathInputs(std::string("given.ini"));
    EXPECT_EQ(inputs.configOption, "given.ini");
    EXPECT_EQ(inputs.configVariable, "/env/chosen.ini");
    EXPECT_EQ(inputs.xdgConfigHome, std::nullopt);
    EXPECT_EQ(inputs.home, "/home/test");
    // The test binary's own directory.
    EXPECT_EQ(inputs.executableDir,
              std::filesystem::read_symlink("/proc/self/exe").parent_path().string());
}

// With HOME removed, the home field must still be filled from some source other than the
// environment. The test checks only that the value is present and non-empty, and that passing no
// option leaves configOption empty.
TEST(GatherConfigPathInputs, HomeFallsBackToPasswordDatabase) {
    EnvironmentScope home("HOME", nullptr);
    ConfigPathInputs inputs = gatherConfigPathInputs(std::nullopt);
    EXPECT_EQ(inputs.configOption, std::nullopt);
    ASSERT_TRUE(inputs.home.has_value());
    EXPECT_FALSE(inputs.home->empty());
}

}  // namespace
}  // namespace corvena
