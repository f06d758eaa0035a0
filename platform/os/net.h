#pragma once
// Whether a server can be reached at all, before a job that needs it starts.
#include <string>

namespace os {

// True when a TCP connection to host:port opens within timeoutMs (the connection is closed at once).
// Each address of the host gets the time that is left; the name lookup itself is not bounded.
bool canReach(const std::string& host, int port, int timeoutMs);

}  // namespace os
