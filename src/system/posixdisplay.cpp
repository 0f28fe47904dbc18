// The display of a POSIX desktop: whether the environment names one, and ProbeDisplay over POSIX
// sockets, whether the X display that DISPLAY names answers, asked before the window toolkit
// starts, since the toolkit aborts on a display that is gone and waits for minutes on a host that
// does not answer.
#include "system.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <netdb.h>
#include <netinet/in.h>
#include <optional>
#include <poll.h>
#include <string>
#include <string_view>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace knight {

namespace {

using Clock = std::chrono::steady_clock;

// Where an X display listens, as DISPLAY names it.
struct DisplayAddress {
    std::vector<std::string> sockets; // local socket paths; one starting with '\0' is abstract
    std::string host;                 // for TCP; empty: none
    int port = 0;
};

// Reads DISPLAY as X's own client library does; nothing when it is not of that form.
std::optional<DisplayAddress> ParseDisplay(std::string_view display) {
    DisplayAddress address;
    const std::size_t colon = display.rfind(':');
    // The display number and, after a dot, a screen, which does not matter here.
    std::optional<int> number;
    if (colon != std::string_view::npos) {
        std::string_view digits = display.substr(colon + 1);
        digits = digits.substr(0, digits.find('.'));
        if (!digits.empty() && digits.size() <= 5 &&
            digits.find_first_not_of("0123456789") == std::string_view::npos)
            number = std::stoi(std::string(digits));
    }
    if (display.starts_with('/')) {
        // A socket's own path, with or without ":N" after it.
        struct stat st;
        const std::string whole(display);
        if (::stat(whole.c_str(), &st) == 0 || !number)
            address.sockets.push_back(whole);
        else
            address.sockets.emplace_back(display.substr(0, colon));
        return address;
    }
    if (!number || *number > 65535 - 6000)
        return std::nullopt;
    std::string_view host = display.substr(0, colon);
    std::string_view protocol;
    if (const std::size_t slash = host.find('/'); slash != std::string_view::npos) {
        protocol = host.substr(0, slash);
        host = host.substr(slash + 1);
    }
    if (host.ends_with(':')) // DECnet, "host::N", which nothing speaks today
        return std::nullopt;
    if (host.size() >= 2 && host.front() == '[' && host.back() == ']')
        host = host.substr(1, host.size() - 2);
    const bool local = host.empty() || host == "unix";
    if (protocol == "unix" || (protocol.empty() && local)) {
        const std::string path = "/tmp/.X11-unix/X" + std::to_string(*number);
        address.sockets.push_back(std::string(1, '\0') + path);
        address.sockets.push_back(path);
    }
    if (protocol != "unix" && host != "unix") {
        address.host = host.empty() ? "localhost" : std::string(host);
        address.port = 6000 + *number;
    } else if (protocol != "unix" && !protocol.empty()) {
        return std::nullopt; // "tcp/unix:0"
    }
    return address;
}

// "3" or "0,5": seconds as a Russian sentence writes them.
std::string Seconds(std::chrono::milliseconds time) {
    const auto tenths = time.count() / 100;
    return std::to_string(tenths / 10) +
           (tenths % 10 != 0 ? "," + std::to_string(tenths % 10) : "");
}

int MillisecondsLeft(Clock::time_point deadline) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    return static_cast<int>(std::max<std::chrono::milliseconds::rep>(left.count(), 0));
}

// Connects a new socket of `family` to `address` and closes it again: 0 when that worked before
// `deadline`, else the error, ETIMEDOUT when no answer came in time.
int TryConnect(int family, const sockaddr* address, socklen_t length, Clock::time_point deadline) {
    const int fd = ::socket(family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return errno;
    int err = 0;
    if (::connect(fd, address, length) != 0) {
        err = errno;
        if (err == EINPROGRESS || err == EINTR) {
            pollfd wait = {fd, POLLOUT, 0};
            int ready;
            do {
                ready = ::poll(&wait, 1, MillisecondsLeft(deadline));
            } while (ready < 0 && errno == EINTR);
            socklen_t size = sizeof err;
            if (ready == 0)
                err = ETIMEDOUT;
            else if (ready < 0 || ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &err, &size) != 0)
                err = errno;
        }
    }
    ::close(fd);
    return err;
}

