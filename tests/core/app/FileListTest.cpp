/*
 * Tests the list of files the program keeps and its clipboard helpers. addFile makes each path
 * absolute against a base directory, normalises it, refuses an exact duplicate and keeps the list
 * sorted without regard to case, while addEntry adds raw text. Removing entries moves or clears
 * the selection, removeClipboardEntry drops the clipboard's line, and clipboardChecksum sums
 * bytes.
 */
#include "core/app/FileList.h"

#include <gtest/gtest.h>

namespace corvena {
namespace {

TEST(FileList, SortedWithoutRegardToCaseWithPathsKept) {
    FileList list;
    EXPECT_TRUE(list.addFile("/src/ZED.C", "/"));
    EXPECT_TRUE(list.addFile("/src/abc.c", "/"));
    EXPECT_TRUE(list.addFile("/src/Mid.c", "/"));
    EXPECT_EQ(list.entries(), (std::vector<std::string>{"/src/abc.c", "/src/Mid.c", "/src/ZED.C"}));
}

TEST(FileList, DuplicatesAreExactAbsolutePaths) {
    FileList list;
    EXPECT_TRUE(list.addFile("a.c", "/home/u/src"));
    EXPECT_FALSE(list.addFile("/home/u/src/a.c", "/"));
    // "./x/../a.c" under /home/u/src normalises to /home/u/src/a.c, which is already present, so
    // it is refused. "A.C" differs in case and is accepted, since duplicates compare exactly.
    EXPECT_FALSE(list.addFile("./x/../a.c", "/home/u/src"));
    EXPECT_TRUE(list.addFile("A.C", "/home/u/src"));  // another file on this file system
    EXPECT_EQ(list.entries(), (std::vector<std::string>{"/home/u/src/A.C", "/home/u/src/a.c"}));
}

TEST(FileList, LongPathsAndBlanksAreKeptWhole) {
    FileList list;
    const std::string deep = "/" + std::string(300, 'd') + "/my file.c";
    list.addFile(deep, "/");
    EXPECT_EQ(list.at(0), deep);
}

TEST(FileList, RemovingKeepsASelection) {
    FileList list;
    list.addEntry("a");
    list.addEntry("b");
    list.addEntry("c");
    list.select(2);
    // Removing the selected last entry moves the selection to the new last one, index 1; once the
    // list is empty there is no selection.
    list.removeAt(2);
    EXPECT_EQ(list.selection(), std::optional<std::size_t>(1));
    list.removeAt(0);
    list.removeAt(0);
    EXPECT_EQ(list.selection(), std::nullopt);
}

TEST(FileList, RemoveClipboardEntryIgnoresCaseAndKeepsTheDescription) {
    FileList list;
    list.addEntry("/a.c");
    list.addEntry("From Clipboard, Rtrvd 14:05:09");
    ClipboardState clipboard;
    clipboard.entryText = "FROM CLIPBOARD, RTRVD 14:05:09";
    clipboard.description = "kept";
    // The entry is matched without regard to case. Afterwards the clipboard's entry text is
    // cleared while its description is left alone.
    removeClipboardEntry(list, clipboard);
    EXPECT_EQ(list.entries(), std::vector<std::string>{"/a.c"});
    EXPECT_TRUE(clipboard.entryText.empty());
    EXPECT_EQ(clipboard.description, "kept");
}

TEST(ClipboardChecksum, SumsBytesToTheFirstNul) {
    // Bytes count as unsigned and the sum stops at the first NUL: "abc" is 97+98+99 = 294, "ab\0c"
    // gives 195, and 0xFF adds 255 rather than -1.
    EXPECT_EQ(clipboardChecksum("abc"), 294);
    EXPECT_EQ(clipboardChecksum(std::string("ab\0c", 4)), 195);
    EXPECT_EQ(clipboardChecksum("\xFF"), 255);
    EXPECT_EQ(clipboardChecksum(""), 0);
}

}  // namespace
}  // namespace corvena
