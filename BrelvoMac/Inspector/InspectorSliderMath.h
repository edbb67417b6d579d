#pragma once

// The geometry and quantisation of an inspector slider track, apart from the widget.
namespace InspectorSliderMath {

constexpr double kTrackHeight = 22;
constexpr double kThumbRadius = 7;

// The multiple of `step` nearest to `value`, as the decimal the step writes (0.7, never
// 0.7000000000000001); `value` itself for a continuous track (step 0 or less).
double snapped(double value, double step);
// Where the value lies on the track, 0...1; 0 for an empty or inverted range.
double drawnFraction(double value, double lo, double hi);
// The value a pointer at `x` (track coordinates, may lie outside) writes: the position's share
// of the width (the position itself on a track narrower than 1), mapped onto the range, snapped
// to the multiples of `step` (anchored at 0; 0 or less is continuous), then clamped.
double valueForPosition(double x, double width, double lo, double hi, double step);
// The thumb centre keeps half a thumb inside each end; the fill is never narrower than that.
double thumbCenterX(double width, double fraction);
double fillWidth(double width, double fraction);
// The value `steps` key steps away from `value` (negative steps go down): the next multiples of
// `step` on that side, or hundredths of the range for a continuous track, then clamped. A value
// between two multiples moves to the nearer one on the side of the move first.
double steppedValue(double value, int steps, double lo, double hi, double step);

} // namespace InspectorSliderMath
