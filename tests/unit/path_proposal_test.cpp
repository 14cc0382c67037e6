/*
 * Checks how %NAME% variables in a proposed path are expanded from the environment, and that the
 * default beep sound path uses such a variable with forward slashes.
 */
#include <cstdlib>

#include <gtest/gtest.h>

#include "mainwindow/path_proposal.h"
#include "support/test_support.h"

// Only a name that is set is replaced. Otherwise the "%" is kept and the scan goes on from the
// next "%". For example, "100%%VEXO_TEST_WINDIR%" keeps the first "%", because the empty name
// between the two is not set, then expands the rest. "$HOME" is not a variable here.
TEST(PathProposal, PercentVariablesExpandOnlyWhenSet)
{
    const ScopedEnv windir("VEXO_TEST_WINDIR", "/opt/win"), unset("VEXO_TEST_UNSET", nullptr);
    const struct
    {
        const char* text;
        const char* expanded;
    } cases[] = {
        {"%VEXO_TEST_WINDIR%/Media/notify.wav", "/opt/win/Media/notify.wav"},
        {"%VEXO_TEST_UNSET%/a.wav", "%VEXO_TEST_UNSET%/a.wav"},
        {"100%%VEXO_TEST_WINDIR%", "100%/opt/win"},
        {"%VEXO_TEST_UNSET%VEXO_TEST_WINDIR%", "%VEXO_TEST_UNSET/opt/win"},
        {"a%%b", "a%%b"},
        {"50% off", "50% off"},
        {"$HOME/a.wav", "$HOME/a.wav"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.expanded, ExpandPercentVariables(c.text)) << c.text;
}

TEST(PathProposal, DefaultBeepSoundUsesThisPlatformsSeparators)
{
    {
        const ScopedEnv windir("windir", "/opt/win");
        EXPECT_EQ("/opt/win/Media/notify.wav", ExpandPercentVariables(DefaultBeepSoundPath()));
    }
    // With windir unset, the marker is left in the path as it stands.
    const ScopedEnv noWindir("windir", nullptr);
    EXPECT_EQ("%windir%/Media/notify.wav", ExpandPercentVariables(DefaultBeepSoundPath()));
}
