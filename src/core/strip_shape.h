#pragma once

#include <cstdint>

namespace core {

// Which part of a whole strip a strip window shows, and the silhouette its
// shadow falls off from. The whole strip is the strip as it would lie on an
// endless screen; the monitors may cut it down to the part that is shown.
//
// A top or bottom strip is Radius longer towards its window than its depth:
// with rounded corners it reaches under the window's corners to fill the
// cut-outs there. Its depth is therefore WholeHeight - Radius; a side strip's
// depth is its WholeWidth.
//
// The default shape is the strip as it always was: the bitmap is the whole
// strip, as deep as it is thick, around a square window.
struct StripShape {
    std::int32_t WholeWidth = 0;  // 0: the bitmap is the whole strip
    std::int32_t WholeHeight = 0;
    // Where the part shown lies in the whole strip, and its size (the strip
    // window's and its bitmap's).
    std::int32_t Left = 0;
    std::int32_t Top = 0;
    std::int32_t Width = 0;
    std::int32_t Height = 0;
    // Of the rounded rectangle the shadow falls off from; 0 is square.
    std::int32_t Radius = 0;

    // A shadow cast aside (an offset): its silhouette no longer hides under
    // the window, and what of it shows beside the window is drawn at full
    // strength. The whole strip then reaches Inside pixels further into the
    // silhouette than its usual inner edge (rows for top and bottom strips,
    // columns for side strips), so its depth is WholeHeight - Radius - Inside
    // or WholeWidth - Inside. The window's visible frame, in whole-strip
    // coordinates, hides what lies under it; those pixels of the silhouette
    // stay transparent, as they always were.
    bool Cast = false;
    std::int32_t Inside = 0;
    std::int32_t CoverLeft = 0;
    std::int32_t CoverTop = 0;
    std::int32_t CoverRight = 0;
    std::int32_t CoverBottom = 0;

    bool operator==(const StripShape&) const = default;
};

}  // namespace core
