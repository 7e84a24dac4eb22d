/*
 * Puts the result of one pass into words: a first message chosen from the report's state, then a
 * line for each notice and each skipped well.
 */
#include "standardize/RevisionReport.h"

#include "host/text/Messages.h"

using namespace host;

std::string SkippedWellLine(const SkippedWell& well)
{
    return MessageText(MessageId::RunWellNotWritten, {well.well, well.reason});
}

std::string NoticeLine(const WellNotice& well)
{
    return MessageText(MessageId::RunWellWrittenNotice, {well.well, well.notice});
}

std::string RevisionSummary(const RevisionReport& report)
{
    std::string text;
    // The order of the tests matters: when nothing was written, a cancelled pass is reported as
    // such even if writing had been attempted. A pass cancelled after some wells were written
    // falls to the last branch, which gives both counts.
    if (report.NothingWritten() && report.cancelled)
        text = MessageText(MessageId::RunCancelledNothingWritten, {report.resultName});
    else if (report.NothingWritten() && report.attempted)
        text = MessageText(MessageId::RunNoWellWritten, {report.resultName});
    else if (report.NothingWritten())
        text = MessageText(report.skipped.empty() ? MessageId::RunNothingToWriteNoneChosen : MessageId::RunNothingToWrite,
                           {report.resultName});
    else
        text = MessageText(report.cancelled ? MessageId::RunSummaryCancelled : MessageId::RunSummaryWritten,
                           {report.written.size(), report.resultName, report.skipped.size()});
    for (const WellNotice& well : report.notices)
        text += "\n" + NoticeLine(well);
    for (const SkippedWell& well : report.skipped)
        text += "\n" + SkippedWellLine(well);
    return text;
}
