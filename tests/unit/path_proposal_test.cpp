#include <cstdlib>

#include <gtest/gtest.h>

#include "mainwindow/path_proposal.h"

TEST(PathProposal, PercentVariablesExpandOnlyWhenSet)
{
    setenv("VEXO_TEST_WINDIR", "/opt/win", 1);
    unsetenv("VEXO_TEST_UNSET");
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
    setenv("windir", "/opt/win", 1);
    EXPECT_EQ("/opt/win/Media/notify.wav", ExpandPercentVariables(DefaultBeepSoundPath()));
    unsetenv("windir");
    EXPECT_EQ("%windir%/Media/notify.wav", ExpandPercentVariables(DefaultBeepSoundPath()));
}
