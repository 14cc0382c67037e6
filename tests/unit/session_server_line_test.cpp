/*
 * Checks SplitServerLine against a table of lines and the arguments each must give, comparing the
 * count and then each argument, with the bracketed line in every failure message.
 */
#include <vector>

#include <gtest/gtest.h>

#include "session/server_line.h"

TEST(SplitServerLine, SplitsOnBlanksWithQuotedArguments)
{
    // Only spaces separate, so a tab stays inside a word; a quote opens only at an argument's
    // start and closes it at once, so "ab"cd gives ab and cd; an unclosed quote runs to the end of
    // the line.
    const struct
    {
        const char* line;
        std::vector<const char*> args;
    } cases[] = {
        {"", {""}},
        {"   ", {""}},
        {"/send bob hi", {"/send", "bob", "hi"}},
        {" /send bob", {"", "/send", "bob"}},
        {"a   b", {"a", "b"}},
        {"a b   ", {"a", "b"}},
        {"a\tb c", {"a\tb", "c"}},
        {"/send bob \"hello  there \"", {"/send", "bob", "hello  there "}},
        {"\"ab\"cd e", {"ab", "cd", "e"}},
        {"\"ab\"\"cd\"", {"ab", "cd"}},
        {"a\"b c\"", {"a\"b", "c\""}},
        {"a \"\" b", {"a", "", "b"}},
        {"a \"\"", {"a", ""}},
        {"a \"rest of  line", {"a", "rest of  line"}},
        {"a \"", {"a", ""}},
        {"\"\" ", {""}},
    };
    for (const auto& c : cases)
    {
        const wxArrayString args = SplitServerLine(c.line);
        ASSERT_EQ(c.args.size(), args.size()) << '[' << c.line << ']';
        for (size_t i = 0; i < args.size(); ++i)
            EXPECT_EQ(wxString(c.args[i]), args[i]) << '[' << c.line << "] #" << i;
    }
}
