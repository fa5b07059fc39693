/*
 * Wakes a polling thread through an eventfd: Raise adds to its counter, Wait polls until that is
 * above zero, and Clear reads it back to zero, so several raises before a Clear count as one.
 */
#include "platform/WakeUp.h"

#include <cerrno>

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

namespace vorlane::platform {

WakeUp::WakeUp() : descriptor_(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {}

WakeUp::~WakeUp() {
    close(descriptor_);
}

void WakeUp::Raise() {
    eventfd_write(descriptor_, 1);
}

void WakeUp::Clear() {
    eventfd_t count = 0;
    eventfd_read(descriptor_, &count);
}

bool WakeUp::Wait(int ms) {
    pollfd flag{.fd = descriptor_, .events = POLLIN};
    int ready = 0;
    do {
        // A negative time would make poll wait forever; here it means not waiting.
        ready = poll(&flag, 1, ms < 0 ? 0 : ms);
    } while (ready < 0 && errno == EINTR);
    return ready > 0;
}

}  // namespace vorlane::platform
