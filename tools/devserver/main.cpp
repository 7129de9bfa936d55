// The local game server. Prints "listening 127.0.0.1:PORT" as its first line, then one
// line per request; ends on SIGINT, SIGTERM or {"quit": true} posted to /__control.

#include "DevServer.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <pthread.h>
#include <string>
#include <thread>

namespace {

void printUsage(FILE* out) {
    std::fprintf(out,
                 "usage: devserver [--port N] [--data DIR] [--state DIR] [--script FILE] [--log FILE]\n"
                 "       devserver [--data DIR] --print-token ACCOUNT\n"
                 "  --port N      loopback port; 0 (the default) picks a free one\n"
                 "  --data DIR    the world's data (default %s)\n"
                 "  --state DIR   where the run's state goes (default: a new temporary directory)\n"
                 "  --script FILE scripted answers per path, taken in order\n"
                 "  --log FILE    the request log (default: stdout)\n"
                 "  --print-token ACCOUNT  prints the account token the game keeps, and exits\n",
                 DEVSERVER_DEFAULT_DATA);
}

// Takes a whole decimal number and leaves port unchanged on failure. end == text catches text
// without digits, *end anything left over: "80x" stops at the x and is refused. A number too large
// for long comes back as the type's limit, which the range check refuses too.
bool parsePort(const char* text, int& port) {
    char* end = nullptr;
    long value = std::strtol(text, &end, 10);
    if (end == text || *end != '\0' || value < 0 || value > 65535) return false;
    port = static_cast<int>(value);
    return true;
}

std::string makeTemporaryStateDir() {
    // mkdtemp writes the chosen name over the six X, so it needs this string's own writable
    // buffer. An empty return tells main that no directory was made.
    std::string pattern = (std::filesystem::temp_directory_path() / "devserver-state-XXXXXX").string();
    if (!mkdtemp(pattern.data())) return std::string();
    return pattern;
}

}  // namespace

// Exits with 2 for a bad command line, 1 for a failure after that and 0 otherwise. An option given
// twice keeps its last value.
int main(int argc, char** argv) {
    devserver::DevServerOptions options;
    options.dataDir = DEVSERVER_DEFAULT_DATA;
    int port = 0;
    std::string tokenAccount;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        // Moves i past the value, so the loop does not read it as an option. The next argument is
        // taken whatever it looks like: "--data --log" makes "--log" the data directory.
        auto value = [&](const char* name) -> const char* {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "devserver: %s needs a value\n", name);
                std::exit(2);
            }
            return argv[++i];
        };
        if (arg == "--port") {
            if (!parsePort(value("--port"), port)) {
                std::fprintf(stderr, "devserver: the port is 0 to 65535\n");
                return 2;
            }
        } else if (arg == "--data") {
            options.dataDir = value("--data");
        } else if (arg == "--state") {
            options.stateDir = value("--state");
        } else if (arg == "--script") {
            options.scriptFile = value("--script");
        } else if (arg == "--log") {
            options.logFile = value("--log");
        } else if (arg == "--print-token") {
            tokenAccount = value("--print-token");
        } else if (arg == "--help" || arg == "-h") {
            printUsage(stdout);
            return 0;
        } else {
            std::fprintf(stderr, "devserver: unknown option %s\n", arg.c_str());
            printUsage(stderr);
            return 2;
        }
    }

    // Noted before the path is filled in, because afterwards a directory made here looks like one
    // given with --state, and only the former may be removed at the end.
    bool temporaryState = options.stateDir.empty();
    if (temporaryState) options.stateDir = makeTemporaryStateDir();
    if (options.stateDir.empty()) {
        std::fprintf(stderr, "devserver: cannot make a state directory\n");
        return 1;
    }

    // Signals go to one waiting thread, never into the server's threads. A shell starts
    // background jobs with SIGINT ignored; the server still stops on it.
    std::signal(SIGINT, SIG_DFL);
    std::signal(SIGTERM, SIG_DFL);
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    // Must come before the server is made: new threads inherit the mask, and a thread with these
    // signals unblocked could take one and end the process by its default action instead of
    // leaving it to sigwait.
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    devserver::DevServer server(options);
    std::string error;
    if (!tokenAccount.empty()) {
        // The token needs the world only; nothing is served.
        if (!server.load(error)) {
            std::fprintf(stderr, "devserver: %s\n", error.c_str());
            return 1;
        }
        std::string token = server.tokenFor(tokenAccount);
        // Removed before the token is checked, so the directory goes whether or not the account is
        // known.
        if (temporaryState) std::filesystem::remove_all(options.stateDir);
        if (token.empty()) {
            std::fprintf(stderr, "devserver: no account %s in %s/world.json\n", tokenAccount.c_str(),
                         options.dataDir.c_str());
            return 1;
        }
        std::printf("%s\n", token.c_str());
        return 0;
    }

    if (!server.start(port, error)) {
        std::fprintf(stderr, "devserver: %s\n", error.c_str());
        return 1;
    }
    // Asks the server for its port, since the requested one may be 0.
    std::printf("listening 127.0.0.1:%d\n", server.port());
    std::printf("state %s%s\n", options.stateDir.c_str(), temporaryState ? " (removed at exit)" : "");
    // Output to a pipe is buffered, so without the flush a program waiting for the first line to
    // learn the port could wait until exit.
    std::fflush(stdout);

    // Turns a signal into an ordinary stop, made from a normal thread where locks and allocation
    // are allowed, unlike in a signal handler.
    std::thread signalWaiter([&] {
        int received = 0;
        sigwait(&stopSignals, &received);
        server.stop();
    });
    // After a quit by request the waiter still sits in sigwait, and the join below would not
    // return without the signal sent to it. SIGTERM is blocked, so sigwait receives it and the
    // process lives on.
    server.waitForQuit();
    // A quit by request: wake the waiter so it can end.
    pthread_kill(signalWaiter.native_handle(), SIGTERM);
    signalWaiter.join();
    // The waiter has already called stop by now, on either path, so stop must bear being called
    // again. The state directory goes last, so that it is not taken from a running server.
    server.stop();
    if (temporaryState) std::filesystem::remove_all(options.stateDir);
    return 0;
}
