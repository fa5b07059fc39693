/*
 * Asks for round-robin real-time scheduling of the calling thread; a refusal goes unreported.
 */
#include "platform/ThreadPriority.h"

#include <pthread.h>

namespace vorlane::platform {

void RequestThreadPriority(int priority) {
    const sched_param parameters{.sched_priority = priority};
    pthread_setschedparam(pthread_self(), SCHED_RR, &parameters);
}

}  // namespace vorlane::platform
