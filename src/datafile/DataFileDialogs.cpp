#include "datafile/DataFileDialogs.h"

#include <utility>

namespace {
DataFileDialogs::Responder& CurrentResponder()
{
    static DataFileDialogs::Responder responder;
    return responder;
}
} // namespace

SFileDialogResult DataFileDialogs::Show(const SFileDialogRequest& request)
{
    const Responder& r = CurrentResponder();
    return r ? r(request) : SFileDialogResult{};
}

DataFileDialogs::Responder DataFileDialogs::SetResponder(Responder responder)
{
    return std::exchange(CurrentResponder(), std::move(responder));
}

std::vector<SFileFilter> ParseFileFilter(const std::string& filter)
{
    std::vector<std::string> parts;
    size_t start = 0;
    for (;;) {
        const size_t bar = filter.find('|', start);
        if (bar == std::string::npos) {
            if (start < filter.size()) parts.push_back(filter.substr(start));
            break;
        }
        parts.push_back(filter.substr(start, bar - start));
        start = bar + 1;
    }
    std::vector<SFileFilter> out;
    for (size_t i = 0; i + 1 < parts.size(); i += 2) {
        if (parts[i].empty() && parts[i + 1].empty()) break;
        out.push_back({parts[i], parts[i + 1]});
    }
    // A text without a pattern part ("*.bin") is a pattern of its own.
    if (out.empty() && !parts.empty() && !parts[0].empty()) out.push_back({parts[0], parts[0]});
    return out;
}

vnk::RECT OverrideBoxRect(int width, int height, bool bMultiLayout)
{
    vnk::RECT r;
    r.left = width * 78 / 100;
    r.right = width * 96 / 100;
    r.top = height * (bMultiLayout ? 75 : 76) / 100;
    r.bottom = height * (bMultiLayout ? 81 : 82) / 100;
    return r;
}
