/*
 * Checks how typed lines are classified and how outgoing commands are built: ClassifyTypedLine
 * gives a kind and a name, CleanTypedLine strips line feeds and tabs, and the builders escape free
 * text but leave names and colours as given.
 */
#include <gtest/gtest.h>

#include "session/typed_commands.h"

// Only a lower-case prefix followed by its blank counts; a bare command, another letter case or a
// missing blank gives Raw, and a leading blank makes the line Plain.
TEST(TypedCommands, LocalCommandsNeedTheExactPrefixWithItsBlank)
{
    const struct
    {
        const char* line;
        TypedKind kind;
        const char* name;
    } cases[] = {
        {"hello", TypedKind::Plain, ""},
        {" /slap bob", TypedKind::Plain, ""},
        {"/slap bob", TypedKind::Slap, "bob"},
        {"/ignore bob", TypedKind::Ignore, "bob"},
        {"/unignore bob", TypedKind::Unignore, "bob"},
        {"/slap", TypedKind::Raw, ""},
        {"/unignore", TypedKind::Raw, ""},
        {"/Ignore bob", TypedKind::Raw, ""},
        {"/ignorebob", TypedKind::Raw, ""},
        {"/whois \"bob\"", TypedKind::Raw, ""},
        {"/", TypedKind::Raw, ""},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.line);
        const TypedLine typed = ClassifyTypedLine(c.line);
        EXPECT_EQ(c.kind, typed.kind);
        EXPECT_EQ(c.name, typed.name);
    }
}

// The name loses quotes only when it both starts and ends with one; a lone quote counts as both,
// so it leaves an empty name.
TEST(TypedCommands, NameAfterThePrefixDropsOnlyAPairOfEnclosingQuotes)
{
    const struct
    {
        const char* line;
        const char* name;
    } cases[] = {
        {"/ignore \"bob\"", "bob"},
        {"/ignore \"bob", "\"bob"},
        {"/ignore bob\"", "bob\""},
        {"/ignore bob  ", "bob  "},
        {"/ignore \"", ""},
        {"/ignore \"\"", ""},
        {"/ignore ", ""},
        {"/ignore \"a b\"", "a b"},
        {"/ignore \"a\"b\"", "a\"b"},
        {"/unignore \"bob\"", "bob"},
        {"/unignore \"", ""},
        {"/slap \"bob\"", "bob"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(c.name, ClassifyTypedLine(c.line).name);
    }
}

TEST(TypedCommands, CleaningRemovesLineFeedsAndTabsOnly)
{
    EXPECT_EQ("a b c", CleanTypedLine("a\n b\t\t c\n"));
    EXPECT_EQ("/slap bob", CleanTypedLine("/sl\tap bob"));
}

TEST(TypedCommands, FreeTextIsEscapedPercentFirstWhileNamesAndColoursStay)
{
    EXPECT_EQ("/send \"<0xFFBB9F8C>hi\"", ChannelMessageCommand(0xFFBB9F8C, "hi"));
    // Percent is escaped before the quote, so 50% becomes 50%25 and a literal %22 becomes %2522
    // rather than reading back as a quote.
    EXPECT_EQ("/send \"<0x0000000A>50%25 %22ok%22 %2522\"",
              ChannelMessageCommand(0x0000000A, "50% \"ok\" %22"));
    EXPECT_EQ("/msg \"a\"b%\" \"say %22x%22\"", WhisperCommand("a\"b%", "say \"x\""));
    EXPECT_EQ("/whois \"b%o\"b\"", WhoisCommand("b%o\"b"));
}

// Only the trailing text is escaped; the victim's name sits between colour tags unchanged.
TEST(TypedCommands, SlapLineColoursTheWordsAndTheVictimAndEscapesOnlyTheText)
{
    EXPECT_EQ("/send \"<0xFF0000FF>slaps <0xFF2153E8>b%b<0xFF0000FF> with a %22big%22 50%25 trout\"",
              SlapCommand("b%b", "a \"big\" 50% trout"));
}
