/*
 * Checks checkStartupNames and splitDesktopArguments. checkStartupNames takes the program's
 * arguments as file names, accepting them all or refusing them all with a message.
 * splitDesktopArguments takes a config path off the front of the list and leaves the rest as
 * names. A refusal carries its text, caption, help topic and owner flag, and always comes with an
 * empty name list.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/program/CommandLine.h"

namespace corvena {
namespace {

// An empty argument list is neither accepted nor refused: no names and no refusal message.
TEST(StartupNames, NoneGivenRestoresTheSavedList) {
    const StartupNames names = checkStartupNames({});
    EXPECT_FALSE(names.accepted);
    EXPECT_TRUE(names.names.empty());
    EXPECT_FALSE(names.refusal);
}

// Each argument stays one name, and a blank inside it does not split it.
TEST(StartupNames, EachArgumentIsOneNameBlanksIncluded) {
    const std::vector<std::string> args{"my file.c", "b.pas"};
    const StartupNames names = checkStartupNames(args);
    EXPECT_TRUE(names.accepted);
    EXPECT_EQ(names.names, args);
}

// The joined length counts one blank between the two names. 1000 + 1 + 998 = 1999 is accepted,
// while 1000 + 1 + 999 = 2000 is refused.
TEST(StartupNames, JoinedLengthOf1999IsAcceptedAnd2000Refused) {
    // Two names and the blank between them.
    const std::vector<std::string> fits{std::string(1000, 'a'), std::string(998, 'b')};
    EXPECT_TRUE(checkStartupNames(fits).accepted);
    const std::vector<std::string> tooLong{std::string(1000, 'a'), std::string(999, 'b')};
    const StartupNames refused = checkStartupNames(tooLong);
    EXPECT_FALSE(refused.accepted);
    EXPECT_TRUE(refused.names.empty());
    ASSERT_TRUE(refused.refusal);
    EXPECT_EQ(refused.refusal->text,
              "Command line must be less than 2000 characters long.  No files will be added to "
              "list box.");
    EXPECT_EQ(refused.refusal->caption, "F1 for Help");
    EXPECT_EQ(refused.refusal->helpTopic, 155);
    // The refusal's message is not owned by the main window.
    EXPECT_FALSE(refused.refusal->ownedByMainWindow);
}

// One wildcard among otherwise good names refuses the whole list. Both '*' and '?' are tried.
TEST(StartupNames, AWildcardAnywhereRefusesThemAll) {
    for (const char* pattern : {"*.c", "a?.pas"}) {
        const std::vector<std::string> args{"good.c", pattern};
        const StartupNames refused = checkStartupNames(args);
        EXPECT_FALSE(refused.accepted) << pattern;
        EXPECT_TRUE(refused.names.empty());
        ASSERT_TRUE(refused.refusal);
        EXPECT_EQ(refused.refusal->text,
                  "Wild card characters are not allowed on command line.  No files will be added "
                  "to list box.");
    }
}

// "--config" with its value is taken only before the first name. After a name, "--config" is
// passed on as an ordinary name.
TEST(DesktopArguments, ConfigBeforeTheNamesAndTheRestAreNames) {
    const std::vector<std::string> args{"--config", "/tmp/c.ini", "a.c", "--config", "b.c"};
    const DesktopArguments split = splitDesktopArguments(args);
    EXPECT_EQ(split.configPath, "/tmp/c.ini");
    EXPECT_EQ(split.names, (std::vector<std::string>{"a.c", "--config", "b.c"}));

    // The "--config=value" form works too. "--" ends option parsing and is itself dropped, so the
    // "--config=" after it is a name.
    const std::vector<std::string> ended{"--config=x.ini", "--", "--config=y.c"};
    const DesktopArguments second = splitDesktopArguments(ended);
    EXPECT_EQ(second.configPath, "x.ini");
    EXPECT_EQ(second.names, (std::vector<std::string>{"--config=y.c"}));
}

}  // namespace
}  // namespace corvena