int TryLocalSocket(const std::string& path, Clock::time_point deadline) {
    sockaddr_un address = {};
    address.sun_family = AF_UNIX;
    if (path.size() >= sizeof address.sun_path)
        return ENAMETOOLONG;
    path.copy(address.sun_path, path.size());
    // An abstract name is as long as it is; a path ends at its zero.
    const auto length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + path.size() +
                                               (path.front() == '\0' ? 0 : 1));
    return TryConnect(AF_UNIX, reinterpret_cast<const sockaddr*>(&address), length, deadline);
}

// The addresses of `host`, looked up on a thread of its own so that a name server that does not
// answer cannot hold the caller past `deadline`; the thread is left to end by itself then.
std::optional<std::vector<sockaddr_storage>> LookUp(const std::string& host, int port,
                                                    Clock::time_point deadline, int& gaiError) {
    struct Lookup {
        std::mutex mutex;
        std::condition_variable done;
        bool finished = false;
        int error = 0;
        std::vector<sockaddr_storage> addresses;
    };
    auto lookup = std::make_shared<Lookup>();
    std::thread([lookup, host, port] {
        addrinfo hints = {};
        hints.ai_socktype = SOCK_STREAM;
        hints.ai_flags = AI_ADDRCONFIG;
        addrinfo* found = nullptr;
        const int error = ::getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &found);
        std::vector<sockaddr_storage> addresses;
        for (const addrinfo* a = found; a != nullptr; a = a->ai_next) {
            sockaddr_storage storage = {};
            std::memcpy(&storage, a->ai_addr, std::min<std::size_t>(a->ai_addrlen, sizeof storage));
            addresses.push_back(storage);
        }
        if (found != nullptr)
            ::freeaddrinfo(found);
        const std::lock_guard hold(lookup->mutex);
        lookup->error = error;
        lookup->addresses = std::move(addresses);
        lookup->finished = true;
        lookup->done.notify_all();
    }).detach();
    std::unique_lock hold(lookup->mutex);
    if (!lookup->done.wait_until(hold, deadline, [&] { return lookup->finished; }))
        return std::nullopt;
    gaiError = lookup->error;
    return std::move(lookup->addresses);
}

} // namespace

bool DisplayAvailable() {
    for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"})
        if (const char* value = std::getenv(name); value != nullptr && *value != '\0')
            return true;
    return false;
}

std::optional<DisplayFailure> ProbeDisplay(std::chrono::milliseconds timeout) {
    const auto set = [](const char* name) -> std::string_view {
        const char* value = std::getenv(name);
        return value != nullptr ? value : "";
    };
    const std::string_view platform = set("QT_QPA_PLATFORM");
    const std::string_view display = set("DISPLAY");
    if (!set("WAYLAND_DISPLAY").empty() || display.empty() ||
        !(platform.empty() || platform == "xcb" || platform.starts_with("xcb:")))
        return std::nullopt;
    DisplayFailure failure{std::string(display), ""};
    const std::optional<DisplayAddress> address = ParseDisplay(display);
    if (!address) {
        failure.reason = "так дисплей не задают; пример: DISPLAY=:0";
        return failure;
    }
    const Clock::time_point deadline = Clock::now() + timeout;
    int err = ENOENT;
    for (const std::string& socket : address->sockets) {
        const int tried = TryLocalSocket(socket, deadline);
        if (tried == 0)
            return std::nullopt;
        // That no socket is there says less than how another one failed.
        if (err == ENOENT || tried != ENOENT)
            err = tried;
    }
    if (!address->host.empty()) {
        int gaiError = 0;
        const std::optional<std::vector<sockaddr_storage>> found =
            LookUp(address->host, address->port, deadline, gaiError);
        if (!found) {
            failure.reason = "адрес его узла не удалось узнать за " + Seconds(timeout) + " с";
            return failure;
        }
        if (gaiError != 0 && address->sockets.empty()) {
            failure.reason = "его узел не найден";
            return failure;
        }
        for (const sockaddr_storage& a : *found) {
            const socklen_t length =
                a.ss_family == AF_INET6 ? sizeof(sockaddr_in6) : sizeof(sockaddr_in);
            const int tried =
                TryConnect(a.ss_family, reinterpret_cast<const sockaddr*>(&a), length, deadline);
            if (tried == 0)
                return std::nullopt;
            if (err == ENOENT || tried != ECONNREFUSED)
                err = tried;
        }
    }
    failure.reason = err == ENOENT || err == ECONNREFUSED
                         ? "такого дисплея нет или он не принимает соединений"
                     : err == ETIMEDOUT ? "он не ответил за " + Seconds(timeout) + " с"
                                        : ErrnoReason(err);
    return failure;
}

} // namespace knight
