#pragma once

#include <optional>
#include <vector>

#include "project/CMapping.h"
#include "toolkit/XRect.h"

namespace vorlane {

/// Where the zones of a mapping lie in the key map: each column above the keys that it covers on the keyboard, each row
/// beside its velocities on the fader.
class ZoneGrid {
public:
    /// The borders are shared with the neighbours.
    struct Column {
        int key = 0;
        int left = 0;
        int right = 0;
        int keyX = 0;  ///< The middle of the key itself.
    };

    struct Row {
        int velocity = 0;
        int top = 0;
        int bottom = 0;
        int velocityY = 0;  ///< The line of the velocity itself.
    };

    /// The mapping must outlive the grid and have its ranges up to date.
    ZoneGrid(const CMapping& mapping, XRect view, bool zoom);

    /// From the lowest key, and from the lowest velocity.
    const std::vector<Column>& GetColumns() const { return columns_; }
    const std::vector<Row>& GetRows() const { return rows_; }

    /// Its key is kNone beside the columns, its velocity above the rows.
    CMapping::Cell GetCellAt(int x, int y) const;
    /// From the first column that a rubber band touches until just before the first one that it does not reach. None
    /// if it lies right of them all.
    std::optional<CMapping::Range> GetKeysIn(XRect band) const;
    /// Likewise for the rows. A band that lies above them all takes every velocity.
    CMapping::Range GetVelocitiesIn(XRect band) const;

private:
    int GetKeyFrom(int x) const;
    int GetVelocityFrom(int y) const;

    const CMapping& mapping_;
    std::vector<Column> columns_;
    std::vector<Row> rows_;
};

}  // namespace vorlane
