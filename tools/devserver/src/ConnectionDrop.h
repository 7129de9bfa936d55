#pragma once

namespace devserver {

// Shuts down this process's accepted TCP connection between the two loopback ports, so
// that its client gets no reply at all. The HTTP library keeps its sockets to itself,
// hence the look through the process's open descriptors (Linux). False when none matched.
bool dropConnection(int localPort, int remotePort);

}  // namespace devserver
