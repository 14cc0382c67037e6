// vexo-lobby: a lobby on 127.0.0.1 for trying the client by hand.
//   vexo-lobby [--port N] [--demo]
// Accounts: demo/demo and alice/secret. With --demo, simulated players keep the
// channel busy. Ends on Ctrl+C or SIGTERM.
#include <pthread.h>
#include <signal.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <thread>

#include "lobby_world.h"
#include "test_lobby.h"

namespace {

void Usage()
{
    std::fprintf(stderr, "usage: vexo-lobby [--port N] [--demo]\n");
}

}  // namespace

int main(int argc, char** argv)
{
    long port = 17171;
    bool demo = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--demo") == 0) {
            demo = true;
        } else if (std::strcmp(argv[i], "--port") == 0 && i + 1 < argc) {
            char* end = nullptr;
            port = std::strtol(argv[++i], &end, 10);
            if (*end != '\0' || port < 1 || port > 65535) {
                Usage();
                return 2;
            }
        } else {
            Usage();
            return std::strcmp(argv[i], "--help") == 0 ? 0 : 2;
        }
    }

    // The signals wait for sigwait below; every thread started later inherits the mask.
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);

    testlobby::TestLobby lobby;
    testlobby::LobbyWorld world(lobby, demo, std::random_device{}());
    world.Attach();
    if (!lobby.Start(static_cast<std::uint16_t>(port))) {
        std::fprintf(stderr, "vexo-lobby: cannot listen on 127.0.0.1:%ld: %s\n", port,
                     std::strerror(errno));
        return 1;
    }
    std::printf("vexo-lobby listening on 127.0.0.1:%u%s; accounts demo/demo, alice/secret\n",
                static_cast<unsigned>(lobby.Port()), demo ? " with demo players" : "");
    std::fflush(stdout);

    std::atomic<bool> stop{false};
    std::thread pump([&] {
        while (!stop) {
            world.Pump(testlobby::LobbyWorld::Clock::now());
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
        }
    });

    int received = 0;
    sigwait(&signals, &received);
    stop = true;
    pump.join();
    lobby.Stop();
    return 0;
}
