/*
 * Finds a connected socket by its ports among the process's open descriptors and shuts down each
 * match: dropConnection() walks /proc/self/fd, and isConnection() tests each number with the help
 * of portOf().
 */
#include "ConnectionDrop.h"

#include <arpa/inet.h>
#include <dirent.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>

#include <cstdlib>

namespace devserver {

namespace {

int portOf(const sockaddr_storage& address) {
    if (address.ss_family == AF_INET) return ntohs(reinterpret_cast<const sockaddr_in&>(address).sin_port);
    if (address.ss_family == AF_INET6) return ntohs(reinterpret_cast<const sockaddr_in6&>(address).sin6_port);
    return -1;
}

bool isConnection(int fd, int localPort, int remotePort) {
    struct stat info;
    if (fstat(fd, &info) != 0 || !S_ISSOCK(info.st_mode)) return false;
    sockaddr_storage local{}, peer{};
    socklen_t localLen = sizeof local, peerLen = sizeof peer;
    if (getsockname(fd, reinterpret_cast<sockaddr*>(&local), &localLen) != 0) return false;
    // A listening socket has no peer, so it fails here even when its local port matches.
    if (getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &peerLen) != 0) return false;
    return portOf(peer) == remotePort && (localPort < 0 || portOf(local) == localPort);
}

}  // namespace

bool dropConnection(int localPort, int remotePort) {
    if (remotePort <= 0) return false;
    DIR* dir = opendir("/proc/self/fd");
    if (!dir) return false;
    bool dropped = false;
    while (dirent* entry = readdir(dir)) {
        char* end = nullptr;
        long fd = std::strtol(entry->d_name, &end, 10);
        if (end == entry->d_name || *end != '\0' || fd == dirfd(dir)) continue;
        if (isConnection(static_cast<int>(fd), localPort, remotePort)) {
            // Shut down but not closed: the descriptor still belongs to the HTTP library, and
            // closing it here could let its number be reused while the library holds it.
            shutdown(static_cast<int>(fd), SHUT_RDWR);
            dropped = true;
        }
    }
    closedir(dir);
    return dropped;
}

}  // namespace devserver
