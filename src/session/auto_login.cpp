// Logging in at start-up with the remembered account.
#include <wx/fileconf.h>

#include "mainwindow/MainFrame.h"
#include "session/account_settings.h"

void MainFrame::RunAutoLogin()
{
    const std::optional<LoginAccount> account = AutoLoginAccount(*m_config);
    if (account)
        ConnectToServer(account->name, account->password, account->server, account->port);
}
