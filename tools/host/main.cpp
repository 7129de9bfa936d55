// The headless host: plays the Java activity around the game library. See README.md.

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "HostOptions.h"
#include "RoadPlayer.h"
#include "app/server/CurlNetwork.h"

int main(int argc, char** argv) {
    host::HostOptions options;
    std::string error;
    if (!options.parse(argc, argv, &error)) {
        std::fprintf(stderr, "host: %s\n%s", error.c_str(), host::HostOptions::usage().c_str());
        return 2;
    }
    if (options.showHelp) {
        std::fputs(host::HostOptions::usage().c_str(), stdout);
        return 0;
    }
    if (options.assetsDir.empty()) options.assetsDir = VQ_HOST_DEFAULT_ASSETS;
    if (options.autoplay) options.roadFile = std::string(VQ_HOST_DEFAULT_ROADS) + "/main.txt";
    if (options.configFile.empty() && std::filesystem::exists(VQ_HOST_DEFAULT_CONFIG))
        options.configFile = VQ_HOST_DEFAULT_CONFIG;
    CurlNetwork::install();
    host::RoadPlayer player(options);
    const int status = player.run();
    if (player.suspended()) {
        // A killed process: no destructor, exit handler or flush of the game's runs.
        std::fflush(stdout);
        std::fflush(stderr);
        std::_Exit(status);
    }
    return status;
}
