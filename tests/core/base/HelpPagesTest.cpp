/*
 * Keeps the help pages under resources/help in step with the topic numbers declared in
 * HelpTopics.h, reading both straight from the source tree. topicsInHeader pulls each matching
 * integer constant out of the header with a regex, and helpPages loads every .html file in the
 * help directory. The tests check that the numbers are unique and that each has a page. They also
 * check that each page has a title, a heading and a See also line, that relative links and anchors
 * resolve, and that the contents page links every other page.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace corvena {
namespace {

namespace fs = std::filesystem;

// The help window opens resources/help/<number>.html for every topic number
// named in HelpTopics.h; these tests keep the pages and the numbers in step.

const fs::path kHelpDir = fs::path(CORVENA_SOURCE_DIR) / "resources" / "help";
const fs::path kTopicsHeader =
    fs::path(CORVENA_SOURCE_DIR) / "src" / "core" / "base" / "HelpTopics.h";
// Topic number of the contents page, whose file is therefore 145.html.
constexpr int kContents = 145;

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

struct Topic {
    std::string name;
    int number = 0;
};

// Every "inline constexpr int Name = number;" of the header, so that a
// constant added there without a page makes the tests fail.
std::vector<Topic> topicsInHeader() {
    // Matches only the exact "inline constexpr int Name = digits;" form; a constant written
    // another way, or with a negative value, is not picked up.
    static const std::regex constant(R"(inline\s+constexpr\s+int\s+(\w+)\s*=\s*(\d+)\s*;)");
    const std::string header = readFile(kTopicsHeader);
    std::vector<Topic> topics;
    for (auto it = std::sregex_iterator(header.begin(), header.end(), constant);
         it != std::sregex_iterator(); ++it) {
        topics.push_back({(*it)[1].str(), std::stoi((*it)[2].str())});
    }
    return topics;
}

// The pages by file name ("145.html"), with their text.
std::map<std::string, std::string> helpPages() {
    std::map<std::string, std::string> pages;
    // A missing directory gives an empty map, so the tests that need pages assert the map is
    // non-empty.
    if (!fs::is_directory(kHelpDir)) {
        return pages;
    }
    for (const auto& entry : fs::directory_iterator(kHelpDir)) {
        if (entry.is_regular_file() && entry.path().extension() == ".html") {
            pages[entry.path().filename().string()] = readFile(entry.path());
        }
    }
    return pages;
}

// The text of the first element <tag ...>text</tag>, tags inside it removed
// and blanks trimmed; empty when there is none.
std::string elementText(const std::string& page, const std::string& tag) {
    // The tag name must be followed by ">" or a blank, so "title" does not match "<titles>"; the
    // lazy body stops at the first closing tag of that name.
    const std::regex element("<" + tag + R"((\s[^>]*)?>([\s\S]*?)</)" + tag + ">",
                             std::regex::icase);
    std::smatch match;
    if (!std::regex_search(page, match, element)) {
        return {};
    }
    static const std::regex markup("<[^>]*>");
    std::string text = std::regex_replace(match[2].str(), markup, "");
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) {
        return {};
    }
    const auto last = text.find_last_not_of(" \t\r\n");
    // Trims blanks at both ends, e.g. "\n  Print \n" gives "Print".
    return text.substr(first, last - first + 1);
}

// Every href and src value of the page.
std::vector<std::string> linksOf(const std::string& page) {
    // Only double-quoted values are found; single-quoted or unquoted links are not checked.
    static const std::regex link(R"re(\b(?:href|src)\s*=\s*"([^"]*)")re", std::regex::icase);
    std::vector<std::string> links;
    for (auto it = std::sregex_iterator(page.begin(), page.end(), link);
         it != std::sregex_iterator(); ++it) {
        links.push_back((*it)[1].str());
    }
    return links;
}

bool hasScheme(const std::string& link) {
    // A leading scheme such as "https:" or "mailto:" marks an external link, which the link test
    // skips.
    static const std::regex scheme(R"(^[A-Za-z][A-Za-z0-9+.-]*:)");
    return std::regex_search(link, scheme);
}

bool hasAnchor(const std::string& page, const std::string& anchor) {
    // A plain text search for the attribute in double quotes, so it also matches such text outside
    // a tag.
    return page.find("id=\"" + anchor + "\"") != std::string::npos ||
           page.find("name=\"" + anchor + "\"") != std::string::npos;
}

TEST(HelpPages, TheTopicsHeaderIsReadWhole) {
    const std::vector<Topic> topics = topicsInHeader();
    ASSERT_FALSE(topics.empty()) << kTopicsHeader << " gave no topic constants";
    std::set<int> numbers;
    for (const Topic& topic : topics) {
        EXPECT_TRUE(numbers.insert(topic.number).second)
            << topic.name << " reuses the number " << topic.number;
    }
    // Constants every other test here relies on: the contents and the preview.
    EXPECT_TRUE(numbers.count(kContents));
    EXPECT_TRUE(numbers.count(300));
}

TEST(HelpPages, EveryTopicHasAPage) {
    const std::map<std::string, std::string> pages = helpPages();
    const std::vector<Topic> topics = topicsInHeader();
    ASSERT_FALSE(topics.empty());
    for (const Topic& topic : topics) {
        EXPECT_TRUE(pages.count(std::to_string(topic.number) + ".html"))
            << "topic " << topic.name << " (" << topic.number << ") has no page in " << kHelpDir;
    }
}

TEST(HelpPages, EveryPageHasATitleAHeadingAndASeeAlsoLine) {
    const std::map<std::string, std::string> pages = helpPages();
    ASSERT_FALSE(pages.empty()) << "no pages in " << kHelpDir;
    for (const auto& [name, page] : pages) {
        EXPECT_FALSE(elementText(page, "title").empty()) << name << " has no <title>";
        EXPECT_FALSE(elementText(page, "h1").empty()) << name << " has no <h1>";
        EXPECT_NE(page.find("See also"), std::string::npos) << name << " has no See also line";
    }
}

TEST(HelpPages, EveryRelativeLinkLeadsToAPageOrFileThatExists) {
    const std::map<std::string, std::string> pages = helpPages();
    ASSERT_FALSE(pages.empty());
    for (const auto& [name, page] : pages) {
        for (const std::string& link : linksOf(page)) {
            EXPECT_FALSE(link.empty()) << name << " has an empty link";
            if (link.empty() || hasScheme(link)) {
                continue;
            }
            // Splits "145.html#top" into the file "145.html" and the anchor "top"; a bare "#top"
            // names an anchor in this same page.
            const auto hash = link.find('#');
            const std::string file = link.substr(0, hash);
            const std::string anchor = hash == std::string::npos ? "" : link.substr(hash + 1);
            // A link may not contain "..", so links stay inside the help directory.
            EXPECT_EQ(file.find(".."), std::string::npos) << name << " leaves the help: " << link;
            if (!file.empty()) {
                EXPECT_TRUE(fs::is_regular_file(kHelpDir / file))
                    << name << " links to " << link << ", which does not exist";
            }
            if (!anchor.empty()) {
                // Anchors are checked only in pages the map holds, that is, .html files directly
                // in the help directory.
                const auto target = pages.find(file.empty() ? name : file);
                if (target != pages.end()) {
                    EXPECT_TRUE(hasAnchor(target->second, anchor))
                        << name << " links to " << link << ", whose anchor does not exist";
                }
            }
        }
    }
}

TEST(HelpPages, TheContentsLinkEveryPage) {
    const std::map<std::string, std::string> pages = helpPages();
    const std::string contentsName = std::to_string(kContents) + ".html";
    const auto contents = pages.find(contentsName);
    ASSERT_NE(contents, pages.end()) << "there is no " << contentsName;
    std::set<std::string> linked;
    for (const std::string& link : linksOf(contents->second)) {
        // The fragment is dropped, so a link to any anchor of a page counts as linking that page.
        linked.insert(link.substr(0, link.find('#')));
    }
    for (const auto& [name, page] : pages) {
        if (name != contentsName) {
            EXPECT_TRUE(linked.count(name)) << "the contents do not link " << name;
        }
    }
}

}  // namespace
}  // namespace corvena
