/*
 * Defines out of line what creates, fills and destroys controls_, because unique_ptr needs the
 * complete XControl to delete one.
 */
#include "toolkit/XContainer.h"

#include "toolkit/XControl.h"

namespace vorlane {

XContainer::XContainer() = default;
XContainer::~XContainer() = default;

void XContainer::AddControl(std::unique_ptr<XControl> control) {
    controls_.push_back(std::move(control));
}

void XContainer::DeleteControls() {
    controls_.clear();
}

}  // namespace vorlane
