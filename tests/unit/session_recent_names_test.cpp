/*
 * Tests the helpers behind name completion in the chat input: the stored form of a seen name, the
 * order of the recent-name list, the proposal for a partly typed name and the rewrite of an input
 * line after a name command. A proposal searches the recent list from its newest end, skips names
 * the predicate reports as ignored and appends the given suffix. CompleteInputLine hands the typed
 * partial and a suffix to a NameCompleter and builds the new line around its answer.
 */
#include <gtest/gtest.h>

#include "session/recent_names.h"
#include "support/test_support.h"

namespace
{
// Predicate for the cases where no name is ignored.
const NamePredicate kNobodyIgnored = [](const wxString&) { return false; };
} // namespace

TEST(RecentNames, StoredFormDropsOneCaretAndRefusesChannelNames)
{
    const struct
    {
        const char* seen;
        const char* stored; // nullptr: not stored
    } cases[] = {
        {"carol", "carol"}, {"^carol", "carol"}, {"^^carol", "^carol"},
        {"#lobby", nullptr}, {"^#lobby", "#lobby"}, {"", ""},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.seen);
        const std::optional<wxString> stored = RecentNameForm(c.seen);
        // A nullptr row must give no value; any other row must give one.
        ASSERT_EQ(c.stored != nullptr, stored.has_value());
        if (stored)
        {
            EXPECT_EQ(c.stored, *stored);
        }
    }
}

TEST(RecentNames, KnownNameMovesToTheNewestEndOnlyWhenPromoted)
{
    wxArrayString names = Strings({"ann", "bob", "cid"});
    // A name already in the list stays where it is unless promoted, and then moves to the end, the
    // newest position.
    PlaceRecentName(names, "bob", false);
    EXPECT_EQ(Strings({"ann", "bob", "cid"}), names);
    PlaceRecentName(names, "bob", true);
    EXPECT_EQ(Strings({"ann", "cid", "bob"}), names);
    // Comparison is exact: another letter case is another name.
    PlaceRecentName(names, "ANN", false);
    EXPECT_EQ(Strings({"ann", "cid", "bob", "ANN"}), names);
    // The empty name is added once; the promoted second call finds it already at the end.
    PlaceRecentName(names, "", false);
    PlaceRecentName(names, "", true);
    EXPECT_EQ(Strings({"ann", "cid", "bob", "ANN", ""}), names);
}

TEST(RecentNames, ProposalTakesTheNewestMatchThatIsNotIgnored)
{
    const wxArrayString recent = Strings({"alice", "Alan", "al", "bob"});
    const NamePredicate alanIgnored = [](const wxString& name) { return name == "Alan"; };
    const struct
    {
        const char* partial;
        std::optional<wxString> sole;
        bool ignoreAlan;
        const char* expected;
    } cases[] = {
        {"", std::nullopt, false, "bob\""},      // every entry matches nothing typed
        {"", wxString("zed"), false, "zed\""},   // the one selected user wins
        {"a", wxString("zed"), false, "al\""},   // ... but only while nothing is typed
        {"al", std::nullopt, false, "al\""},
        {"ala", std::nullopt, false, "Alan\""},  // shorter entries never match
        {"ALI", std::nullopt, false, "alice\""}, // written as stored, not as typed
        {"ala", std::nullopt, true, "ala\""},    // the only match is ignored
        {"ali", std::nullopt, true, "alice\""},
        {"xy", std::nullopt, false, "xy\""},
        {"bob\" hi", std::nullopt, false, "bob\" hi"}, // a closed name stays as typed
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.partial);
        // The suffix "\"" is appended to whatever is proposed, unless the typed text already holds
        // a closed name.
        EXPECT_EQ(c.expected, ProposeName(c.partial, "\"", c.sole, recent,
                                          c.ignoreAlan ? alanIgnored : kNobodyIgnored));
    }
    // With nothing typed and no recent names, only the suffix is returned.
    EXPECT_EQ("\" ", ProposeName("", "\" ", std::nullopt, wxArrayString(), kNobodyIgnored));
}

TEST(RecentNames, InputLineIsRewrittenAfterEachNameCommand)
{
    // Marks what the completer was asked, so the cases show the partial and the suffix.
    const NameCompleter complete = [](const wxString& partial, const wxString& suffix) {
        return "[" + partial + "]" + suffix;
    };
    const struct
    {
        const char* typed;
        const char* text; // nullptr: no rewrite
        // selectionStart is the prefix length, plus one for the opening quote, plus the partial's
        // length: "/whois x" gives 7 + 1 + 1 = 9.
        long selectionStart;
    } cases[] = {
        {"/msg ", "/msg \"[]\" ", 6},
        {"/MSG al", "/MSG \"[al]\" ", 8},
        {"/msg \"al", "/msg \"[al]\" ", 8},
        {"/beep \"", "/beep \"[]\"", 7},
        {"/whois x", "/whois \"[x]\"", 9},
        {"/slap a", "/slap \"[a]\"", 8},
        {"/ignore a", "/ignore \"[a]\"", 10},
        {"/unignore \"a\" b", "/unignore \"[a\" b]\"", 15},
        {"/msg", nullptr, 0},
        {"/msgbob", nullptr, 0},
        {" /msg ", nullptr, 0},
        {"/join ", nullptr, 0},
        {"hello", nullptr, 0},
        {"", nullptr, 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.typed);
        const std::optional<InputCompletion> result = CompleteInputLine(c.typed, complete);
        ASSERT_EQ(c.text != nullptr, result.has_value());
        if (!result)
            continue;
        // /msg lines get a quote and a blank as suffix, the other commands only the quote. The
        // command word matches in any case but needs a blank after it. An opening quote already
        // typed is not repeated.
        EXPECT_EQ(c.text, result->text);
        EXPECT_EQ(c.selectionStart, result->selectionStart);
    }
}
