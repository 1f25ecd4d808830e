#pragma once
// The texts beside a 3D plot: the title (the header) and the comment, the parameters of the
// shown data line by line.
#include <cstdint>
#include <string>

class CRoDoc;

namespace plot3d {
// "Mar. 5, 2026   09:04:07" from year, month, day, hour, minute, second; "" for no date.
std::string DateLine(const int32_t dateTime[6]);
std::string TitleText(const CRoDoc& doc);
// The comment of the probe-image plot and of the impedance z-plot.
std::string ImageComment(const CRoDoc& doc);
std::string ZplotComment(const CRoDoc& doc);
} // namespace plot3d
