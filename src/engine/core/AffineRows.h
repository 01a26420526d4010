#pragma once

#include <cstring>

#include "engine/core/Lanes.h"
#include "engine/core/Math.h"

namespace engine {

// An affine placement as the top three rows of its 4x4 matrix (the fourth is
// always 0, 0, 0, 1). By rows, each row is one four-float vector, so that a
// product reads and writes whole rows, and the 48 bytes are no more than
// those of three-float columns.
struct AffineRows {
    float rows[3][4] = {{1.f, 0.f, 0.f, 0.f}, {0.f, 1.f, 0.f, 0.f}, {0.f, 0.f, 1.f, 0.f}};

    Lanes Row(int r) const {
        Lanes row;
        std::memcpy(&row, rows[r], sizeof row);
        return row;
    }
    void SetRow(int r, const Lanes& row) { std::memcpy(rows[r], &row, sizeof row); }

    Vector3 Translation() const { return Vector3(rows[0][3], rows[1][3], rows[2][3]); }

    // Transposed in registers: copied element by element, the columns go
    // through the stack in pieces that are read back whole, which stalls.
    Matrix4 ToMatrix() const {
        const Lanes r0 = Row(0), r1 = Row(1), r2 = Row(2), r3{0.f, 0.f, 0.f, 1.f};
        const Lanes low01 = __builtin_shufflevector(r0, r1, 0, 4, 1, 5);
        const Lanes low23 = __builtin_shufflevector(r2, r3, 0, 4, 1, 5);
        const Lanes high01 = __builtin_shufflevector(r0, r1, 2, 6, 3, 7);
        const Lanes high23 = __builtin_shufflevector(r2, r3, 2, 6, 3, 7);
        const Lanes columns[4] = {__builtin_shufflevector(low01, low23, 0, 1, 4, 5),
                                  __builtin_shufflevector(low01, low23, 2, 3, 6, 7),
                                  __builtin_shufflevector(high01, high23, 0, 1, 4, 5),
                                  __builtin_shufflevector(high01, high23, 2, 3, 6, 7)};
        static_assert(sizeof(Matrix4) == sizeof columns);
        Matrix4 m;
        std::memcpy(&m, columns, sizeof m);
        return m;
    }
};

}  // namespace engine
