// Command, control and socket ids of the main window. The numbers are part of the
// program's fixed interface (menus, event table, tests): never renumber them.
#pragma once

enum
{
    ID_LOGIN_AS = 6000,
    ID_LOGOUT = 6001,
    ID_EXIT = 6002,
    ID_USER_INFORMATION = 6003,
    ID_SLAP = 6004,
    ID_IGNORE = 6005,
    ID_IGNORE_LIST = 6006,
    ID_SAVE_CHAT = 6007,
    ID_FREEZE_CHAT = 6008,
    ID_DELETE_CHAT = 6009,
    ID_SELECT_COLOUR = 6010,
    ID_MANUAL_COLOUR = 6011,
    ID_AUTO_LOGIN = 6012,
    ID_SOUND_ON_BEEP = 6013,
    ID_DISABLE_SLAPS = 6014,
    ID_CHANGE_FONT = 6015,
    ID_SELECT_LANGUAGE = 6016,
    ID_ONLINE_README = 6017,
    ID_MAIL_BUGS = 6018,
    ID_ABOUT = 6019,
    ID_USER_LIST = 6020,
    ID_IGNORED_LIST = 6021,
    ID_CHANNEL_CHOICE = 6022,
    ID_CHAT_VIEW = 6023,
    ID_INPUT_LINE = 6024,
    ID_WHISPER_BOX = 6025,
    ID_SOCKET = 6026
};
