/*
 * Builds the message text for a finished pass: one headline chosen from the report's state, then a
 * line for each notice and each skipped well, whichever headline was chosen.
 */
#include "dialogs/RevisionReport.h"

std::string SkippedWellLine(const SkippedWell& well)
{
    return "未写入：" + well.well + "（" + well.reason + "）";
}

std::string NoticeLine(const WellNotice& well)
{
    return "已写入：" + well.well + "（" + well.notice + "）";
}

std::string RevisionSummary(const RevisionReport& report)
{
    std::string text;
    // Cancellation is tested before attempted, since a stopped pass may have both set. With 3
    // wells written, 2 skipped and cancelled set, the last branch gives "标准化已取消：3口井已写入 …，2口井未写入".
    if (report.NothingWritten() && report.cancelled)
        text = "标准化已取消，没有写入 " + report.resultName + "。";
    else if (report.NothingWritten() && report.attempted)
        text = "没有一口井写入 " + report.resultName + "。";
    else if (report.NothingWritten())
        text = "没有写入 " + report.resultName + "：没有一口被校正井有可用的校正量" +
               (report.skipped.empty() ? "（没有选择被校正井）。" : "。");
    else
        text = std::string(report.cancelled ? "标准化已取消：" : "") + std::to_string(report.written.size()) +
               "口井已写入 " + report.resultName + "，" + std::to_string(report.skipped.size()) + "口井未写入";
    for (const WellNotice& well : report.notices)
        text += "\n" + NoticeLine(well);
    for (const SkippedWell& well : report.skipped)
        text += "\n" + SkippedWellLine(well);
    return text;
}
