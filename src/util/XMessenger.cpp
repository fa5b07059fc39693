/*
 * Passes both calls to the main MessageQueue. A post waits there for the UI thread, while a send
 * runs the receiver at once and so overtakes messages still waiting.
 */
#include "util/XMessenger.h"

#include "util/MessageQueue.h"

namespace vorlane {

void XMessenger::PostWindowMsg(WindowRef window, std::uint32_t message, std::intptr_t wParam, std::intptr_t lParam) {
    if (window != WindowRef::kNone) MessageQueue::Main().Post({window, message, wParam, lParam});
}

void XMessenger::SendWindowMsg(WindowRef window, std::uint32_t message, std::intptr_t wParam, std::intptr_t lParam) {
    MessageQueue::Main().Deliver({window, message, wParam, lParam});
}

}  // namespace vorlane
