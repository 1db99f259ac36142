/*
 * Compares two rendered pages by the share of pixels whose grey levels differ strongly once both
 * are shrunk to one common size.
 */
#include "support/PageImages.h"

#include <algorithm>
#include <cstdlib>

namespace corvena::test {

double inkDifference(const QImage& a, const QImage& b) {
    const QSize size = QSize(std::min(a.width(), b.width()), std::min(a.height(), b.height())) / 4;
    // Integer division by 4 turns a side under 4 pixels into 0, and such images count as fully
    // different.
    if (size.isEmpty()) {
        return 1.0;
    }
    const QImage small1 = a.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    const QImage small2 = b.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    long long differing = 0;
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x) {
            if (std::abs(qGray(small1.pixel(x, y)) - qGray(small2.pixel(x, y))) > 102) {
                ++differing;
            }
        }
    }
    return double(differing) / (double(size.width()) * size.height());
}

}  // namespace corvena::test
