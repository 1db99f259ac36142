/*
 * Measures the two print fonts on the device, selecting each in turn and then restoring the font
 * found before. It also scales both width tables by the character spacing factor.
 */
#include "core/engine/CharMetrics.h"

#include "core/engine/DeviceArithmetic.h"

namespace corvena {
namespace {

constexpr std::string_view kLetters = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";

void scaleWidths(CharWidthTable& widths, double factor) {
    if (factor == 1.0) {
        return;
    }
    for (std::int16_t& width : widths) {
        // A width below 1 would stall or reverse the layout; 1 is the least.
        const int scaled = roundHalfUp(width * factor);
        // Every width, zero included, ends at least 1: a width of 10 at factor 0.04 gives 0.4,
        // which rounds to 0 and is raised to 1.
        width = clampToInt16(scaled < 1 ? 1 : scaled);
    }
}

}  // namespace

CharMetrics prepareCharMetrics(PrintDevice& device, FontHandle normal, FontHandle comment,
                               double charSpacingFactor) {
    CharMetrics metrics;
    const FontHandle before = device.selectFont(normal);
    metrics.normalHeight = device.textMetrics().height;

    const auto lettersWidth = static_cast<unsigned>(device.textExtent(kLetters));
    // The extent of 52 letters divided by 26 is twice the average, so adding 1 and halving rounds
    // the average half up: an extent of 546 gives 21, then 11.
    const int average = static_cast<int>((lettersWidth / 26 + 1) / 2);
    metrics.indentUnit =
        charSpacingFactor == 1.0 ? average : roundHalfUp(average * charSpacingFactor);
    // Only a negative spacing factor can make the unit negative here.
    if (metrics.indentUnit < 0) {
        metrics.indentUnit = 0;
    }
    device.charWidths(metrics.normalWidths);
    scaleWidths(metrics.normalWidths, charSpacingFactor);

    device.selectFont(comment);
    metrics.commentHeight = device.textMetrics().height;
    device.charWidths(metrics.commentWidths);
    scaleWidths(metrics.commentWidths, charSpacingFactor);

    // A null previous font is not selected back.
    if (before) {
        device.selectFont(before);
    }
    return metrics;
}

}  // namespace corvena
