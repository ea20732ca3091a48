// SPDX-FileCopyrightText: 2026 The Brisvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Where Qt's X11 (libxcb) and Wayland (libwayland-client) clients look for
// their servers, so that the program knows before Qt tries them.

#include "platform/qt_platform_choice.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

namespace brisvane::platform {
namespace {

std::string Variable(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

// Whether a server listens at the socket: a connection that is taken, or
// one that waits in a full backlog, says so. `abstract` names Linux's
// abstract namespace, where X servers listen first.
bool Listening(const std::string& path, bool abstract) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::size_t offset = abstract ? 1 : 0;
    if (path.empty() || path.size() + offset >= sizeof address.sun_path) return false;
    std::memcpy(address.sun_path + offset, path.data(), path.size());
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) return false;
    const auto length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + offset +
                                               (abstract ? path.size() : path.size() + 1));
    const bool answered = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), length) == 0 ||
                          errno == EAGAIN || errno == EINPROGRESS;
    ::close(fd);
    return answered;
}

// DISPLAY is [protocol/][host]:number[.screen]. A local server listens at
// /tmp/.X11-unix/X<number>; a remote one is not tried from here, where a
// connection over the network could wait.
bool XServerFound() {
    const std::string display = Variable("DISPLAY");
    const std::size_t colon = display.rfind(':');
    if (colon == std::string::npos) return false;
    const std::string host = display.substr(0, colon);
    // A socket's own path, as macOS's launchd hands out.
    if (display[0] == '/') return Listening(display, false) || Listening(host, false);
    const std::size_t digits = display.find_first_not_of("0123456789", colon + 1);
    const std::string number =
        display.substr(colon + 1, digits == std::string::npos ? digits : digits - colon - 1);
    if (number.empty()) return false;
    if (digits != std::string::npos && display[digits] != '.') return false;
    if (!host.empty() && host != "unix" && host != "unix/") return true;
    const std::string socket = "/tmp/.X11-unix/X" + number;
    return Listening(socket, true) || Listening(socket, false);
}

// libwayland-client connects to $WAYLAND_DISPLAY, or wayland-0 when it is
// unset, in $XDG_RUNTIME_DIR unless the name is a path; WAYLAND_SOCKET hands
// it a connection made already.
bool WaylandCompositorFound() {
    if (!Variable("WAYLAND_SOCKET").empty()) return true;
    std::string name = Variable("WAYLAND_DISPLAY");
    if (name.empty()) name = "wayland-0";
    if (name[0] == '/') return Listening(name, false);
    const std::string runtime = Variable("XDG_RUNTIME_DIR");
    if (runtime.empty()) return false;
    return Listening(runtime + "/" + name, false);
}

}  // namespace

DesktopSession FindDesktopSession() { return {XServerFound(), WaylandCompositorFound()}; }

}  // namespace brisvane::platform
