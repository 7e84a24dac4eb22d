// A build without Qt draws no picture.
#include "python/ChartFile.h"

#include "host/text/Messages.h"

using namespace host;

namespace pycurvestd {

// Fails for each method alike, before looking at the run or the choice; the path goes into the
// message.
bool SaveMethodChart(CurveStandardSpace::FieldStandardization&, const ChartChoice&, const std::string& path,
                     std::string& error)
{
    error = MessageText(MessageId::ChartNoImagesBuild, {path});
    return false;
}

// With no path to report, the message names the format instead, and the caller's png string stays
// unchanged.
bool MethodChartPng(CurveStandardSpace::FieldStandardization&, const ChartChoice&, std::string&, std::string& error)
{
    error = MessageText(MessageId::ChartNoImagesBuild, {std::string("PNG")});
    return false;
}

bool TrackPng(const CurveStandardSpace::LogTrack&, std::string&, std::string& error)
{
    error = MessageText(MessageId::ChartNoImagesBuild, {std::string("PNG")});
    return false;
}

} // namespace pycurvestd
