/*
 * Checks the layer that carries messages, questions and beeps to the user. The tests install a
 * platform for a scope, send calls through ShowWarning and CurrentPlatform, then look at what
 * arrived. The installed platform is shared state, so a scope must end before a test can check
 * that the previous one is back.
 */
#include "platform/Platform.h"
#include "tests/support/RecordingPlatform.h"

#include <gtest/gtest.h>

#include <sstream>

namespace kelvane {
namespace {

TEST(WithFullStop, AddsFullStopOnlyAfterCharactersThatSortAfterIt)
{
    const struct {
        const char* text;
        const char* expected;
    } cases[] = {
        { "", "" }, // empty stays empty
        { "0", "0." }, // digit
        { "File access denied", "File access denied." }, // letter
        { "Invalid numeric input.", "Invalid numeric input." }, // full stop itself
        { "Done!", "Done!" }, // '!' sorts before '.'
        { "(x)", "(x)" }, // ')' sorts before '.'
        { "a/", "a/." }, // '/' sorts after '.'
    };
    // The last character alone decides: "Done!" stays, as '!' sorts before '.', while "a/" gains a
    // stop.
    for (const auto& c : cases)
        EXPECT_EQ(WithFullStop(c.text), c.expected) << c.text;
}

TEST(RecordingPlatform, RecordsMessagesAndRestoresThePreviousPlatform)
{
    Platform* before = &CurrentPlatform();
    {
        test_support::RecordingPlatform recorder;
        EXPECT_EQ(&CurrentPlatform(), &recorder);
        ShowWarning("INPUT ERROR\r\rEnter numeric data only.");
        CurrentPlatform().Beep();
        recorder.answer = true;
        EXPECT_TRUE(CurrentPlatform().AskYesNo("Exit from program?"));
        // Fatal on failure, because the next check indexes messages[0].
        ASSERT_EQ(recorder.messages.size(), 1u);
        EXPECT_EQ(recorder.messages[0],
            (test_support::RecordedMessage {
                MessageKind::Warning, "INPUT ERROR\r\rEnter numeric data only." }));
        EXPECT_EQ(recorder.beeps, 1);
        EXPECT_EQ(recorder.questions, std::vector<std::string> { "Exit from program?" });
    }
    // The recorder's destructor has run by here.
    EXPECT_EQ(&CurrentPlatform(), before);
}

TEST(StreamPlatform, ShowsEachMessageLineOnALineAndAnswersNo)
{
    std::ostringstream out;
    StreamPlatform stream(out);
    {
        PlatformScope installed(stream);
        ShowWarning("INPUT ERROR\r(  Language Index score:  1.2.3  )\r\rEnter numeric data only.");
        EXPECT_FALSE(CurrentPlatform().AskYesNo("Exit from program?"));
    }
    EXPECT_NE(&CurrentPlatform(), &stream);
    // Each '\r' becomes '\n', so the pair leaves a blank line; the question itself writes nothing.
    EXPECT_EQ(out.str(), "INPUT ERROR\n(  Language Index score:  1.2.3  )\n\nEnter numeric data only.\n");
}

} // namespace
} // namespace kelvane
