/*
 * Checks how PrintPolicy answers four printing questions: an unknown comment language, a
 * binary-content warning, a form-feed warning, and whether to cancel the remaining jobs. The
 * answer depends on whether the matching preset says Ask, Yes or No. Each parameterised case sets
 * one PresetAnswers field and runs the matching policy call against a FakeMessageHost and a
 * FakeWarningPrompt. It then compares the returned answer, the message boxes shown and whether the
 * prompt was consulted. Asked content warnings go to the prompt and show no message box, while
 * preset answers show a help message with the answer appended. Two further tests cover a policy
 * built without a prompt, and the warning text and help topics.
 */
#include "core/engine/PrintPolicy.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/FakeMessageHost.h"

namespace corvena {
namespace {

/// Records the questions it is asked and answers from a setting.
class FakeWarningPrompt : public ContentWarningPrompt {
public:
    // Records every call so a case can tell whether the Warning dialog was reached, then returns
    // the configured answer whatever the question was.
    bool continuePrinting(ContentWarningKind kind, std::uint32_t code,
                          std::string_view displayName) override {
        // The name is copied into a std::string because the string_view is only known to be valid
        // during the call.
        asked.push_back({kind, code, std::string(displayName)});
        return answer;
    }
    struct Question {
        ContentWarningKind kind;
        std::uint32_t code;
        std::string name;
        // The defaulted equality compares all three fields, which lets a test compare recorded
        // questions with expected ones directly.
        friend bool operator==(const Question&, const Question&) = default;
    };
    std::vector<Question> asked;
    // Starts at true; each parameterised case overwrites it with its promptAnswer.
    bool answer = true;
};

// The expected text for the file name "notes.txt", the same name passed to printUnknownLanguage
// below. Preset cases append " OK." or " Cancel." to it.
const std::string kUnknown =
    "Don't know how to handle comments for notes.txt.  Press OK to print using the 'normal' "
    "font, or Cancel to skip.";

// Selects which PresetAnswers field a case sets and which policy call it makes. This enum is
// separate from FakeWarningPrompt::Question.
enum class Question { UnknownLanguage, Binary, FormFeed, CancelRest };

struct PolicyCase {
    const char* name;
    Question question;
    PresetAnswer preset;
    MessageAnswer userAnswer;  ///< what the user answers a message box, when asked
    bool promptAnswer;         ///< what the user answers the Warning dialog, when asked
    // The value the policy call must return.
    bool expected;
    std::vector<Message> shown;  ///< the message boxes
    bool prompted;               ///< the Warning dialog was shown
};

// Makes GoogleTest print only the case name when a case fails, instead of dumping the whole
// struct.
void PrintTo(const PolicyCase& c, std::ostream* os) {
    *os << c.name;
}

class PrintPolicyTest : public testing::TestWithParam<PolicyCase> {};

TEST_P(PrintPolicyTest, AsksOrAnswersAndTells) {
    const PolicyCase& c = GetParam();
    // Only the field for this case's question gets the case's preset; the other fields keep the
    // values PresetAnswers is built with.
    PresetAnswers answers;
    switch (c.question) {
        case Question::UnknownLanguage:
            answers.unknownLanguage = c.preset;
            break;
        case Question::Binary:
            answers.binaryContent = c.preset;
            break;
        case Question::FormFeed:
            answers.formFeeds = c.preset;
            break;
        case Question::CancelRest:
            answers.cancelRest = c.preset;
            break;
    }
    test::FakeMessageHost messages;
    // Exactly one user answer is queued, and every case's expected shown list holds at most one
    // message box.
    messages.answers.push_back(c.userAnswer);
    FakeWarningPrompt prompt;
    // Only matters where prompted is true. BinaryPresetNo sets it to true yet expects false, which
    // proves a preset answer bypasses the prompt.
    prompt.answer = c.promptAnswer;
    // The prompt is passed by pointer; the no-prompt test further down builds a policy without
    // one.
    PrintPolicy policy(answers, messages, &prompt);

    bool answer = false;
    switch (c.question) {
        case Question::UnknownLanguage:
            answer = policy.printUnknownLanguage("notes.txt");
            break;
        case Question::Binary:
            // The codes 1 and 12 are the character codes reported with the warning; the expected
            // messages rebuild the same text with contentWarningText using these codes.
            answer = policy.continueAfterWarning(ContentWarningKind::Binary, 1, "b.c");
            break;
        case Question::FormFeed:
            answer = policy.continueAfterWarning(ContentWarningKind::FormFeed, 12, "f.c");
            break;
        case Question::CancelRest:
            answer = policy.cancelRest();
            break;
    }
    EXPECT_EQ(answer, c.expected);
    EXPECT_EQ(messages.shown, c.shown);
    // Only whether the prompt was asked is checked, not which question it received.
    EXPECT_EQ(!prompt.asked.empty(), c.prompted);
}

// Builds the informational message a preset answer produces, using helpMessage's default buttons
// rather than the OkCancel the asked unknown-language cases pass.
Message told(std::string text, int topic) {
    return helpMessage(std::move(text), topic);
}

// The Yes/No box that asked cancel-rest cases expect, with title "Corvena" and topic 0. Preset
// cancel-rest cases instead expect an Ok box with " Yes." or " No." appended.
const Message kCancelRest{"Cancel rest of print jobs?", "Corvena", MessageButtons::YesNo, 0};

// For example, UnknownPresetYes queues Cancel as the user's answer yet expects true and a message
// ending " OK.", so the preset wins and no box is answered.
INSTANTIATE_TEST_SUITE_P(
    Questions, PrintPolicyTest,
    testing::Values(
        PolicyCase{"UnknownAskedOk",
                   Question::UnknownLanguage,
                   PresetAnswer::Ask,
                   MessageAnswer::Ok,
                   false,
                   true,
                   {helpMessage(kUnknown, 105, MessageButtons::OkCancel)},
                   false},
        PolicyCase{"UnknownAskedCancel",
                   Question::UnknownLanguage,
                   PresetAnswer::Ask,
                   MessageAnswer::Cancel,
                   false,
                   false,
                   {helpMessage(kUnknown, 105, MessageButtons::OkCancel)},
                   false},
        PolicyCase{"UnknownPresetYes",
                   Question::UnknownLanguage,
                   PresetAnswer::Yes,
                   MessageAnswer::Cancel,
                   false,
                   true,
                   {told(kUnknown + " OK.", 105)},
                   false},
        PolicyCase{"UnknownPresetNo",
                   Question::UnknownLanguage,
                   PresetAnswer::No,
                   MessageAnswer::Ok,
                   false,
                   false,
                   {told(kUnknown + " Cancel.", 105)},
                   false},
        PolicyCase{"BinaryAskedYes",
                   Question::Binary,
                   PresetAnswer::Ask,
                   MessageAnswer::Ok,
                   true,
                   true,
                   {},
                   true},
        PolicyCase{"BinaryAskedNo",
                   Question::Binary,
                   PresetAnswer::Ask,
                   MessageAnswer::Ok,
                   false,
                   false,
                   {},
                   true},
        PolicyCase{"BinaryPresetYes",
                   Question::Binary,
                   PresetAnswer::Yes,
                   MessageAnswer::Ok,
                   false,
                   true,
                   {told(contentWarningText(ContentWarningKind::Binary, 1) + " Yes.", 505)},
                   false},
        PolicyCase{"BinaryPresetNo",
                   Question::Binary,
                   PresetAnswer::No,
                   MessageAnswer::Ok,
                   true,
                   false,
                   {told(contentWarningText(ContentWarningKind::Binary, 1) + " No.", 505)},
                   false},
        PolicyCase{"FormFeedAskedYes",
                   Question::FormFeed,
                   PresetAnswer::Ask,
                   MessageAnswer::Ok,
                   true,
                   true,
                   {},
                   true},
        PolicyCase{"FormFeedPresetNo",
                   Question::FormFeed,
                   PresetAnswer::No,
                   MessageAnswer::Ok,
                   true,
                   false,
                   {told(contentWarningText(ContentWarningKind::FormFeed, 12) + " No.", 270)},
                   false},
        PolicyCase{"FormFeedPresetYes",
                   Question::FormFeed,
                   PresetAnswer::Yes,
                   MessageAnswer::Ok,
                   false,
                   true,
                   {told(contentWarningText(ContentWarningKind::FormFeed, 12) + " Yes.", 270)},
                   false},
        PolicyCase{"CancelRestAskedYes",
                   Question::CancelRest,
                   PresetAnswer::Ask,
                   MessageAnswer::Yes,
                   false,
                   true,
                   {kCancelRest},
                   false},
        PolicyCase{"CancelRestAskedNo",
                   Question::CancelRest,
                   PresetAnswer::Ask,
                   MessageAnswer::No,
                   false,
                   false,
                   {kCancelRest},
                   false},
        PolicyCase{"CancelRestPresetNo",
                   Question::CancelRest,
                   PresetAnswer::No,
                   MessageAnswer::Yes,
                   false,
                   false,
                   {Message{"Cancel rest of print jobs? No.", "Corvena", MessageButtons::Ok, 0}},
                   false},
        PolicyCase{"CancelRestPresetYes",
                   Question::CancelRest,
                   PresetAnswer::Yes,
                   MessageAnswer::No,
                   false,
                   true,
                   {Message{"Cancel rest of print jobs? Yes.", "Corvena", MessageButtons::Ok, 0}},
                   false}),
    [](const auto& info) { return std::string(info.param.name); });

// A policy built with default PresetAnswers and no prompt answers a form-feed warning with false
// and shows no message, because it has nothing to ask.
TEST(PrintPolicyWithoutPrompt, AWarningItCannotAskIsAnsweredNo) {
    test::FakeMessageHost messages;
    PrintPolicy policy(PresetAnswers{}, messages);
    EXPECT_FALSE(policy.continueAfterWarning(ContentWarningKind::FormFeed, 12, "f.c"));
    EXPECT_TRUE(messages.shown.empty());
}

// The warning text embeds the code as "ASCII 200". The topics 505 and 270 are the same ones the
// preset cases above expect.
TEST(ContentWarningText, NamesTheCharacterFound) {
    EXPECT_EQ(contentWarningText(ContentWarningKind::Binary, 200),
              "Source file might be binary (non-text).  Character found is ASCII 200.  Unless you "
              "know that this character is printable, continuing is not recommended.  Do you "
              "wish to continue printing this file?");
    EXPECT_EQ(contentWarningTopic(ContentWarningKind::Binary), 505);
    EXPECT_EQ(contentWarningTopic(ContentWarningKind::FormFeed), 270);
}

}  // namespace
}  // namespace corvena
