/*
 * Reduces the dimensions of a group to one switch and a release flag, and regroups a program so
 * that the zones of each group can share such a trigger.
 */
#include "export/GroupTrigger.h"

namespace vorlane {

GroupTrigger::GroupTrigger(const KvsProg& group) {
    for (const KvsDim& dim : group.Dims()) {
        if (dim.type == KvsDim::kReleaseTrigger && dim.low > 0) onRelease = true;

        const bool isKey = dim.type == KvsDim::kKeySwitch;
        // A controller is taken while no switch is set, but a key switch replaces whatever was
        // found. `controller` may then keep an earlier type, so it has a meaning only when `kind`
        // is kController.
        if (!isKey && !(dim.IsController() && kind == Switch::kNone)) continue;
        kind = isKey ? Switch::kKey : Switch::kController;
        if (!isKey) controller = dim.type;
        low = dim.low;
        high = dim.high;
    }
}

void GroupByTrigger(KvsProg& program) {
    program.Flatten();
    program.SplitByGroup(KvsProg::kByDims | KvsProg::kByReleaseTrigger | KvsProg::kByEnvAmp, kEnvelopeTolerance);
}

}  // namespace vorlane
