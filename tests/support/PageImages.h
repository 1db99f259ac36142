#pragma once

#include <QImage>

namespace corvena::test {

/// How far two page images are apart: both brought to a quarter of the same
/// size (which evens out how each renderer shades a glyph's edges), the share
/// of pixels whose grey differs by more than 40 %. The same page drawn two
/// ways stays under 0.001; two different pages of a listing are well above
/// 0.005.
double inkDifference(const QImage& a, const QImage& b);

}  // namespace corvena::test
